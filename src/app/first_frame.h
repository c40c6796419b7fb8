#pragma once

#include <functional>

class QuillmarApp;

// Runs `fn` once, on the event loop's turn after `window` first painted with a page in it: by then that
// frame is out, and whatever `fn` starts no longer delays it.
void afterFirstFrame(QuillmarApp& window, std::function<void()> fn);

// Start-up measuring for bench/: with QUILLMAR_FIRST_FRAME_PROBE set, prints on stdout the steady-clock
// nanoseconds of the first frame that shows the start page's images ("first-frame N"), taken as that frame is
// out and ahead of what afterFirstFrame runs, and quits without running it; set to "login", it goes on to the
// splash's end ("splash-end N", the route change to login) and the first frame of the login screen
// ("login-frame N"), then quits. Does nothing when the variable is unset.
void installFirstFrameProbe(QuillmarApp& window);
