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
// Asks the X server whether the watched window still stands (one round trip) and marks it lost
// when it does not; false off X11. The frame loop asks before it draws: the software GL
// driver's threads can fault drawing into a window destroyed meanwhile.
bool x11WindowGone();

}
