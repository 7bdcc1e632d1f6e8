#pragma once

namespace app {

// Under X11 the game's window can vanish without a close request: with no window manager
// (a bare X server, Xvfb) another client may destroy it outright. The next buffer swap then
// draws to a window that is gone, the server answers BadDrawable, and Xlib's default error
// handler ends the process with status 1 before anything is saved or stopped. Once watched,
// BadDrawable and BadWindow mark the window lost instead (the frame loop quits as on a close)
// and every other error goes to the handler that was there. Does nothing off X11.
void watchForLostX11Window();
bool x11WindowLost();
// Before each frame: asks the X server whether the watched window still stands (one round
// trip) and marks it lost when it does not; false off X11. While it stands, the GL driver is
// made to take the window's size at once (a clear of one pixel): Mesa's software driver reads
// the size again at a frame's first draw into the window, and after a destroy from outside that
// read fails and its threads can fault drawing into the buffer sized from it. A window destroyed
// during the frame is then met at the swap (BadDrawable, above) and the next frame quits.
bool x11WindowGoneBeforeFrame();

}
