#pragma once
#include <string>

#include "platform/signals/signal.hpp"

namespace platform {

// The phone platform's interstitial ad library, as the AdMob ad service uses it: a check that
// it runs on this device, the start with the publisher id, one load-and-show by ad unit id,
// and its five events. This base is a platform without it: not supported, nothing loads and
// no event ever comes. Calls may throw where the library fails; the caller guards them.
// Owned by the start-up; it outlives every service that listens to it.
class AdMobSdk {
public:
    virtual ~AdMobSdk() = default;

    virtual bool isSupported() { return false; }
    virtual void init(const std::string& publisherId) { (void)publisherId; }
    // Loads an interstitial of the unit; with `showWhenLoaded` it is shown once it has loaded.
    virtual void loadInterstitial(const std::string& unitId, bool showWhenLoaded) {
        (void)unitId, (void)showWhenLoaded;
    }

    Signal<const std::string&> signalFailedToReceiveAd;  // the library's error text
    Signal<> signalReceivedAd;
    Signal<> signalPresentScreen;
    Signal<> signalDismissScreen;
    Signal<> signalLeaveApplication;
};

}
