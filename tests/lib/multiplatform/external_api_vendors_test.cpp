// The hub wired as a phone start-up wires the ad, analytics, offerwall and video services
// (steps 9 to 11 of the start-up), on scripted libraries; and the same members replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/ads/services/ads_service_ad_mob.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_facebook.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_flurry.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_google_mobile.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"
#include "lib/multiplatform/device/device_api_android.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/marketing_keys.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/offerwall/services/offerwall_service_tap_joy.hpp"
#include "lib/multiplatform/videos/services/tap_joy.hpp"
#include "lib/multiplatform/videos/services/videos_service_tap_joy.hpp"
#include "platform/vendor/ad_mob_sdk_fake.hpp"
#include "platform/vendor/flurry_sdk_fake.hpp"
#include "platform/vendor/google_analytics_sdk_fake.hpp"
#include "platform/vendor/mobile_device_fake.hpp"
#include "platform/vendor/tap_joy_sdk_fake.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::Json;

class ExternalAPIVendorsTest : public testing_support::MultiplatformTest {
protected:
    // Steps 3 and 9 to 11, with the keys from the settings.
    void wire(lib::ExternalAPI& hub, const lib::MarketingKeys& keys) {
        hub.device = std::make_unique<lib::DeviceAPIAndroid>(m_stage, &m_device, "playstore");
        hub.analytics->addService(std::make_unique<lib::AnalyticsServiceOrvanta>(
            hub.device->deviceId(), "zlm.playstore", m_stage, keys.webServiceUrl));
        hub.analytics->addService(
            std::make_unique<lib::AnalyticsServiceGoogleMobile>(&m_google, keys.googleAnalyticsId));
        hub.analytics->addService(std::make_unique<lib::AnalyticsServiceFlurry>(&m_flurry, keys.flurryApiKey));
        hub.analytics->addService(std::make_unique<lib::AnalyticsServiceFacebook>(hub.facebook));
        auto tapJoy = std::make_shared<lib::TapJoy>(&m_tapJoy, keys.tapJoyAppId, keys.tapJoySecretKey,
                                                    Json{{"enable_logging", true}});
        hub.offerwall->addService(std::make_unique<lib::OfferWallServiceTapJoy>(tapJoy));
        hub.videos->addService(std::make_unique<lib::VideosServiceTapJoy>(tapJoy, "video"));
        hub.ads->addService(
            std::make_unique<lib::AdsServiceAdMob>(&m_adMob, keys.adMobPublisherId, keys.adMobInterstitialId));
    }
    std::size_t libraryListeners() const { return m_tapJoy.listeners() + m_adMob.listeners(); }

    // The libraries outlive the hub, as the start-up's do.
    platform::MobileDeviceFake m_device;
    platform::GoogleAnalyticsSdkFake m_google;
    platform::FlurrySdkFake m_flurry;
    platform::TapJoySdkFake m_tapJoy;
    platform::AdMobSdkFake m_adMob;
    testing_support::ScriptedHttpSender m_http;
};

TEST_F(ExternalAPIVendorsTest, AWiredHubReportsTheInstallEverywhereAndReachesTheNetworks) {
    lib::ExternalAPI hub(m_stage);
    wire(hub, lib::MarketingKeys::read(Json{{"webServiceUrl", "https://web.example"},
                                            {"googleAnalyticsId", "UA-1"},
                                            {"flurryApiKey", "K"},
                                            {"tapJoyAppId", "app"},
                                            {"tapJoySecretKey", "secret"},
                                            {"adMobPublisherId", "pub"},
                                            {"adMobInterstitialId", "unit"}}));
    hub.analytics->visit();
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 1u);  // the tracker asks with the Android device's id
    EXPECT_NE(m_http.calls[0].request.url.find("&id=device-1&"), std::string::npos);
    EXPECT_EQ(m_google.hits.hits, std::vector<std::string>{"event install/install"});
    EXPECT_EQ(m_flurry.calls, (std::vector<std::string>{"startSession K", "logEvent install_install"}));

    m_tapJoy.succeedConnection();
    EXPECT_TRUE(hub.offerwall->isAvailable());
    hub.offerwall->open("32", "m1");
    EXPECT_EQ(m_tapJoy.offerwallsShown, 1);
    EXPECT_EQ(m_adMob.inits, std::vector<std::string>{"pub"});
    EXPECT_FALSE(loggedHas("secret"));
}

TEST_F(ExternalAPIVendorsTest, ReplacedMembersLeaveNothingInTheLibraries) {
    lib::ExternalAPI hub(m_stage);
    wire(hub, lib::MarketingKeys::read(
                  Json{{"tapJoyAppId", "app"}, {"tapJoySecretKey", "secret"}, {"adMobPublisherId", "pub"}}));
    m_tapJoy.succeedConnection();
    EXPECT_EQ(libraryListeners(), 2u + 2u + 5u);  // connection, two instance listeners, five ad events
    hub.ads = std::make_unique<lib::AdsAPI>();
    hub.videos = std::make_unique<lib::VideosAPI>();
    hub.offerwall = std::make_unique<lib::OfferWallAPI>();
    EXPECT_EQ(libraryListeners(), 0u);
    m_tapJoy.event({"TJ_VIDEO_COMPLETE", "", -1});
    m_tapJoy.event({"TJ_EARNED_TAP_POINTS", "5", -1});
    m_adMob.signalDismissScreen.dispatch();
    m_loop.drain();
}

TEST_F(ExternalAPIVendorsTest, WithoutKeysNothingTalksToTheLibraries) {
    lib::ExternalAPI hub(m_stage);
    wire(hub, lib::MarketingKeys{});
    hub.analytics->visit();
    hub.analytics->event("level", "start_3");
    EXPECT_FALSE(hub.ads->show());
    hub.offerwall->open("32", "m1");
    m_loop.drain();
    EXPECT_TRUE(m_http.calls.empty());
    EXPECT_TRUE(m_google.trackingIds.empty());
    EXPECT_TRUE(m_flurry.calls.empty());
    EXPECT_TRUE(m_tapJoy.connections.empty());
    EXPECT_TRUE(m_adMob.inits.empty());
    EXPECT_EQ(libraryListeners(), 0u);
}

}  // namespace
