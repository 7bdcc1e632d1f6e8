#pragma once
#include <string>

#include "platform/runtime/app_stage.hpp"

namespace platform {

class GlWindow;

// The desktop window seen as the app's stage by the services layer: the stage is the
// window's drawable area, the screen is the display the window opened on, and minimising
// the window deactivates the app (restoring activates it). A desktop window never rotates,
// so the orientation settings are ignored. The window is not owned and must outlive this.
class WindowAppStage final : public AppStage {
public:
    explicit WindowAppStage(GlWindow& window);
    ~WindowAppStage() override;
    WindowAppStage(const WindowAppStage&) = delete;
    WindowAppStage& operator=(const WindowAppStage&) = delete;

    double stageWidth() const override;
    double stageHeight() const override;
    unsigned screenResolutionX() const override { return m_screenX; }
    unsigned screenResolutionY() const override { return m_screenY; }
    double screenDPI() const override { return m_dpi; }
    std::string os() const override { return m_os; }

    // Used where the system reports no density (offscreen and some virtual displays).
    static constexpr double kDefaultDPI = 96;

private:
    GlWindow& m_window;
    SignalConnection m_activity = 0;
    SignalConnection m_resize = 0;
    unsigned m_screenX = 0;
    unsigned m_screenY = 0;
    double m_dpi = kDefaultDPI;
    std::string m_os;
};

}
