// Rewarded videos over the Tapjoy connection, driven through VideosAPI as the continue offer
// drives them, on a scripted network library.
#include "lib/multiplatform/videos/services/videos_service_tap_joy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/offerwall/offerwall_api.hpp"
#include "lib/multiplatform/offerwall/services/offerwall_service_tap_joy.hpp"
#include "lib/multiplatform/videos/early_close_cases.hpp"
#include "lib/multiplatform/videos/services/tap_joy.hpp"
#include "lib/multiplatform/videos/videos_api.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/vendor/tap_joy_sdk_fake.hpp"

namespace {

using lib::Json;
using lib::Promise;
using lib::TapJoy;
using lib::Value;
using lib::VideosAPI;
using lib::VideosServiceTapJoy;
using Answer = platform::TapJoyPlacementFake::Answer;

// Joins one connection, one video service and one VideosAPI over the library fake. The connection
// is left unanswered, so each test decides when it succeeds or fails.
class VideosTapJoyTest : public testing_support::MultiplatformTest {
protected:
    void SetUp() override {
        MultiplatformTest::SetUp();
        // Creating the object already asks the library to connect, so the first test finds one
        // recorded connection without doing anything. It comes before the service, which shares
        // its ownership.
        m_tapJoy = std::make_shared<TapJoy>(&m_sdk, "app-id", "SECRETKEY20CHARSXXXX", Json{{"enable_logging", true}});
        m_api = std::make_unique<VideosAPI>();
        m_api->addService(std::make_unique<VideosServiceTapJoy>(m_tapJoy, "video"));
        m_api->signalVideoCompleted.add([this] { ++m_completed; });
    }
    Value search() {
        Promise p = m_api->getVideos("32", "m1");
        m_loop.drain();
        EXPECT_FALSE(p.isPending());
        return p.result();
    }
    // Sends a library event by its type and drains the loop, so promise callbacks have run by the
    // time the caller checks.
    void event(const char* type) {
        m_sdk.event({type, "", -1});
        m_loop.drain();
    }

    // Declared first and therefore destroyed last: the connection and the services below work on
    // this library and must be gone before it is.
    platform::TapJoySdkFake m_sdk;
    std::shared_ptr<TapJoy> m_tapJoy;
    std::unique_ptr<VideosAPI> m_api;
    // Raised by the listener that SetUp adds. A test that replaces m_api has to add that listener
    // again if it still wants to count.
    int m_completed = 0;
};

TEST_F(VideosTapJoyTest, NothingIsFoundBeforeTheConnectionSucceeds) {
    ASSERT_EQ(m_sdk.connections.size(), 1u);
    EXPECT_EQ(m_sdk.connections[0].appId, "app-id");
    EXPECT_EQ(m_sdk.connections[0].secretKey, "SECRETKEY20CHARSXXXX");
    EXPECT_EQ(m_sdk.connections[0].flags, (Json{{"enable_logging", true}}));
    EXPECT_EQ(m_sdk.signalEvent.numListeners(), 0u);  // nobody listens before the connection
    EXPECT_EQ(search(), Value(false));
    m_sdk.failConnection();
    EXPECT_TRUE(loggedHas("connectFailed"));
    EXPECT_EQ(search(), Value(false));
    // Neither search, before the answer or after the failure, may ask the library for a placement.
    EXPECT_TRUE(m_sdk.placements.empty());
    EXPECT_FALSE(loggedHas("SECRETKEY20CHARSXXXX"));

    // A success after a failure is still accepted, and at that point the video service's one
    // listener is attached.
    m_sdk.succeedConnection();
    EXPECT_EQ(m_sdk.signalEvent.numListeners(), 1u);
}

TEST_F(VideosTapJoyTest, AVideoWatchedToTheEndIsCompletedOnce) {
    m_sdk.succeedConnection();
    // Scripts one answer for the next placement. A default Answer means that content was found.
    m_sdk.placementAnswers = {Answer{}};
    EXPECT_EQ(search(), Value(true));
    // Holding the pointer keeps the placement readable after the service has let go of it.
    auto placement = m_sdk.lastPlacement();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->name(), "video");
    EXPECT_TRUE(placement->preloaded);
    EXPECT_EQ(m_sdk.userIds, std::vector<std::string>{"32-m1"});
    EXPECT_EQ(search(), Value(true));  // held: no second placement
    EXPECT_EQ(m_sdk.placements.size(), 1u);

    m_api->showVideo();
    EXPECT_EQ(placement->shows, 1);
    // The acknowledgement is expected before any video event arrives, so it does not depend on the
    // video being watched to the end.
    placement->signalActionRequest.dispatch("req-1");  // acknowledged at once
    EXPECT_EQ(placement->completedRequests, std::vector<std::string>{"req-1"});
    event("TJ_VIDEO_START");
    event("TJ_VIDEO_COMPLETE");
    event("TJ_VIDEO_CLOSED");  // after a completion: nothing more
    EXPECT_EQ(m_completed, 1);
    EXPECT_FALSE(m_api->isAvailable());
    EXPECT_EQ(lib::LocalData("videos").data["lastCompletion"], lib::TimeUtils::now());
    // The completion released the placement, so a repeated event finds no video and is logged
    // without a second credit.
    event("TJ_VIDEO_COMPLETE");  // no placement any more
    EXPECT_TRUE(loggedHas("onVideoComplete: no video"));
    EXPECT_EQ(m_completed, 1);
}

TEST_F(VideosTapJoyTest, EarlyCloseCreditTable) {
    m_sdk.succeedConnection();
    for (const auto& c : testing_support::kEarlyCloseCases) {
        SCOPED_TRACE(c.name);
        m_completed = 0;
        // Without this step a search at the very time of the stored completion would be refused,
        // and the ASSERT below would stop the table.
        m_loop.clock.advance(1);  // past a completion the case before stored
        m_sdk.placementAnswers = {Answer{}};
        ASSERT_EQ(search(), Value(true));
        m_api->allowCreditOnClose = c.allow;
        m_api->showVideo();
        m_loop.clock.advance(c.watchedMs);
        event("TJ_VIDEO_CLOSED");  // closed early: only the close comes
        EXPECT_EQ(m_completed, c.credited ? 1 : 0);
        // Without credit the provider stays held and the next search answers at once.
        std::size_t placements = m_sdk.placements.size();
        // An uncredited close leaves the provider held, so the same placement count after another
        // search proves that nothing new was requested.
        if (!c.credited) {
            EXPECT_EQ(search(), Value(true));
            EXPECT_EQ(m_sdk.placements.size(), placements);
            // Replacing the API drops the held provider, so the next case has to search and use
            // its own scripted answer. The new service shares m_tapJoy, which is already
            // connected, so no second connection is needed.
            m_api = std::make_unique<VideosAPI>();  // a fresh member for the next case
            m_api->addService(std::make_unique<VideosServiceTapJoy>(m_tapJoy, "video"));
            m_api->signalVideoCompleted.add([this] { ++m_completed; });
        }
    }
}

TEST_F(VideosTapJoyTest, PlacementsThatFindNothingOrFail) {
    m_sdk.succeedConnection();
    // An empty answer leaves the placement's request unanswered. Here it is paired with
    // placementsFail, where no placement comes into being and the search must still end with
    // false.
    struct Case {
        const char* name;
        std::optional<Answer> answer;
        bool placementsFail;
    };
    const Case cases[] = {
        {"no content", Answer{true, false, ""}, false},
        {"request failed", Answer{false, false, "no fill"}, false},
        {"placement cannot be made", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sdk.placementAnswers = {c.answer};
        m_sdk.placementsFail = c.placementsFail;
        EXPECT_EQ(search(), Value(false));
    }
    m_api->showVideo();  // nothing held: nothing happens
    m_loop.drain();
    EXPECT_EQ(m_completed, 0);

    // Content gone by the time it is shown: "notReady", and the provider stays held.
    m_sdk.placementsFail = false;
    m_sdk.placementAnswers = {Answer{}};
    ASSERT_EQ(search(), Value(true));
    // The search succeeded, but the content disappears before the show. The failure has to be
    // noticed at showVideo, since the held provider is not searched again.
    m_sdk.lastPlacement()->contentAvailable = false;
    m_api->showVideo();
    m_loop.drain();
    EXPECT_TRUE(loggedHas("errorVideo: notReady"));
    EXPECT_TRUE(m_api->isAvailable());
}

TEST_F(VideosTapJoyTest, AReplacedSearchAnswersTheEarlierCallerFalse) {
    m_sdk.succeedConnection();
    // Each new placement takes the next entry, so the first search stays open and the second finds
    // content.
    m_sdk.placementAnswers = {std::nullopt, Answer{}};  // the first placement never answers
    Promise first = m_api->getVideos("32", "m1");
    m_loop.drain();
    // A weak pointer observes the placement without keeping it alive, so it can show below that
    // the replaced search released it.
    std::weak_ptr<platform::TapJoyPlacementFake> firstPlacement = m_sdk.placements[0];
    Promise second = m_api->getVideos("32", "m1");
    m_loop.drain();
    EXPECT_EQ(first.result(), Value(false));
    EXPECT_EQ(second.result(), Value(true));
    EXPECT_TRUE(firstPlacement.expired());  // dropped, with its listeners
}

TEST_F(VideosTapJoyTest, ReplacedMembersLeaveNoListenerInTheLibrary) {
    auto offerwall = std::make_unique<lib::OfferWallAPI>();
    offerwall->addService(std::make_unique<lib::OfferWallServiceTapJoy>(m_tapJoy));
    m_sdk.succeedConnection();
    // Gives up the fixture's share. From here the connection lives exactly as long as a service
    // holds it, which the counts below follow: 2 with both services, 1 without the videos, 0
    // without the offer wall.
    m_tapJoy.reset();  // the services hold the connection now
    EXPECT_EQ(m_sdk.signalEvent.numListeners(), 2u);

    m_sdk.placementAnswers = {std::nullopt};
    Promise pending = m_api->getVideos("32", "m1");
    m_loop.drain();
    // Destroying the API during a search must still settle the caller's promise, which is checked
    // as false after the drain.
    m_api = std::make_unique<VideosAPI>();  // the hub's videos member replaced mid-search
    m_loop.drain();
    EXPECT_EQ(pending.result(), Value(false));
    EXPECT_EQ(m_sdk.signalEvent.numListeners(), 1u);
    offerwall = std::make_unique<lib::OfferWallAPI>();
    EXPECT_EQ(m_sdk.listeners(), 0u);  // the connection went with its last service
    // Both events now arrive with no listener left. They would reach destroyed objects if a
    // service had stayed attached.
    event("TJ_VIDEO_COMPLETE");
    m_sdk.event({"TJ_EARNED_TAP_POINTS", "5", -1});
}

}
