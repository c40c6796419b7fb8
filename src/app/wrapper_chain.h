#pragma once

class QuillmarApp;
class ProviderContainer;

// Fills the window's wrapper chain, from outside to inside: version check, organization context,
// push listener, session-expired listener, offline banner above the page; and the shell frame.
void installWrapperChain(QuillmarApp& app, ProviderContainer& container);
