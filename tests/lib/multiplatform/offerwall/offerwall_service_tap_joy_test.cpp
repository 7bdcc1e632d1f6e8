/*
 * Runs the Tap Joy offerwall service on a fake SDK and checks the premium notices that come out of
 * the OfferWallAPI owning it. An SDK event passes through the connection and the service, whose
 * signal the API forwards. The connection must succeed first: before that, opening fails and
 * events are ignored.
 */
#include "lib/multiplatform/offerwall/services/offerwall_service_tap_joy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/offerwall/offerwall_api.hpp"
#include "lib/multiplatform/videos/services/tap_joy.hpp"
#include "platform/vendor/tap_joy_sdk_fake.hpp"

namespace {

using lib::OfferWallServiceTapJoy;
using Notices = std::vector<std::uint32_t>;

class OfferWallTapJoyTest : public testing_support::MultiplatformTest {
protected:
    void SetUp() override {
        MultiplatformTest::SetUp();
        auto service = std::make_unique<OfferWallServiceTapJoy>(
            std::make_shared<lib::TapJoy>(&m_sdk, "app-id", "secret", lib::Json{{"enable_logging", true}}));
        // Kept as a plain pointer because the move hands the service to m_api; it is valid while
        // m_api lives.
        m_service = service.get();
        m_api.addService(std::move(service));
        m_api.signalPremiumReceived.add([this](std::uint32_t q) { m_notices.push_back(q); });
    }
    // Declared before m_api, so it is destroyed after the service that works on its address.
    platform::TapJoySdkFake m_sdk;
    lib::OfferWallAPI m_api;
    OfferWallServiceTapJoy* m_service = nullptr;
    Notices m_notices;
};

TEST_F(OfferWallTapJoyTest, OpensOnlyOnceConnected) {
    EXPECT_EQ(m_service->title(), "Tap Joy");
    EXPECT_TRUE(m_api.isAvailable());  // registration alone decides
    EXPECT_FALSE(m_service->open("32-m1"));
    m_api.open("32", "m1");
    EXPECT_TRUE(loggedHas("[ERROR][OfferWallServiceTapJoy] open: failed not connected"));
    EXPECT_EQ(m_sdk.offerwallsShown, 0);

    m_sdk.succeedConnection();
    m_api.open("32", "m1");
    EXPECT_EQ(m_sdk.userIds, std::vector<std::string>{"32-m1"});
    EXPECT_EQ(m_sdk.offerwallsShown, 1);
    m_sdk.showOffersFails = true;
    EXPECT_FALSE(m_service->open("32-m1"));
}

TEST_F(OfferWallTapJoyTest, EarnedPointsBecomeNotices) {
    struct Case {
        const char* value;
        std::uint32_t quantity;
    };
    // The points come as text: 12.7 is cut to 12, a leading space or plus sign is accepted, and
    // 99999999999 is capped at the largest 32-bit value. Empty, unreadable, zero and negative
    // texts still give a notice, of 1.
    const Case cases[] = {
        {"25", 25}, {"12.7", 12}, {"", 1},
        {"abc", 1}, {"0", 1},     {" 7", 7},
        {"+3", 3},  {"-5", 1},    {"99999999999", 4294967295u},
    };
    m_sdk.succeedConnection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m_notices.clear();
        m_sdk.event({"TJ_EARNED_TAP_POINTS", c.value, -1});
        EXPECT_EQ(m_notices, Notices{c.quantity});
    }
}

TEST_F(OfferWallTapJoyTest, ClosedOfferwallOrFullScreenAdGivesANoticeOfOne) {
    struct Case {
        int viewType;
        Notices notices;
    };
    // Closing view types 0 and 1 gives exactly one notice of 1; types 2 and 3 give none.
    const Case cases[] = {{0, {1}}, {1, {1}}, {3, {}}, {2, {}}};
    m_sdk.succeedConnection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewType);
        m_notices.clear();
        m_sdk.event({"TJ_VIEW_CLOSED", "", c.viewType});
        EXPECT_EQ(m_notices, c.notices);
    }
    m_sdk.event({"TJ_SHOW_OFFERWALL_FAILED", "no offers", -1});
    EXPECT_TRUE(loggedHas("onShowOfferwallFailed: no offers"));
}

TEST_F(OfferWallTapJoyTest, EventsBeforeTheConnectionAreNotHeard) {
    m_sdk.event({"TJ_EARNED_TAP_POINTS", "5", -1});
    EXPECT_TRUE(m_notices.empty());
}

TEST(TapJoyConnection, NoKeysNoConnection) {
    platform::TapJoySdkFake sdk;
    struct Case {
        const char* appId;
        const char* secret;
    };
    // Either key missing is enough: no listener is attached and no connection is requested.
    for (const Case& c : {Case{"", "secret"}, Case{"app", ""}}) {
        lib::TapJoy tapJoy(&sdk, c.appId, c.secret);
        EXPECT_EQ(sdk.listeners(), 0u);
    }
    EXPECT_TRUE(sdk.connections.empty());
    lib::TapJoy noLibrary(nullptr, "app", "secret");
    EXPECT_EQ(noLibrary.instance(), nullptr);
}

}
