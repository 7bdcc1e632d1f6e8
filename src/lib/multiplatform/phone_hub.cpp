/*
 * Assembles the Android hub: members that talk to the phone's libraries are created first, then
 * the analytics, offerwall, video and ad back-ends are added to members the hub already has. Order
 * matters where one part reads another, as the install tracker does with the device id and the
 * social analytics with the social member. Ownership of the finished hub passes to the caller,
 * while the library objects stay borrowed.
 */
#include "lib/multiplatform/phone_hub.hpp"

#include "lib/multiplatform/ads/services/ads_service_ad_mob.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_facebook.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_flurry.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_google_mobile.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/multiplatform/device/device_api_android.hpp"
#include "lib/multiplatform/facebook/facebook_api_android.hpp"
#include "lib/multiplatform/network/network_api_android.hpp"
#include "lib/multiplatform/offerwall/services/offerwall_service_tap_joy.hpp"
#include "lib/multiplatform/payment/payment_api_play_store.hpp"
#include "lib/multiplatform/push/push_api_android.hpp"
#include "lib/multiplatform/videos/services/tap_joy.hpp"
#include "lib/multiplatform/videos/services/videos_service_tap_joy.hpp"

namespace lib {

std::unique_ptr<ExternalAPI> makePhoneHub(platform::AppStage& stage, const PhoneLibraries& libraries,
                                          const PhoneKeys& keys, const MarketingKeys& marketing,
                                          const std::string& build) {
    auto hub = std::make_unique<ExternalAPI>(stage);
    // The device first: the install tracker below keeps the identifier it reads now.
    hub->device = std::make_unique<DeviceAPIAndroid>(stage, libraries.device, "playstore");
    PaymentAPIMobile::Options payments;
    // Only the address is set; the 30000 ms verification timeout and the build-dependent debug
    // flag keep their defaults.
    payments.serviceUrl = keys.webServiceUrl;
    hub->payment = std::make_unique<PaymentAPIPlayStore>(keys.googlePlayKey, libraries.store, payments);
    // The social network before its analytics back-end, which keeps this member's slot.
    hub->facebook = std::make_unique<FacebookAPIAndroid>(libraries.social, keys.facebookAppId);
    hub->network = std::make_unique<NetworkAPIAndroid>(libraries.network);
    hub->push = std::make_unique<PushAPIAndroid>(libraries.push, keys.pushSenderId);
    ExternalAPI* self = hub.get();  // the hub lives on the heap: the pointer stays good
    // The lambda looks at the network member on each call, so it reports the current state and
    // answers false when the member is absent. It captures `self` because a reference to the local
    // `hub` would dangle after the return.
    hub->config = std::make_unique<ConfigAPIApp>(
        build, [self] { return self->network && self->network->isConnected(); }, "config", keys.configUrl,
        "versions_light.json", "config/config.json");

    // analytics, offerwall, videos and ads are used without being assigned here, so the
    // ExternalAPI constructor must have made them already.
    hub->analytics->addService(std::make_unique<AnalyticsServiceOrvanta>(
        hub->device->deviceId(), "zlm.playstore", stage, marketing.webServiceUrl, libraries.webView));
    hub->analytics->addService(
        std::make_unique<AnalyticsServiceGoogleMobile>(libraries.googleAnalytics, marketing.googleAnalyticsId));
    hub->analytics->addService(std::make_unique<AnalyticsServiceFlurry>(libraries.flurry, marketing.flurryApiKey));
    hub->analytics->addService(std::make_unique<AnalyticsServiceFacebook>(hub->facebook));

    // Shared ownership lets the offerwall and video services be handed the same object with
    // neither being its sole owner.
    auto tapJoy = std::make_shared<TapJoy>(libraries.tapJoy, marketing.tapJoyAppId, marketing.tapJoySecretKey,
                                           Json{{"enable_logging", true}});
    hub->offerwall->addService(std::make_unique<OfferWallServiceTapJoy>(tapJoy));
    hub->videos->addService(std::make_unique<VideosServiceTapJoy>(tapJoy, "video"));
    hub->ads->addService(
        std::make_unique<AdsServiceAdMob>(libraries.adMob, marketing.adMobPublisherId, marketing.adMobInterstitialId));
    return hub;
}

}
