// The hub wired as a phone start-up wires the payment, social-network, network and push
// members (steps 3 to 7 of the start-up), on scripted libraries; and the same members replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/device/device_api_android.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/facebook/facebook_api_android.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/network/network_api_android.hpp"
#include "lib/multiplatform/payment/payment_api_play_store.hpp"
#include "lib/multiplatform/phone_keys.hpp"
#include "lib/multiplatform/push/push_api_android.hpp"
#include "platform/vendor/mobile_device_fake.hpp"
#include "platform/vendor/network_info_fake.hpp"
#include "platform/vendor/push_messaging_fake.hpp"
#include "platform/vendor/social_sdk_fake.hpp"
#include "platform/vendor/store_billing_fake.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::Json;
using lib::Value;

class ExternalAPIPhoneTest : public testing_support::MultiplatformTest {
protected:
    void wire(lib::ExternalAPI& hub, const lib::PhoneKeys& keys) {
        hub.device = std::make_unique<lib::DeviceAPIAndroid>(m_stage, &m_device, "playstore");
        lib::PaymentAPIMobile::Options payments;
        payments.serviceUrl = keys.webServiceUrl;
        hub.payment = std::make_unique<lib::PaymentAPIPlayStore>(keys.googlePlayKey, &m_store, payments);
        hub.facebook = std::make_unique<lib::FacebookAPIAndroid>(&m_sdk, keys.facebookAppId);
        hub.network = std::make_unique<lib::NetworkAPIAndroid>(&m_net);
        hub.push = std::make_unique<lib::PushAPIAndroid>(&m_push, keys.pushSenderId);
    }
    std::size_t libraryListeners() const {
        return m_store.signalProductDetailsReceived.numListeners() + m_store.signalProductDetailsFailed.numListeners() +
               m_store.signalPurchaseSucceeded.numListeners() + m_store.signalPurchaseFailed.numListeners() +
               m_push.signalTokenReceived.numListeners() + m_push.signalRefused.numListeners() +
               m_push.signalNotificationOpened.numListeners();
    }

    // The libraries outlive the hub, as the start-up's do.
    platform::MobileDeviceFake m_device;
    platform::StoreBillingFake m_store;
    platform::SocialSdkFake m_sdk;
    platform::NetworkInfoFake m_net;
    platform::PushMessagingFake m_push;
    testing_support::ScriptedHttpSender m_http;
};

TEST_F(ExternalAPIPhoneTest, AWiredHubReachesTheLibraries) {
    lib::ExternalAPI hub(m_stage);
    wire(hub, lib::PhoneKeys::read(Json{{"webServiceUrl", "https://web.example"},
                                        {"googlePlayKey", "MIIB-LICENSE"},
                                        {"facebookAppId", "app1"},
                                        {"pushSenderId", "sender-9"}}));
    EXPECT_EQ(m_store.initKeys, std::vector<std::string>{"MIIB-LICENSE"});
    EXPECT_EQ(m_sdk.appId, "app1");
    EXPECT_TRUE(hub.network->isConnected());
    hub.push->registerPush(nullptr).silent();
    EXPECT_EQ(m_push.registrations, std::vector<std::string>{"sender-9"});
    hub.payment->setAccount("32", "1001", "SID");
    hub.payment->purchase("32", "1001", "mplay_0.99usd").silent();
    m_store.completePurchase();
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_EQ(m_http.calls[0].request.url.rfind("https://web.example/en/payment2/", 0), 0u);
    EXPECT_FALSE(loggedHas("MIIB-LICENSE"));
}

TEST_F(ExternalAPIPhoneTest, ReplacedMembersLeaveNothingInTheLibraries) {
    lib::ExternalAPI hub(m_stage);
    wire(hub, lib::PhoneKeys::read(Json{{"googlePlayKey", "K"}, {"pushSenderId", "s"}}));
    EXPECT_EQ(libraryListeners(), 4u + 3u);
    hub.payment->getItems().silent();  // its timer goes with it
    hub.payment = std::make_unique<lib::PaymentAPI>();
    hub.push = std::make_unique<lib::PushAPI>();
    hub.facebook = std::make_unique<lib::FacebookAPI>();
    EXPECT_EQ(libraryListeners(), 0u);
    m_store.answerDetails();
    m_store.completePurchase();
    m_push.giveToken("t");
    m_loop.advance(20000);
    EXPECT_TRUE(m_http.calls.empty());
}

TEST_F(ExternalAPIPhoneTest, WithoutKeysNothingTalksToTheLibraries) {
    lib::ExternalAPI hub(m_stage);
    wire(hub, lib::PhoneKeys{});
    EXPECT_EQ(hub.payment->getItems().result(), Value("payment.noStore"));
    hub.push->registerPush(nullptr).silent();
    m_loop.drain();
    EXPECT_TRUE(m_store.initKeys.empty());
    EXPECT_TRUE(m_store.detailsAsked.empty());
    EXPECT_TRUE(m_push.registrations.empty());
    EXPECT_EQ(m_store.signalPurchaseSucceeded.numListeners(), 0u);
}

}  // namespace
