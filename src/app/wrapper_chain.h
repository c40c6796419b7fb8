#pragma once

class QuillmarApp;
class ProviderContainer;

// Fills the window's wrapper chain, from outside to inside: version check, organization context,
// push listener, session-expired listener, offline banner above the page; and the shell frame.
// The same as installFirstFrameWrappers followed by installServiceWrappers.
void installWrapperChain(QuillmarApp& app, ProviderContainer& container);

// What the first navigation needs: the navigation guard, the shell frame and the session-expired listener.
void installFirstFrameWrappers(QuillmarApp& app, ProviderContainer& container);
// The services around the page (version check, organization context, push listener, the offline banner and
// its network-status source). None of them is needed to show the first page, so
// start-up installs them once the first frame is out.
void installServiceWrappers(QuillmarApp& app, ProviderContainer& container);
