#pragma once
#include <functional>

#include "lib/multiplatform/device/device_api_app.hpp"

namespace lib {

// The desktop build's device: type "desktop" (its own price list), keys instead of a touch
// screen, quality by screen size as an installed app, and the app may quit itself. The
// window being minimised is the stage's deactivation (the stage adapter's job).
// `quit` ends the app (the start-up's window loop); none makes exit() do nothing.
class DeviceAPIDesktop : public DeviceAPIApp {
public:
    DeviceAPIDesktop(platform::AppStage& stage, std::function<void()> quit = {}, std::string type = "desktop");

    bool canExit() const override { return true; }
    void exit() override;

private:
    std::function<void()> m_quit;
};

}
