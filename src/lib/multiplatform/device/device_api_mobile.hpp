#pragma once
#include <optional>
#include <string>
#include <vector>

#include "lib/multiplatform/device/device_api_app.hpp"

namespace platform {
class MobileDevice;
}

namespace lib {

// A phone: touch screen, unlimited local stores, keep-awake, and the launch link read from
// every launch event. The device identifier is held here once a variant has read it.
// `device` is the platform's device library (not owned, outlives this); null where the
// platform has none, which is logged and leaves the member with its defaults.
class DeviceAPIMobile : public DeviceAPIApp {
public:
    DeviceAPIMobile(platform::AppStage& stage, platform::MobileDevice* device,
                    std::optional<std::string> type = std::nullopt);
    ~DeviceAPIMobile() override;

    std::optional<std::string> deviceId() const override { return m_deviceId; }
    bool isUnlimitedSharedObject() const override { return true; }
    bool isTactile() const override { return true; }
    void preventSystemIdle() override;

protected:
    platform::MobileDevice* device() const { return m_device; }
    std::optional<std::string> m_deviceId;

private:
    void onLaunch(const std::vector<std::string>& arguments);

    platform::MobileDevice* m_device = nullptr;  // the handle; null when it could not be taken
    platform::SignalConnection m_launchListener = 0;
};

}
