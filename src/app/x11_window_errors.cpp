#include "app/x11_window_errors.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstring>

namespace app {

namespace {

// Xlib calls its error handler with no user data: the one piece of process state it needs.
volatile std::sig_atomic_t g_windowLost = 0;
XErrorHandler g_previous = nullptr;
bool g_watching = false;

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
    g_watching = true;
    XErrorHandler previous = XSetErrorHandler(onX11Error);
    if (previous != onX11Error) g_previous = previous;
}

bool x11WindowLost() { return g_windowLost != 0; }

bool x11WindowGone() {
    if (g_windowLost) return true;
    if (!g_watching) return false;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // A request with a reply: a window destroyed since the last frame answers BadWindow now,
    // through the handler above, before anything is drawn into it.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) g_windowLost = 1;
    return g_windowLost != 0;
}

}
