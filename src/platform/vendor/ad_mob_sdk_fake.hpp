#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vendor/ad_mob_sdk.hpp"

namespace platform {

// An ad library whose answers are scripted: supported or not, a failing start or load
// ("the library threw"); it records the publisher ids it was started with and the units it
// was asked to load. Events are sent by the test through the signals.
class AdMobSdkFake final : public AdMobSdk {
public:
    bool supported = true;
    bool initFails = false;
    bool loadFails = false;
    std::vector<std::string> inits;
    std::vector<std::string> loads;  // "unit" or "unit+show"

    bool isSupported() override { return supported; }
    void init(const std::string& publisherId) override {
        if (initFails) throw std::runtime_error("ad library failed to start");
        inits.push_back(publisherId);
    }
    void loadInterstitial(const std::string& unitId, bool showWhenLoaded) override {
        if (loadFails) throw std::runtime_error("interstitial could not load");
        loads.push_back(unitId + (showWhenLoaded ? "+show" : ""));
    }

    // Listeners on all five events: what a service that detached leaves behind is 0.
    std::size_t listeners() const {
        return signalFailedToReceiveAd.numListeners() + signalReceivedAd.numListeners() +
               signalPresentScreen.numListeners() + signalDismissScreen.numListeners() +
               signalLeaveApplication.numListeners();
    }
};

}
