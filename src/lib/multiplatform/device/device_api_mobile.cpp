/*
 * Connects the device library's launch events to the stored launch link for as long as this object
 * lives, and passes keep-awake requests on. The constructor subscribes and the destructor
 * unsubscribes; without a library, both steps and keep-awake are skipped.
 */
#include "lib/multiplatform/device/device_api_mobile.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "platform/vendor/mobile_device.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("DeviceAPIMobile"); }

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    // The comma goes before every part but the first, so an empty list gives an empty text.
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}
}

DeviceAPIMobile::DeviceAPIMobile(platform::AppStage& stage, platform::MobileDevice* device,
                                 std::optional<std::string> type)
    : DeviceAPIApp(stage, std::move(type)), m_device(device) {
    // Without the library the identifier and the launch link stay at their defaults.
    if (m_device) {
        m_launchListener = m_device->signalInvoke.add([this](const std::vector<std::string>& a) { onLaunch(a); });
    } else {
        log().error("device library: not available; no identifier, no launch events");
    }
    log().info("DeviceAPIMobile:", this->type() ? Value(*this->type()) : Value(nullptr));
}

DeviceAPIMobile::~DeviceAPIMobile() {
    // The listener holds a bare `this` and the library outlives this object, so a later launch
    // event would otherwise call into freed memory.
    if (m_device && m_launchListener) m_device->signalInvoke.remove(m_launchListener);
}

void DeviceAPIMobile::preventSystemIdle() {
    if (!m_device) return;
    try {
        // A failure here is logged and goes no further; the caller is not told.
        m_device->keepAwake();
    } catch (const std::exception& e) {
        log().error("preventSystemIdle: failed", e.what());
    }
}

// A first argument that is no link (a plain text) leaves the record as it was.
void DeviceAPIMobile::onLaunch(const std::vector<std::string>& arguments) {
    log().info("invoke:", joined(arguments));
    if (Deeplinking::read(arguments, deeplinking)) log().info("deeplinking:", deeplinking.toJson());
}

}
