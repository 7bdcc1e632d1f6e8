// Test helper: closes the X window named NAME as a window manager's close button does
// ("delete": the WM_DELETE_WINDOW request) or as another client can with no window manager
// ("destroy": XDestroyWindow). Exit 0 when a window was found and the request sent.
// Usage: x_close_window delete|destroy NAME   (on $DISPLAY)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

Window findNamed(Display* display, Window under, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(display, under, &title) && title) {
        const bool match = name == title;
        XFree(title);
        if (match) return under;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = findNamed(display, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

}

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "delete") != 0 && std::strcmp(argv[1], "destroy") != 0)) {
        std::fprintf(stderr, "usage: x_close_window delete|destroy NAME\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_close_window: no display\n");
        return 1;
    }
    const Window window = findNamed(display, DefaultRootWindow(display), argv[2]);
    if (!window) {
        std::fprintf(stderr, "x_close_window: no window named %s\n", argv[2]);
        XCloseDisplay(display);
        return 1;
    }
    if (std::strcmp(argv[1], "destroy") == 0) {
        XDestroyWindow(display, window);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
