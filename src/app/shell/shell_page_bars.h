#pragma once

// Hands the kit's page scaffold these narrow bars: the top bar (home icon, or back when the page asks)
// and the bottom navigation. Done once when the application is put together, before any page is built.
void installShellPageBars();
