#pragma once
#include <memory>
#include <string>

#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/marketing_keys.hpp"
#include "lib/multiplatform/phone_keys.hpp"

namespace platform {
class AdMobSdk;
class AppStage;
class FlurrySdk;
class GoogleAnalyticsSdk;
class MobileDevice;
class NetworkInfo;
class PushMessaging;
class SocialSdk;
class StoreBilling;
class TapJoySdk;
}

namespace lib {

// The phone's libraries, made by the platform layer before the hub; none is owned here and
// each must outlive the hub. A missing library leaves its member talking to nothing.
struct PhoneLibraries {
    platform::MobileDevice* device = nullptr;
    platform::StoreBilling* store = nullptr;
    platform::SocialSdk* social = nullptr;
    platform::NetworkInfo* network = nullptr;
    platform::PushMessaging* push = nullptr;
    platform::GoogleAnalyticsSdk* googleAnalytics = nullptr;
    platform::FlurrySdk* flurry = nullptr;
    platform::TapJoySdk* tapJoy = nullptr;
    platform::AdMobSdk* adMob = nullptr;
    // The system's web view for the install tracker; none: the desktop's text-only one.
    AnalyticsServiceOrvanta::WebViewMaker webView;
};

// A new hub for the Android store build, filled in the order its members depend on:
//   device "playstore" -> payment (licensing key) -> social network (application id)
//   -> network -> push (sender id) -> configuration (build, this hub's network, "config",
//   the server's address, "versions_light.json", "config/config.json")
//   -> analytics: install tracker (the new device's id, "zlm.playstore"), web analytics,
//      mobile analytics, social network (this hub's member)
//   -> one offerwall connection for the offerwall and the rewarded videos ("video")
//   -> the interstitial network.
// banners and rating stay absent, achievements get no service, twitter stays as built.
std::unique_ptr<ExternalAPI> makePhoneHub(platform::AppStage& stage, const PhoneLibraries& libraries,
                                          const PhoneKeys& keys, const MarketingKeys& marketing,
                                          const std::string& build);

}
