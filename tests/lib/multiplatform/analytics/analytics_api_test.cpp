/*
 * Checks how AnalyticsAPI passes each report to its back-ends in the order they were added, and
 * which extra events its counters cause. The recorder overrides trackEvent but not the page,
 * click, time, error or revenue reports, so what it receives is the base class's mapping of them
 * to a category, a name and data. Visits, logins and purchases are counted in the local store, so
 * a new AnalyticsAPI carries on from the earlier numbers. Certain counts add an event of their
 * own, such as the install on the first visit.
 */
#include "lib/multiplatform/analytics/analytics_api.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"

namespace {

using lib::AnalyticsAPI;
using lib::AnalyticsService;
using lib::Json;

// A back-end that only knows events, as most do: every report arrives through the mapping.
struct EventRecorder : AnalyticsService {
    explicit EventRecorder(std::vector<std::string>& out, std::string tag = "") : m_out(out), m_tag(std::move(tag)) {}
    void trackEvent(const std::string& category, const std::string& name, const Json& data) override {
        // Null data adds no suffix, so "install/install" stands for an event without data, while a
        // timing reads as time/load {"time":1500}.
        m_out.push_back(m_tag + category + "/" + name + (data.is_null() ? "" : " " + lib::logArgText(data)));
        m_data.push_back(data);
    }
    void stop() override { m_out.push_back(m_tag + "stop"); }
    void dispose() override {
        m_out.push_back(m_tag + "dispose");
        if (m_throwOnDispose) throw std::runtime_error("broken");
    }
    // Kept by reference because the API owns the recorder; the tests declare the vector before the
    // API so that it lives longer.
    std::vector<std::string>& m_out;
    std::vector<Json> m_data;
    std::string m_tag;
    bool m_throwOnDispose = false;
};

class AnalyticsAPITest : public testing_support::MultiplatformTest {};

TEST_F(AnalyticsAPITest, VisitsBecomeInstallThenReturningUserThenOnlyCounts) {
    std::vector<std::string> events;
    // The count in the store links the rounds: visit 1 sends the install, visit 2 sends
    // conversion/NAU, and visit 3 only raises the number.
    for (int boot = 1; boot <= 3; ++boot) {
        AnalyticsAPI api;  // each boot builds a new one on the same store
        api.addService(std::make_unique<EventRecorder>(events));
        api.visit();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"install/install", "conversion/NAU"}));
    EXPECT_EQ(lib::LocalData("AnalyticsAPI").data["visits"], 3);
}

TEST_F(AnalyticsAPITest, FirstLoginIsARegistration) {
    std::vector<std::string> events;
    AnalyticsAPI api;
    api.addService(std::make_unique<EventRecorder>(events));
    api.login();
    api.login();
    EXPECT_EQ(events, (std::vector<std::string>{"conversion/Registration"}));
    EXPECT_EQ(lib::LocalData("AnalyticsAPI").data["logins"], 2);
}

TEST_F(AnalyticsAPITest, FirstPurchaseFollowsItsRevenueWithNAPU) {
    std::vector<std::string> events;
    AnalyticsAPI api;
    auto recorder = std::make_unique<EventRecorder>(events);
    // Taken before the move, since the API owns the recorder afterwards; the reference is valid as
    // long as api lives.
    EventRecorder& seen = *recorder;
    api.addService(std::move(recorder));
    api.revenue("payment", 349, Json{{"amount", 60}, {"type", "mobile_play"}});
    api.revenue("payment", 99, Json{{"cents", 1}}, true);  // the caller's cents win
    // The last argument says whether the revenue counts as a purchase. It defaults to true, so the
    // two payments count and this refund does not, which leaves purchases at 2 after three calls.
    api.revenue("refund", 10, nullptr, false);
    // An assertion that stops the test, because the next check indexes the list. The four are the
    // payment, its NAPU, the second payment and the refund.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], "conversion/NAPU");
    EXPECT_EQ(seen.m_data, (std::vector<Json>{Json{{"cents", 349}, {"amount", 60}, {"type", "mobile_play"}}, nullptr,
                                              Json{{"cents", 1}}, Json{{"cents", 10}}}));
    EXPECT_EQ(lib::LocalData("AnalyticsAPI").data["purchases"], 2);
}

TEST_F(AnalyticsAPITest, BaseMappingOfEachReport) {
    std::vector<std::string> events;
    AnalyticsAPI api;
    // The tags make the order visible: a report reaches back-end 1 and then 2 before the next
    // report is sent.
    api.addService(std::make_unique<EventRecorder>(events, "1:"));
    api.addService(std::make_unique<EventRecorder>(events, "2:"));
    api.page("shop");
    api.click("play");
    api.time("load", 1500);
    api.error("oops", false);
    // The fatal flag is carried by the category, error_fatal instead of error; the data stays
    // null.
    api.error("crash", true);
    api.event("level", "start_3", Json{{"x", 1}});
    api.setAppVersion("1.5");  // the base back-end ignores these
    api.setUserId("32-m1");
    api.stop();
    EXPECT_EQ(events, (std::vector<std::string>{"1:page/shop", "2:page/shop", "1:click/play", "2:click/play",
                                                R"(1:time/load {"time":1500})", R"(2:time/load {"time":1500})",
                                                "1:error/oops", "2:error/oops", "1:error_fatal/crash",
                                                "2:error_fatal/crash", R"(1:level/start_3 {"x":1})",
                                                R"(2:level/start_3 {"x":1})", "1:stop", "2:stop"}));
}

TEST_F(AnalyticsAPITest, BaseBackEndOnlyWarnsAboutEvents) {
    AnalyticsAPI api;
    api.addService(std::make_unique<AnalyticsService>());
    api.page("shop");
    EXPECT_TRUE(loggedHas("[warn ][AnalyticsService] trackEvent is abstract page shop null")) << logged();
}

TEST_F(AnalyticsAPITest, DisposeGoesOnPastABackEndThatThrows) {
    std::vector<std::string> events;
    AnalyticsAPI api;
    // The flag has to be set before the recorder is moved into the API. It throws only after
    // recording its dispose, so the list shows that it was reached and that the loop went on to
    // the second back-end.
    auto broken = std::make_unique<EventRecorder>(events, "1:");
    broken->m_throwOnDispose = true;
    api.addService(std::move(broken));
    api.addService(std::make_unique<EventRecorder>(events, "2:"));
    api.dispose();
    EXPECT_EQ(events, (std::vector<std::string>{"1:dispose", "2:dispose"}));
    EXPECT_TRUE(loggedHas("dispose: couldn't dispose service"));
}

}
