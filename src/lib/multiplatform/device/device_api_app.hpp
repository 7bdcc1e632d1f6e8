#pragma once
#include "lib/multiplatform/device/device_api.hpp"

namespace lib {

// The game running as an installed app: the quality level follows the screen's resolution
// and the stage's orientation can be locked. Phones and the desktop build derive from it.
class DeviceAPIApp : public DeviceAPI {
public:
    DeviceAPIApp(platform::AppStage& stage, std::optional<std::string> type = std::nullopt);

    bool isApp() const override { return true; }
    void lockInPortraitOrientation(platform::AppStage& stage) override;
    void lockInLandscapeOrientation(platform::AppStage& stage) override;

    // 0 below 640 x 960 on both sides, 2 from 640 on the shorter side and past 960 on the
    // longer, else 1; the sides in either order.
    static std::uint32_t qualityLevelFor(unsigned screenWidth, unsigned screenHeight);
};

}
