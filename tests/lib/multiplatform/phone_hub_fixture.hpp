/*
 * Builds a phone hub for tests by passing fixture-owned fakes to lib::makePhoneHub. A test scripts
 * a fake, calls makeHub with its keys, and then drives the hub or reads what the fake recorded.
 * The hub receives plain pointers to these members, so the fixture keeps ownership and a hub must
 * be destroyed before the fixture is.
 */
#pragma once
// The phone hub made by the start-up's own function over scripted libraries, which outlive
// the hub as the platform's do.
#include <memory>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/phone_hub.hpp"
#include "platform/vendor/ad_mob_sdk_fake.hpp"
#include "platform/vendor/flurry_sdk_fake.hpp"
#include "platform/vendor/google_analytics_sdk_fake.hpp"
#include "platform/vendor/mobile_device_fake.hpp"
#include "platform/vendor/network_info_fake.hpp"
#include "platform/vendor/push_messaging_fake.hpp"
#include "platform/vendor/social_sdk_fake.hpp"
#include "platform/vendor/store_billing_fake.hpp"
#include "platform/vendor/tap_joy_sdk_fake.hpp"
#include "support/scripted_http_sender.hpp"

namespace testing_support {

class PhoneHubTest : public MultiplatformTest {
protected:
    // The caller owns the returned hub. Leaving out marketing passes a value-initialized
    // MarketingKeys.
    std::unique_ptr<lib::ExternalAPI> makeHub(const lib::PhoneKeys& keys, const lib::MarketingKeys& marketing = {}) {
        return lib::makePhoneHub(m_stage, libraries(), keys, marketing, "1.5");
    }
    // Copies of the returned struct point at the same fakes, so scripting a member also affects a
    // hub that has already been built.
    lib::PhoneLibraries libraries() {
        lib::PhoneLibraries libs;
        libs.device = &m_device;
        libs.store = &m_store;
        libs.social = &m_sdk;
        libs.network = &m_net;
        libs.push = &m_push;
        libs.googleAnalytics = &m_google;
        libs.flurry = &m_flurry;
        libs.tapJoy = &m_tapJoy;
        libs.adMob = &m_adMob;
        return libs;
    }

    platform::MobileDeviceFake m_device;
    platform::StoreBillingFake m_store;
    platform::SocialSdkFake m_sdk;
    platform::NetworkInfoFake m_net;
    platform::PushMessagingFake m_push;
    platform::GoogleAnalyticsSdkFake m_google;
    platform::FlurrySdkFake m_flurry;
    platform::TapJoySdkFake m_tapJoy;
    platform::AdMobSdkFake m_adMob;
    // Not part of PhoneLibraries, so makeHub does not pass it on.
    ScriptedHttpSender m_http;
};

}
