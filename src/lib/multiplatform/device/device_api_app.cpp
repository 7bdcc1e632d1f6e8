/*
 * Sorts the screen into one of three quality levels while the device object is being constructed,
 * and pins the stage to one orientation on request. The level is fixed at construction, so a later
 * change of resolution does not alter it.
 */
#include "lib/multiplatform/device/device_api_app.hpp"

#include <algorithm>

#include "platform/runtime/app_stage.hpp"

namespace lib {

DeviceAPIApp::DeviceAPIApp(platform::AppStage& stage, std::optional<std::string> type)
    : DeviceAPI(stage, std::move(type), qualityLevelFor(stage.screenResolutionX(), stage.screenResolutionY())) {}

std::uint32_t DeviceAPIApp::qualityLevelFor(unsigned screenWidth, unsigned screenHeight) {
    unsigned shorter = std::min(screenWidth, screenHeight);
    unsigned longer = std::max(screenWidth, screenHeight);
    // Both sides must be small for low and both large for high: 640 x 960 and 600 x 1000 are both
    // medium.
    if (shorter < 640 && longer < 960) return QUALITY_LOW;
    if (shorter >= 640 && longer > 960) return QUALITY_HIGH;
    return QUALITY_MEDIUM;
}

void DeviceAPIApp::lockInPortraitOrientation(platform::AppStage& stage) {
    stage.setAutoOrients(false);
    stage.setOrientation(platform::StageOrientation::Default);
}

void DeviceAPIApp::lockInLandscapeOrientation(platform::AppStage& stage) {
    stage.setAutoOrients(false);
    stage.setOrientation(platform::StageOrientation::RotatedRight);
}

}
