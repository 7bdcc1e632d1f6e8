#pragma once
#include "lib/multiplatform/device/device_api_mobile.hpp"

namespace lib {

// The Android build's device: reads the device identifier once at construction, may quit
// itself, and turns the stage's orientation changes into signalOrientationChanged (the GPU
// context may be lost on them).
class DeviceAPIAndroid : public DeviceAPIMobile {
public:
    DeviceAPIAndroid(platform::AppStage& stage, platform::MobileDevice* device, std::string type = "android");
    ~DeviceAPIAndroid() override;

    bool canLoseContextOnOrientationChange() const override { return true; }
    bool canExit() const override { return true; }
    void exit() override;

private:
    platform::SignalConnection m_orientationListener = 0;
};

}
