#pragma once
#include <stdexcept>
#include <string>

#include "platform/vendor/mobile_device.hpp"

namespace platform {

// A phone whose answers are scripted: an identifier, or a failing identifier library
// ("the library is missing"); it counts keep-awake and exit calls. Launches are sent with
// launch(arguments).
class MobileDeviceFake final : public MobileDevice {
public:
    std::string id = "device-1";
    bool idFails = false;
    int keepAwakeCalls = 0;
    int exitCalls = 0;
    int idCalls = 0;

    std::string deviceId(const std::string&) override {
        ++idCalls;
        if (idFails) throw std::runtime_error("device id library missing");
        return id;
    }
    void keepAwake() override { ++keepAwakeCalls; }
    void exit() override { ++exitCalls; }
    void launch(const std::vector<std::string>& arguments) { signalInvoke.dispatch(arguments); }
};

}
