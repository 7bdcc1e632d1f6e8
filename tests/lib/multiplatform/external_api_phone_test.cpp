// The hub as the phone start-up makes it: its members in their order, the keys reaching the
// store, social network, push and configuration, and a login, a purchase and an ad through it;
// and the same members replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/ads/services/ads_service_ad_mob.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_facebook.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_flurry.hpp"
#include "lib/multiplatform/analytics/services/analytics_service_google_mobile.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/multiplatform/device/device_api_android.hpp"
#include "lib/multiplatform/facebook/facebook_api_android.hpp"
#include "lib/multiplatform/network/network_api_android.hpp"
#include "lib/multiplatform/payment/payment.hpp"
#include "lib/multiplatform/payment/payment_api_play_store.hpp"
#include "lib/multiplatform/phone_hub_fixture.hpp"
#include "lib/multiplatform/push/push_api_android.hpp"

namespace {

using lib::Json;
using lib::Promise;
using lib::Value;

// Builds the hub on the fixture's fake phone libraries, HTTP client and event loop, so the tests
// can play the library or the server and then look at what was recorded.
class ExternalAPIPhoneTest : public testing_support::PhoneHubTest {
protected:
    // Each value is distinct, so when one turns up in a fake library or a request URL it is plain
    // which key it came from.
    static lib::PhoneKeys keys() {
        return lib::PhoneKeys::read(Json{{"webServiceUrl", "https://web.example"},
                                         {"googlePlayKey", "MIIB-LICENSE"},
                                         {"facebookAppId", "app1"},
                                         {"pushSenderId", "sender-9"},
                                         {"configUrl", "https://conf.example/config/"}});
    }
    // Adds up the listeners on four store signals and three push signals. Zero means that neither
    // the payment nor the push member is still attached to its library.
    std::size_t libraryListeners() const {
        return m_store.signalProductDetailsReceived.numListeners() + m_store.signalProductDetailsFailed.numListeners() +
               m_store.signalPurchaseSucceeded.numListeners() + m_store.signalPurchaseFailed.numListeners() +
               m_push.signalTokenReceived.numListeners() + m_push.signalRefused.numListeners() +
               m_push.signalNotificationOpened.numListeners();
    }
};

// Tells whether the object behind a pointer is a T. The caller names T and P is deduced, and &*p
// turns a smart pointer into a raw one for the cast. The pointer must not be null, since it is
// dereferenced first.
template <class T, class P>
bool is(const P& p) {
    return dynamic_cast<const T*>(&*p) != nullptr;
}

TEST_F(ExternalAPIPhoneTest, EveryMemberIsThePhonesInItsOrderAndTheKeysReachEach) {
    // The marketing keys hold just the web service address, yet all four analytics services below
    // are created: a service without its id still takes its place in the list.
    auto hub = makeHub(keys(), lib::MarketingKeys::read(Json{{"webServiceUrl", "https://web.example"}}));
    EXPECT_TRUE(is<lib::DeviceAPIAndroid>(hub->device));
    EXPECT_EQ(hub->device->type(), "playstore");
    EXPECT_TRUE(is<lib::PaymentAPIPlayStore>(hub->payment));
    EXPECT_TRUE(is<lib::FacebookAPIAndroid>(hub->facebook));
    EXPECT_TRUE(is<lib::NetworkAPIAndroid>(hub->network));
    EXPECT_TRUE(is<lib::PushAPIAndroid>(hub->push));
    EXPECT_TRUE(is<lib::ConfigAPIApp>(hub->config));
    EXPECT_FALSE(hub->banners);
    EXPECT_FALSE(hub->rating);
    const auto& analytics = hub->analytics->services();
    // An assertion rather than an expectation, because the lines below index up to 3.
    ASSERT_EQ(analytics.size(), 4u);
    EXPECT_TRUE(is<lib::AnalyticsServiceOrvanta>(analytics[0]));
    EXPECT_TRUE(is<lib::AnalyticsServiceGoogleMobile>(analytics[1]));
    EXPECT_TRUE(is<lib::AnalyticsServiceFlurry>(analytics[2]));
    EXPECT_TRUE(is<lib::AnalyticsServiceFacebook>(analytics[3]));

    // The store has been initialised exactly once, with the licence key, by the time the hub is
    // handed back.
    EXPECT_EQ(m_store.initKeys, std::vector<std::string>{"MIIB-LICENSE"});
    EXPECT_EQ(m_sdk.appId, "app1");
    EXPECT_TRUE(hub->network->isConnected());
    hub->push->registerPush(nullptr).silent();
    EXPECT_EQ(m_push.registrations, std::vector<std::string>{"sender-9"});

    // The device came first (the tracker asks with its id) and the social network before its
    // analytics back-end (the install reaches the phone's SDK).
    hub->analytics->visit();
    // The visit's request is looked for after the loop has run its queued work.
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_NE(m_http.calls[0].request.url.find("&id=device-1&"), std::string::npos);
    EXPECT_EQ(m_sdk.installs, std::vector<std::string>{"app1"});

    // The configuration asks its server, online through the phone's network member.
    m_http.calls.clear();
    // The recorded calls were cleared just before, so index 0 below is the configuration's own
    // first request.
    hub->config->load().silent();
    m_loop.drain();
    ASSERT_FALSE(m_http.calls.empty());
    // Searching backwards from position 0 makes this a starts-with check: the file name is joined
    // to configUrl, and whatever follows it in the URL is left open.
    EXPECT_EQ(m_http.calls[0].request.url.rfind("https://conf.example/config/versions_light.json", 0), 0u);
    // The licence key goes to the store and must not show up in the log.
    EXPECT_FALSE(loggedHas("MIIB-LICENSE"));
}

TEST_F(ExternalAPIPhoneTest, ALoginAPurchaseAndAnAdGoThroughThePhonesLibraries) {
    auto hub =
        makeHub(keys(), lib::MarketingKeys::read(Json{{"adMobPublisherId", "pub"}, {"adMobInterstitialId", "unit"}}));
    // The login takes two rounds: the first drain brings it to one HTTP request, and the promise
    // is fulfilled after that request is answered and the loop drained again.
    Promise login = hub->facebook->login(false);
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 1u);
    m_http.replyOk(0, R"({"id":"1001","name":"Zelmo"})");
    m_loop.drain();
    ASSERT_TRUE(login.isFulfilled()) << login.result().toString();
    EXPECT_FALSE(m_sdk.steps.empty());

    m_http.calls.clear();
    // The account is set before the purchase starts, with the same server and member ids that
    // purchase() is given.
    hub->payment->setAccount("32", "1001", "SID");
    Promise bought = hub->payment->purchase("32", "1001", "mplay_0.99usd");
    // Plays the store's success. The hub then contacts the web service without waiting for the
    // loop, but the promise is fulfilled only after the server's reply, whose amount of 10 ends up
    // in the payment.
    m_store.completePurchase();
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_EQ(m_http.calls[0].request.url.rfind("https://web.example/en/payment2/", 0), 0u);
    m_http.replyOk(0, R"({"memberId":"1001","serverId":"32","amount":10,"eurosNET":0.5})");
    m_loop.drain();
    ASSERT_TRUE(bought.isFulfilled()) << bought.result().toString();
    auto payment = bought.result().as<lib::Payment>();
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->amount, 10);

    // One frequency rule and one interstitial entry leave AdMob as the single choice, so show()
    // has a predictable result.
    hub->ads->init(Json{{"frequency", Json::array({Json{{"days", 0}, {"minTime", 1000}}})},
                        {"interstitial", Json::array({Json{{"className", "AdMob"}, {"rate", 1}}})}});
    EXPECT_TRUE(hub->ads->show());
    EXPECT_EQ(m_adMob.inits, std::vector<std::string>{"pub"});
    EXPECT_EQ(m_adMob.loads, std::vector<std::string>{"unit+show"});
}

TEST_F(ExternalAPIPhoneTest, ReplacedMembersLeaveNothingInTheLibraries) {
    auto hub = makeHub(lib::PhoneKeys::read(Json{{"googlePlayKey", "K"}, {"pushSenderId", "s"}}));
    // One listener on each of the four store signals and the three push signals.
    EXPECT_EQ(libraryListeners(), 4u + 3u);
    hub->payment->getItems().silent();  // its timer goes with it
    // Assigning a new member destroys the old one without dispose() being called, so the
    // destructor has to detach it from the store. The count doesn't cover the social network
    // replaced below.
    hub->payment = std::make_unique<lib::PaymentAPI>();
    hub->push = std::make_unique<lib::PushAPI>();
    hub->facebook = std::make_unique<lib::FacebookAPI>();
    EXPECT_EQ(libraryListeners(), 0u);
    // The libraries answer late, after their members are gone. A listener or timer left behind
    // would run into a destroyed object here; instead nothing happens and no request is sent.
    m_store.answerDetails();
    m_store.completePurchase();
    m_push.giveToken("t");
    m_loop.advance(20000);
    EXPECT_TRUE(m_http.calls.empty());
}

TEST_F(ExternalAPIPhoneTest, WithoutKeysNothingTalksToTheLibraries) {
    auto hub = makeHub(lib::PhoneKeys{});
    // Without a licence key the answer is there at once, before the loop has run, and the store is
    // never asked for its products.
    EXPECT_EQ(hub->payment->getItems().result(), Value("payment.noStore"));
    hub->push->registerPush(nullptr).silent();
    hub->config->load().silent();
    m_loop.drain();
    EXPECT_TRUE(m_store.initKeys.empty());
    EXPECT_TRUE(m_store.detailsAsked.empty());
    EXPECT_TRUE(m_push.registrations.empty());
    // A payment member without its key doesn't even listen for purchases.
    EXPECT_EQ(m_store.signalPurchaseSucceeded.numListeners(), 0u);
    EXPECT_TRUE(m_http.calls.empty());  // no configuration server: the stored and packaged copies
}

}
