/*
 * Adds the Android parts to the mobile device: the identifier, quitting, and forwarding of
 * orientation changes, with library exceptions logged instead of passed on.
 */
#include "lib/multiplatform/device/device_api_android.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "platform/runtime/app_stage.hpp"
#include "platform/vendor/mobile_device.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("DeviceAPIAndroid"); }
}

DeviceAPIAndroid::DeviceAPIAndroid(platform::AppStage& stage, platform::MobileDevice* device, std::string type)
    : DeviceAPIMobile(stage, device, std::move(type)) {
    try {
        // A missing library takes the same path as a failing one: it is logged, the identifier
        // stays unset and construction goes on.
        if (!this->device()) throw std::runtime_error("no device library");
        std::string id = this->device()->deviceId("");
        if (!id.empty()) m_deviceId = std::move(id);
    } catch (const std::exception& e) {
        log().error("deviceId: failed", e.what());
    }
    m_orientationListener = stage.signalOrientationChange.add([this] { signalOrientationChanged.dispatch(); });
}

// The listener captures this object and the stage outlives it, so it has to be removed here.
DeviceAPIAndroid::~DeviceAPIAndroid() { stage().signalOrientationChange.remove(m_orientationListener); }

void DeviceAPIAndroid::exit() {
    if (!device()) return;
    try {
        device()->exit();
    } catch (const std::exception& e) {
        log().error("exit: failed", e.what());
    }
}

}
