#include "app/x11_window_errors.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <epoxy/gl.h>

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

namespace {

// A clear of one pixel of the window: the GL driver takes the window's size for this frame now,
// while the window stands. The state it touches is put back.
void takeWindowSizeNow() {
    GLint target = 0, box[4] = {0, 0, 0, 0};
    GLfloat colour[4] = {0, 0, 0, 0};
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
}

}

bool x11WindowGoneBeforeFrame() {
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
    if (!g_windowLost) takeWindowSizeNow();
    return g_windowLost != 0;
}

}
