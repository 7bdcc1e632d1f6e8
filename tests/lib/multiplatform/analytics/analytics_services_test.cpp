// The Google, Flurry and social-network analytics back-ends over scripted libraries, and the
// four back-ends together through the visit, login and purchase counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/analytics/analytics_api.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_facebook.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_flurry.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_google_mobile.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"
#include "lib/multiplatform/facebook/facebook_api.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "platform/vendor/flurry_sdk_fake.hpp"
#include "platform/vendor/google_analytics_sdk_fake.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::AnalyticsAPI;
using lib::AnalyticsServiceFacebook;
using lib::AnalyticsServiceFlurry;
using lib::AnalyticsServiceGoogleMobile;
using lib::Json;
using Lines = std::vector<std::string>;

// Counts into an int owned by the test, because the object itself may be replaced and destroyed
// before the number is read.
struct CountingFacebook : lib::FacebookAPI {
    explicit CountingFacebook(int& installs) : m_installs(installs) {}
    void trackInstall() override { ++m_installs; }
    int& m_installs;
};

// The back-ends keep pointers to these fakes; as fixture members they outlive the back-ends that
// the tests build.
class AnalyticsServicesTest : public testing_support::MultiplatformTest {
protected:
    platform::GoogleAnalyticsSdkFake m_google;
    platform::FlurrySdkFake m_flurry;
};

TEST_F(AnalyticsServicesTest, GoogleSendsEventsTimingsAndErrorsToItsTracker) {
    AnalyticsAPI api;
    api.addService(std::make_unique<AnalyticsServiceGoogleMobile>(&m_google, "UA-1"));
    api.page("shop");
    api.event("facebook", "request_ask_lives", Json{{"to", 0}});
    api.revenue("payment", 349, Json{{"pack", 2}});
    api.time("load", 1500);
    api.error("oops", true);
    EXPECT_EQ(m_google.trackingIds, Lines{"UA-1"});
    // Pages and revenue go out as plain events, while times and errors have hit types of their
    // own. The cents are merged into the caller's data, giving {"cents":349,"pack":2}, and the
    // first purchase adds conversion/NAPU right after it.
    EXPECT_EQ(m_google.hits.hits, (Lines{"event page/shop", R"(event facebook/request_ask_lives {"to":0})",
                                         R"(event revenue/payment {"cents":349,"pack":2})", "event conversion/NAPU",
                                         "timing load 1500", "exception fatal oops"}));
}

// Without a tracker the back-end still accepts each report: it logs a failure line and neither
// throws nor sends a hit. An empty tracking id is treated like an unsupported library, while a
// failing tracker lookup has its own log line.
TEST_F(AnalyticsServicesTest, GoogleWithoutATrackerOnlyLogsEachReport) {
    struct Case {
        const char* name;
        bool supported, trackerFails;
        const char* trackingId;
        const char* initLine;
    };
    const Case cases[] = {
        {"library unsupported", false, false, "UA-1", "Analytics not supported"},
        {"no tracking id set", true, false, "", "Analytics not supported"},
        {"tracker lookup throws", true, true, "UA-1", "Analytics init failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log so that a line found in this round cannot come from an earlier case.
        m_log.restart();
        platform::GoogleAnalyticsSdkFake google;
        google.supported = c.supported;
        google.trackerFails = c.trackerFails;
        AnalyticsServiceGoogleMobile service(&google, c.trackingId);
        EXPECT_FALSE(service.hasTracker());
        service.trackPage("shop");
        service.trackTime("load", 1);
        service.trackError("oops", false);
        EXPECT_TRUE(loggedHas(c.initLine));
        EXPECT_TRUE(loggedHas("trackEvent: failed"));
        EXPECT_TRUE(loggedHas("trackTime: failed"));
        EXPECT_TRUE(loggedHas("trackError: failed"));
        EXPECT_TRUE(google.hits.hits.empty());
    }
    AnalyticsServiceGoogleMobile noLibrary(nullptr, "UA-1");
    noLibrary.trackPage("shop");  // a platform without the library: logged, nothing else
}

TEST_F(AnalyticsServicesTest, FlurryNamesEventsAndErrorsAndGuardsEveryCall) {
    AnalyticsServiceFlurry flurry(&m_flurry, "KEY20CHARSUPPERCASE0");
    flurry.trackEvent("level", "start_3");
    // The library takes its parameters as text, so 349 becomes "349" and a null value becomes the
    // word "null" instead of being left out.
    flurry.trackRevenue("payment", 349, Json{{"amount", 60}, {"type", "mobile_play"}, {"abtest", nullptr}});
    // Flurry gets no separate fatal flag: _fatal is added to the name, and the result is passed
    // both as the id and as the message.
    flurry.trackError("crash", true);
    flurry.trackError("oops", false);
    flurry.trackAppVersion("1.5");
    flurry.trackUserId("32-m1");
    flurry.stop();
    EXPECT_EQ(m_flurry.calls,
              (Lines{"startSession KEY20CHARSUPPERCASE0", "logEvent level_start_3",
                     R"(logEvent revenue_payment {"cents":"349","amount":"60","type":"mobile_play","abtest":"null"})",
                     "logError crash_fatal crash_fatal", "logError oops oops", "setAppVersion 1.5", "setUserId 32-m1",
                     "endSession"}));
    EXPECT_FALSE(loggedHas("KEY20CHARSUPPERCASE0"));  // the key never reaches the log

    // Makes the named calls of the fake fail. Each failure is logged by the back-end and does not
    // reach the caller, which matters most for stop(), called as the app ends.
    m_flurry.failing = {"logEvent", "logError", "endSession"};
    flurry.trackPage("shop");
    flurry.trackError("x", false);
    flurry.stop();
    EXPECT_TRUE(loggedHas("trackEvent: failed"));
    EXPECT_TRUE(loggedHas("trackError: failed"));
    EXPECT_TRUE(loggedHas("stop failed"));
}

TEST_F(AnalyticsServicesTest, FlurrySendsNothingWithoutLibraryOrKey) {
    struct Case {
        const char* name;
        bool library, supported;
        const char* key;
        const char* line;
    };
    const Case cases[] = {
        {"no library", false, true, "K", "not supported"},
        {"unsupported", true, false, "K", "not supported"},
        {"no key set", true, true, "", "no application key set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FlurrySdkFake sdk;
        sdk.supported = c.supported;
        // The stage is passed in here on purpose: a back-end that could not start must not listen
        // to it, so the deactivation below reaches nobody and no session call is made.
        AnalyticsServiceFlurry flurry(c.library ? &sdk : nullptr, c.key, &m_stage);
        flurry.trackPage("shop");
        flurry.stop();
        m_stage.signalDeactivate.dispatch();
        EXPECT_FALSE(flurry.isActive());
        EXPECT_TRUE(sdk.calls.empty());
        EXPECT_TRUE(loggedHas(c.line));
        EXPECT_EQ(m_stage.signalActivate.numListeners(), 0u);
    }
}

TEST_F(AnalyticsServicesTest, FlurrySessionFollowsTheStageUntilDisposedOrReplaced) {
    {
        AnalyticsServiceFlurry flurry(&m_flurry, "K", &m_stage);
        // Deactivation ends the session and activation starts a new one with the same key, which
        // together with the constructor's start makes the three calls expected below.
        m_stage.signalDeactivate.dispatch();
        m_stage.signalActivate.dispatch();
        // dispose() removes the stage listeners but adds no endSession of its own; the only one in
        // the list comes from the first deactivation.
        flurry.dispose();
        m_stage.signalDeactivate.dispatch();  // no longer heard
        EXPECT_EQ(m_flurry.calls, (Lines{"startSession K", "endSession", "startSession K"}));
    }
    {
        // The analytics member replaced on the hub takes its back-ends' stage listeners along.
        auto analytics = std::make_unique<AnalyticsAPI>();
        analytics->addService(std::make_unique<AnalyticsServiceFlurry>(&m_flurry, "K", &m_stage));
        EXPECT_EQ(m_stage.signalActivate.numListeners(), 1u);
        // Destroying the old AnalyticsAPI destroys its back-ends, and they have to take their
        // listeners off the stage, which lives on.
        analytics = std::make_unique<AnalyticsAPI>();
        EXPECT_EQ(m_stage.signalActivate.numListeners() + m_stage.signalDeactivate.numListeners(), 0u);
        // Had a listener stayed behind, this dispatch would call into the destroyed back-end.
        m_stage.signalActivate.dispatch();
    }
}

TEST_F(AnalyticsServicesTest, SocialBackEndReportsTheInstallThroughTheCurrentMember) {
    int oldInstalls = 0, newInstalls = 0;
    // The back-end is given the owning pointer itself, by reference, and looks through it on each
    // report. A plain pointer to the first object would dangle after the replacement below.
    std::unique_ptr<lib::FacebookAPI> slot = std::make_unique<CountingFacebook>(oldInstalls);
    AnalyticsServiceFacebook service(slot);
    service.trackInstall();
    slot = std::make_unique<CountingFacebook>(newInstalls);  // replaced after the back-end was built
    service.trackInstall();
    // This back-end has no event report of its own, so a page falls through to the base class,
    // which only warns.
    service.trackPage("shop");
    EXPECT_EQ(oldInstalls, 1);
    EXPECT_EQ(newInstalls, 1);
    EXPECT_TRUE(loggedHas("[warn ][AnalyticsService] trackEvent is abstract page shop"));
}

// Boots 1 to 3 and two purchases with the start-up's four back-ends, in their order.
TEST_F(AnalyticsServicesTest, FourBackEndsOverThreeBootsAndTwoPurchases) {
    // Declared outside the loop, so its calls add up over the boots. The expected 1 in each row is
    // therefore a running total: one request on boot 1 and none later.
    testing_support::ScriptedHttpSender http;
    int socialInstalls = 0;
    std::unique_ptr<lib::FacebookAPI> facebook = std::make_unique<CountingFacebook>(socialInstalls);
    struct Boot {
        int visit;
        Lines google, flurry;
        std::size_t trackerFetches;
    };
    // The third visit adds no event, so Google gets nothing, while Flurry still opens its session
    // as it is built.
    const Boot boots[] = {
        {1, {"event install/install"}, {"startSession K", "logEvent install_install"}, 1},
        {2, {"event conversion/NAU"}, {"startSession K", "logEvent conversion_NAU"}, 1},
        {3, {}, {"startSession K"}, 1},
    };
    for (const Boot& b : boots) {
        SCOPED_TRACE(b.visit);
        // New fakes for each boot, so their lists hold that boot's calls alone; the store, the
        // HTTP calls and the social count carry over. The API is declared after them and is
        // destroyed first, while its back-ends still point at them.
        platform::GoogleAnalyticsSdkFake google;
        platform::FlurrySdkFake flurry;
        AnalyticsAPI api;
        // The tracker's page is never answered, so no source is stored. Boots 2 and 3 still make
        // no request, because only the first visit reports an install.
        api.addService(
            std::make_unique<lib::AnalyticsServiceOrvanta>("dev-1", "zlm.playstore", m_stage, "https://web.example"));
        api.addService(std::make_unique<AnalyticsServiceGoogleMobile>(&google, "UA-1"));
        api.addService(std::make_unique<AnalyticsServiceFlurry>(&flurry, "K"));
        api.addService(std::make_unique<AnalyticsServiceFacebook>(facebook));
        api.visit();
        m_loop.drain();
        EXPECT_EQ(google.hits.hits, b.google);
        EXPECT_EQ(flurry.calls, b.flurry);
        EXPECT_EQ(http.calls.size(), b.trackerFetches);  // only the install asks the tracker
        EXPECT_EQ(lib::LocalData("AnalyticsAPI").data["visits"], b.visit);
        // Logins and purchases are made on the last boot only. Its visit sent no Google event, so
        // the list compared below starts empty and holds just what these calls add.
        if (b.visit < 3) continue;

        api.login();
        api.revenue("payment", 349, Json{{"pack", 1}});
        api.revenue("payment", 99, Json{{"pack", 0}});
        // The first login and the first payment each bring their conversion event; the payment of
        // 99 is the second purchase and comes alone.
        EXPECT_EQ(google.hits.hits,
                  (Lines{"event conversion/Registration", R"(event revenue/payment {"cents":349,"pack":1})",
                         "event conversion/NAPU", R"(event revenue/payment {"cents":99,"pack":0})"}));
    }
    // One install over three boots, although a new back-end was built around the same member each
    // time.
    EXPECT_EQ(socialInstalls, 1);
    EXPECT_TRUE(loggedHas("[warn ][AnalyticsService] trackEvent is abstract conversion NAU"));
}

}
