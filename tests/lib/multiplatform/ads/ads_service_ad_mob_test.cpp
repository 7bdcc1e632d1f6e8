/*
 * Runs the AdMob service against a fake of its library and checks what it starts, loads and logs,
 * and how its failures look to the rotation in AdsAPI. A started service holds five listeners in
 * the library, which outlives it, so both destruction and dispose() have to remove them. A failed
 * start or load is logged inside the service and does not reach the caller.
 */
#include "lib/multiplatform/ads/services/ads_service_ad_mob.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/ads/ads_api.hpp"
#include "lib/multiplatform/ads/ads_fixture.hpp"
#include "platform/vendor/ad_mob_sdk_fake.hpp"

namespace {

using lib::AdsAPI;
using lib::AdsServiceAdMob;
using lib::Json;
using Lines = std::vector<std::string>;

class AdMobTest : public testing_support::AdsTest {
protected:
    // The services keep a pointer to this fake; as a fixture member it outlives the ones built
    // inside the tests.
    platform::AdMobSdkFake m_sdk;
};

TEST_F(AdMobTest, StartsTheLibraryAndLoadsAndShowsTheUnit) {
    AdsServiceAdMob admob(&m_sdk, "pub-1", "unit-1");
    EXPECT_EQ(admob.name(), "AdMob");
    EXPECT_EQ(m_sdk.inits, Lines{"pub-1"});
    EXPECT_EQ(m_sdk.listeners(), 5u);
    admob.startup();  // shows nothing at start-up
    admob.show();
    EXPECT_EQ(m_sdk.loads, Lines{"unit-1+show"});
    // The fake raises the library's events by hand; the text passed with the failure has to turn
    // up in the log line.
    m_sdk.signalFailedToReceiveAd.dispatch("no fill");
    m_sdk.signalDismissScreen.dispatch();
    EXPECT_TRUE(loggedHas("onFailedToReceiveAd: no fill"));
    EXPECT_TRUE(loggedHas("onDismissScreen"));
}

TEST_F(AdMobTest, AServiceThatCannotStartStaysRegisteredAndInert) {
    struct Case {
        const char* name;
        bool library, supported, initFails;
        const char* publisherId;
        const char* line;
    };
    const Case cases[] = {
        {"no library", false, true, false, "pub-1", "init: failed"},
        {"no publisher id set", true, true, false, "", "init: failed"},
        {"unsupported", true, false, false, "pub-1", "init: not supported"},
        {"start throws", true, true, true, "pub-1", "init: failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AdMobSdkFake sdk;
        sdk.supported = c.supported;
        sdk.initFails = c.initFails;
        // Construction succeeds in all four cases. The missing listeners afterwards show that a
        // start which fails, even inside the library's own init, leaves nothing registered.
        AdsServiceAdMob admob(c.library ? &sdk : nullptr, c.publisherId, "unit-1");
        EXPECT_TRUE(loggedHas(c.line));
        EXPECT_EQ(sdk.listeners(), 0u);
        admob.show();
        EXPECT_TRUE(sdk.loads.empty());
        EXPECT_TRUE(loggedHas("showInterstitial: failed"));
    }
}

TEST_F(AdMobTest, AFailedLoadStillCountsAsShownForTheInterval) {
    { AdsAPI first; }
    m_loop.clock.advance(2 * AdsAPI::kDayMs);
    AdsAPI ads;
    ads.addService(std::make_unique<AdsServiceAdMob>(&m_sdk, "pub-1", "unit-1"));
    // The entry's extra keys are handed to the service: interstitialId replaces the unit given to
    // the constructor, the unknown key does no harm, and a rate written as text is accepted.
    ads.init(Json::array({Json{
        {"frequency", Json::array({Json{{"days", 1}, {"minTime", 120000}}})},
        {"interstitial",
         Json::array({Json{{"className", "AdMob"}, {"rate", "1"}, {"interstitialId", "unit-2"}, {"unknown", 1}}})}}}));
    m_sdk.loadFails = true;
    // True means a service was given its turn, not that an ad appeared: the failure stays in the
    // service, and AdsAPI starts the 120000 ms interval.
    EXPECT_TRUE(ads.show());
    EXPECT_TRUE(loggedHas("showInterstitial: failed"));
    m_sdk.loadFails = false;
    m_loop.clock.advance(120000);
    EXPECT_FALSE(ads.show());  // the failed one started the interval
    m_loop.clock.advance(1);
    EXPECT_TRUE(ads.show());
    // The failed attempt is not recorded by the fake, so two granted turns leave one load.
    EXPECT_EQ(m_sdk.loads, Lines{"unit-2+show"});  // the configured unit replaced the start-up's
}

TEST_F(AdMobTest, AReplacedAdsMemberLeavesNoListenerInTheLibrary) {
    auto ads = std::make_unique<AdsAPI>();
    ads->addService(std::make_unique<AdsServiceAdMob>(&m_sdk, "pub-1", "unit-1"));
    EXPECT_EQ(m_sdk.listeners(), 5u);
    // The old AdsAPI is destroyed by the assignment and takes its service along. The new one has
    // no service yet, so the count must be 0 and not 5.
    ads = std::make_unique<AdsAPI>();  // as the start-up replacing the hub's member
    EXPECT_EQ(m_sdk.listeners(), 0u);
    ads->addService(std::make_unique<AdsServiceAdMob>(&m_sdk, "pub-1", "unit-1"));
    ads->dispose();  // the hub's disposal lets go of the library too
    EXPECT_EQ(m_sdk.listeners(), 0u);
    m_sdk.signalReceivedAd.dispatch();  // an event after the service went reaches nobody
    m_sdk.signalLeaveApplication.dispatch();
}

}
