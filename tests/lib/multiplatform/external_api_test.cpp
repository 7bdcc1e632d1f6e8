/*
 * Exercises the hub that holds one member per platform facility, first as it stands when nothing
 * is wired, then with members swapped in by assignment. The default members answer with fixed
 * values or promises that are settled at once, so these tests need no event loop. Banners, rating
 * and configuration start out null and have to be checked before use. Disposal goes through the
 * members in a fixed order, while replacing a member relies on its destructor to release
 * listeners.
 */
#include "lib/multiplatform/external_api.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"

namespace {

using lib::ExternalAPI;
using lib::Json;

class ExternalAPITest : public testing_support::MultiplatformTest {};

// Members that write their name into one shared list when disposed.
template <class Base>
struct Recording : Base {
    // The first two arguments are for the recorder and the rest go to Base, which lets the same
    // wrapper serve members built from nothing and the device, which needs the stage.
    template <class... A>
    Recording(std::vector<std::string>& log, std::string name, A&&... args)
        : Base(std::forward<A>(args)...), m_log(log), m_name(std::move(name)) {}
    void dispose() override {
        // Written before the base does its own disposal, so the list shows the order in which the
        // hub called its members.
        m_log.push_back(m_name);
        Base::dispose();
    }
    // A reference, so the list has to outlive the member; the test declares its list before the
    // hub for that reason.
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(ExternalAPITest, UnwiredHubAnswersAsAMachineWithoutFacilities) {
    ExternalAPI hub(m_stage);
    EXPECT_FALSE(hub.network->isConnected());
    EXPECT_FALSE(hub.network->isConnectedWifi());
    EXPECT_EQ(hub.device->deviceId(), std::nullopt);
    EXPECT_EQ(hub.device->type(), std::nullopt);
    EXPECT_FALSE(hub.device->isTactile());
    EXPECT_FALSE(hub.device->isApp());
    EXPECT_FALSE(hub.device->canExit());
    EXPECT_EQ(hub.device->qualityLevel(), 2u);
    EXPECT_EQ(hub.facebook->graphPrefix, std::optional<std::string>(""));
    EXPECT_FALSE(hub.facebook->isSessionValid());
    // These three are null by default, unlike the members above, which can be called straight
    // away.
    EXPECT_EQ(hub.banners, nullptr);
    EXPECT_EQ(hub.rating, nullptr);
    EXPECT_EQ(hub.config, nullptr);
    EXPECT_FALSE(hub.offerwall->isAvailable());
    EXPECT_FALSE(hub.achievements->enabled());
    EXPECT_EQ(hub.achievements->type(), std::nullopt);

    Json configured = Json::array({Json{{"id", "mplay_0.99usd"}, {"price", "0.99 $"}, {"quantity", 10}},
                                   Json{{"id", "mplay_4.99usd"}, {"price", "4.99 $"}, {"quantity", 60}, {"bonus", 5}}});
    // Takes the raw JSON price list; getItems() then hands it back as PaymentItem objects in the
    // same order, through a promise that is already fulfilled.
    hub.payment->setItems(configured);
    lib::Promise items = hub.payment->getItems();
    ASSERT_TRUE(items.isFulfilled());
    lib::ValueList list = items.result().toList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(*list[0].as<lib::PaymentItem>()->id, "mplay_0.99usd");
    EXPECT_EQ(*list[1].as<lib::PaymentItem>()->price, "4.99 $");
    EXPECT_EQ(list[1].as<lib::PaymentItem>()->quantity, 60u);
    EXPECT_EQ(list[1].as<lib::PaymentItem>()->bonus, 5u);
    EXPECT_EQ(list[0].as<lib::PaymentItem>()->bonus, 0u);  // absent: the default

    hub.config = std::make_unique<lib::ConfigAPI>();
    lib::Promise load = hub.config->load();
    // The base configuration can't load anything: it rejects immediately with "abstract" and logs
    // an error, so a hub needs a real variant before load() is of use.
    ASSERT_TRUE(load.isRejected());
    EXPECT_EQ(load.result(), lib::Value("abstract"));
    EXPECT_TRUE(loggedHas("[ERROR][ConfigAPI] load: ABSTRACT"));
}

TEST_F(ExternalAPITest, DisposeRunsInItsOrderAndSkipsAbsentMembers) {
    std::vector<std::string> order;
    ExternalAPI hub(m_stage);
    hub.payment = std::make_unique<Recording<lib::PaymentAPI>>(order, "payment");
    hub.facebook = std::make_unique<Recording<lib::FacebookAPI>>(order, "facebook");
    hub.network = std::make_unique<Recording<lib::NetworkAPI>>(order, "network");
    hub.push = std::make_unique<Recording<lib::PushAPI>>(order, "push");
    // The wrapper passes m_stage on to DeviceAPI's constructor.
    hub.device = std::make_unique<Recording<lib::DeviceAPI>>(order, "device", m_stage);
    hub.analytics = std::make_unique<Recording<lib::AnalyticsAPI>>(order, "analytics");
    hub.ads = std::make_unique<Recording<lib::AdsAPI>>(order, "ads");
    hub.offerwall = std::make_unique<Recording<lib::OfferWallAPI>>(order, "offerwall");
    hub.videos = std::make_unique<Recording<lib::VideosAPI>>(order, "videos");
    hub.achievements = std::make_unique<Recording<lib::AchievementsAPI>>(order, "achievements");
    hub.twitter = std::make_unique<Recording<lib::TwitterAPI>>(order, "twitter");
    EXPECT_TRUE(order.empty());  // a replaced member is dropped without dispose

    hub.dispose();
    // Banners, rating and configuration are still null here, so they are passed over and the
    // others keep their order.
    EXPECT_EQ(order, (std::vector<std::string>{"payment", "facebook", "network", "push", "device", "analytics", "ads",
                                               "offerwall", "videos", "achievements", "twitter"}));

    // The hub still holds its members after dispose(), so the second call below reaches them all
    // again and the list has to start empty.
    order.clear();
    hub.banners = std::make_unique<Recording<lib::BannersAPI>>(order, "banners");
    hub.rating = std::make_unique<Recording<lib::RatingAPI>>(order, "rating");
    hub.config = std::make_unique<Recording<lib::ConfigAPI>>(order, "config");
    hub.dispose();
    // The three new members were assigned last, yet banners lands between ads and offerwall: the
    // order belongs to the hub, not to the sequence of assignments.
    EXPECT_EQ(order, (std::vector<std::string>{"payment", "facebook", "network", "push", "device", "analytics", "ads",
                                               "banners", "offerwall", "videos", "achievements", "twitter", "rating",
                                               "config"}));
}

TEST_F(ExternalAPITest, ReplacedDeviceStopsListeningToTheStage) {
    ExternalAPI hub(m_stage);
    // This listener comes from the device the hub created for itself.
    EXPECT_EQ(m_stage.signalDeactivate.numListeners(), 1u);
    // The new device is constructed before the old one is destroyed, so for a moment both listen
    // to the stage; the count returns to 1 once the assignment has let the old one go.
    hub.device = std::make_unique<lib::DeviceAPI>(m_stage, "playstore");
    EXPECT_EQ(m_stage.signalDeactivate.numListeners(), 1u);  // the old one let go
    int deactivations = 0;
    hub.device->signalDeactivated.add([&] { ++deactivations; });
    // Goes through the replacement exactly once, which shows that it is attached in its own right.
    m_stage.signalDeactivate.dispatch();
    EXPECT_EQ(deactivations, 1);
}

// Operations without a meaningful default on a platform lacking the facility.
TEST_F(ExternalAPITest, AbstractOperationsLogAndReject) {
    ExternalAPI hub(m_stage);
    hub.config = std::make_unique<lib::ConfigAPI>();
    struct Case {
        const char* name;
        // Held as a function so that the operation runs inside the loop, under its own trace name,
        // and not while the table is being built.
        std::function<lib::Promise()> call;
        // The log line names the class and the operation, followed by the arguments separated by
        // spaces where they are logged, as in "32 m1 mplay_0.99usd".
        const char* line;
    };
    const Case cases[] = {
        {"config.load", [&] { return hub.config->load(); }, "[ERROR][ConfigAPI] load: ABSTRACT"},
        {"payment.purchase", [&] { return hub.payment->purchase("32", "m1", "mplay_0.99usd"); },
         "[ERROR][PaymentAPI] purchase: ABSTRACT 32 m1 mplay_0.99usd"},
        {"push.register", [&] { return hub.push->registerPush([](const Json&) {}); },
         "[ERROR][PushAPI] register: ABSTRACT"},
        {"facebook.login", [&] { return hub.facebook->login(true); }, "[ERROR][FacebookAPI] login: ABSTRACT true"},
        {"facebook.request", [&] { return hub.facebook->request("hi", "ask_lives", "1,2"); },
         "[ERROR][FacebookAPI] request: ABSTRACT hi ask_lives 1,2"},
        {"facebook.share", [&] { return hub.facebook->share("t", "m", "u", "p"); },
         "[ERROR][FacebookAPI] share: ABSTRACT t m u p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib::Promise p = c.call();
        // The rejection is already there when the call returns, so a caller attaches its handler
        // to a settled promise.
        ASSERT_TRUE(p.isRejected());
        EXPECT_EQ(p.result(), lib::Value("abstract"));
        EXPECT_TRUE(loggedHas(c.line)) << logged();
    }
}

TEST_F(ExternalAPITest, BaseDefaultsResolveAtOnce) {
    ExternalAPI hub(m_stage);
    // Unlike the abstract operations, this one succeeds by default, even though isExternal() says
    // that no external payment is in use.
    lib::Promise external = hub.payment->openExternal("32", "m1", 100);
    ASSERT_TRUE(external.isFulfilled());
    EXPECT_EQ(external.result(), lib::Value(true));
    EXPECT_FALSE(hub.payment->isExternal());
    lib::Promise noItems = hub.payment->getItems();  // before setItems: no list
    ASSERT_TRUE(noItems.isFulfilled());
    // The result is undefined rather than an empty list, so a caller has to tell the two apart
    // before converting it.
    EXPECT_TRUE(noItems.result().isUndefined());
    // The base social client never holds a token: graph calls fail before any request.
    lib::Promise graph = hub.facebook->graph("/me");
    ASSERT_TRUE(graph.isRejected());
    EXPECT_EQ(graph.result(), lib::Value("session_expired"));
}

}
