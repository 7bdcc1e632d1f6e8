#include "app/x11_window_errors.hpp"

#include <SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstring>

namespace app {

namespace {

// Xlib calls its error handler with no user data: the one piece of process state it needs.
volatile std::sig_atomic_t g_windowLost = 0;
XErrorHandler g_previous = nullptr;

int onX11Error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadDrawable || error->error_code == BadWindow) {
        g_windowLost = 1;
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

}

void watchForLostX11Window() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    XErrorHandler previous = XSetErrorHandler(onX11Error);
    if (previous != onX11Error) g_previous = previous;
}

bool x11WindowLost() { return g_windowLost != 0; }

}
