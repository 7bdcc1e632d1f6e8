#pragma once
#include <string>
#include <vector>

#include "platform/signals/signal.hpp"

namespace platform {

// The phone platform's device libraries as the device member uses them: the device
// identifier, the idle mode, quitting, and the app's launch events (each launch or
// re-launch, with its arguments; the first is the link that opened the app, if any).
// This base is a device that offers none of it: no identifier, launches never come.
// Calls may throw where a library is missing; the caller guards them.
class MobileDevice {
public:
    virtual ~MobileDevice() = default;

    // `hint` is the library's one argument, left empty by the game.
    virtual std::string deviceId(const std::string& hint) {
        (void)hint;
        return {};
    }
    virtual void keepAwake() {}
    virtual void exit() {}

    Signal<const std::vector<std::string>&> signalInvoke;
};

}
