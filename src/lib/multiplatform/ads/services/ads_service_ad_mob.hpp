#pragma once
#include <string>

#include "lib/multiplatform/ads/services/ads_service.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class AdMobSdk;
}

namespace lib {

// Interstitials of the AdMob network. Built by the start-up with the publisher id and the
// interstitial unit id (settings; empty ones leave the service inert), on the platform's ad
// library (not owned; outlives this; null where the platform has none). Its five event
// listeners only log and are removed when the service is destroyed, so a replaced ads member
// leaves nothing behind in the library. The configuration finds it as "AdMob".
class AdsServiceAdMob : public AdsService {
public:
    AdsServiceAdMob(platform::AdMobSdk* sdk, std::string publisherId, std::string interstitialId);
    ~AdsServiceAdMob() override;

    std::string name() const override { return "AdMob"; }
    void startup() override {}
    // Loads an interstitial and shows it once loaded; a failure is only logged, so for the
    // API the ad counts as shown.
    void show() override;
    void applySetting(const Json& setting) override;
    // Stops listening to the library; a later show() only logs.
    void dispose() override;

    std::string publisherId;
    std::string interstitialId;

private:
    void detach();

    platform::AdMobSdk* m_sdk = nullptr;
    platform::SignalConnection m_listeners[5] = {};
};

}
