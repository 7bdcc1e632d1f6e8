/*
 * Presents the desktop window as an app stage. The system text, screen size and density are
 * settled at construction, while the stage size is asked of the window on each call. Window
 * activity and resize signals are passed on as stage signals until the destructor disconnects
 * them.
 */
#include "platform/display/window_app_stage.hpp"

#include <SDL.h>
#include <sys/utsname.h>

#include "platform/display/gl_window.hpp"

namespace platform {

namespace {
// If uname fails, the platform name stands alone, without a release.
std::string osText() {
    std::string name = SDL_GetPlatform();
    utsname u{};
    if (uname(&u) == 0) name += std::string(" ") + u.release;
    return name;
}
}

WindowAppStage::WindowAppStage(GlWindow& window) : m_window(window), m_os(osText()) {
    // The screen is read once: the services layer picks its quality level from it at start.
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        m_screenX = static_cast<unsigned>(mode.w);
        m_screenY = static_cast<unsigned>(mode.h);
    } else {
        m_screenX = static_cast<unsigned>(window.pixelWidth());
        m_screenY = static_cast<unsigned>(window.pixelHeight());
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) m_dpi = ddpi;
    m_activity = window.signalActive.add([this](bool active) {
        if (active) signalActivate.dispatch();
        else signalDeactivate.dispatch();
    });
    m_resize = window.signalResized.add([this](int, int) { signalResize.dispatch(); });
}

WindowAppStage::~WindowAppStage() {
    // Both listeners capture this, so they must be removed before the object goes.
    m_window.signalActive.remove(m_activity);
    m_window.signalResized.remove(m_resize);
}

double WindowAppStage::stageWidth() const { return m_window.pixelWidth(); }
double WindowAppStage::stageHeight() const { return m_window.pixelHeight(); }

}
