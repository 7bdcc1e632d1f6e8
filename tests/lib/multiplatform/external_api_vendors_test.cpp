// The hub as the phone start-up makes it, seen from the ad, analytics, offerwall and video
// networks: the keys reach each, the install is reported everywhere; and the same members replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/phone_hub_fixture.hpp"

namespace {

using lib::Json;

// Looks at the hub from the marketing side: the fixture's fakes record what each network was told
// and can send events back.
class ExternalAPIVendorsTest : public testing_support::PhoneHubTest {
protected:
    // Hides the fixture's version and passes empty phone keys, so whatever the tests see comes
    // from the marketing keys alone. The qualified call is needed because the plain name would
    // find this one-argument method.
    std::unique_ptr<lib::ExternalAPI> makeHub(const lib::MarketingKeys& marketing) {
        return PhoneHubTest::makeHub(lib::PhoneKeys{}, marketing);
    }
    // Covers both advertising libraries; zero means that no hub member is attached to either.
    std::size_t libraryListeners() const { return m_tapJoy.listeners() + m_adMob.listeners(); }
};

TEST_F(ExternalAPIVendorsTest, AWiredHubReportsTheInstallEverywhereAndReachesTheNetworks) {
    auto hub = makeHub(lib::MarketingKeys::read(Json{{"webServiceUrl", "https://web.example"},
                                                     {"googleAnalyticsId", "UA-1"},
                                                     {"flurryApiKey", "K"},
                                                     {"tapJoyAppId", "app"},
                                                     {"tapJoySecretKey", "secret"},
                                                     {"adMobPublisherId", "pub"},
                                                     {"adMobInterstitialId", "unit"}}));
    // One visit fans out to all the analytics services, and each reports the install in its own
    // form: "install/install" for Google and "install_install" for Flurry, whose session has to
    // start first.
    hub->analytics->visit();
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 1u);  // the tracker asks with the Android device's id
    EXPECT_NE(m_http.calls[0].request.url.find("&id=device-1&"), std::string::npos);
    EXPECT_EQ(m_google.trackingIds, std::vector<std::string>{"UA-1"});
    EXPECT_EQ(m_google.hits.hits, std::vector<std::string>{"event install/install"});
    EXPECT_EQ(m_flurry.calls, (std::vector<std::string>{"startSession K", "logEvent install_install"}));

    EXPECT_EQ(m_tapJoy.connections.size(), 1u);
    // The connection was requested once and is answered here; the offerwall is then available and
    // opens through the library.
    m_tapJoy.succeedConnection();
    EXPECT_TRUE(hub->offerwall->isAvailable());
    hub->offerwall->open("32", "m1");
    EXPECT_EQ(m_tapJoy.offerwallsShown, 1);
    EXPECT_EQ(m_adMob.inits, std::vector<std::string>{"pub"});
    // The TapJoy key is handed to the library and must stay out of the log.
    EXPECT_FALSE(loggedHas("secret"));
}

TEST_F(ExternalAPIVendorsTest, ReplacedMembersLeaveNothingInTheLibraries) {
    auto hub = makeHub(lib::MarketingKeys::read(
        Json{{"tapJoyAppId", "app"}, {"tapJoySecretKey", "secret"}, {"adMobPublisherId", "pub"}}));
    // Completes the connection before counting, so the listeners of a connected hub are included
    // in the nine below.
    m_tapJoy.succeedConnection();
    EXPECT_EQ(libraryListeners(), 2u + 2u + 5u);  // connection, two instance listeners, five ad events
    // All three members are replaced, and as each old one is destroyed it takes its own listeners
    // along.
    hub->ads = std::make_unique<lib::AdsAPI>();
    hub->videos = std::make_unique<lib::VideosAPI>();
    hub->offerwall = std::make_unique<lib::OfferWallAPI>();
    EXPECT_EQ(libraryListeners(), 0u);
    // Events that arrive after the replacement. There is nothing to compare afterwards: the test
    // passes if they, and any work they queue, run without touching a destroyed member.
    m_tapJoy.event({"TJ_VIDEO_COMPLETE", "", -1});
    m_tapJoy.event({"TJ_EARNED_TAP_POINTS", "5", -1});
    m_adMob.signalDismissScreen.dispatch();
    m_loop.drain();
}

TEST_F(ExternalAPIVendorsTest, WithoutKeysNothingTalksToTheLibraries) {
    // Keys that were never filled in still give a complete hub, whose members can be called like
    // any others.
    auto hub = makeHub(lib::MarketingKeys{});
    hub->analytics->visit();
    hub->analytics->event("level", "start_3");
    // With no publisher id and no init() call there is no ad to show, and the answer is false
    // rather than an error.
    EXPECT_FALSE(hub->ads->show());
    hub->offerwall->open("32", "m1");
    m_loop.drain();
    EXPECT_TRUE(m_http.calls.empty());
    EXPECT_TRUE(m_google.trackingIds.empty());
    EXPECT_TRUE(m_flurry.calls.empty());
    EXPECT_TRUE(m_tapJoy.connections.empty());
    EXPECT_TRUE(m_adMob.inits.empty());
    // The members haven't attached themselves either, so a library event would find nobody
    // listening.
    EXPECT_EQ(libraryListeners(), 0u);
}

}
