/*
 * Connects the ad service to the platform's AdMob library and asks it for interstitials. The
 * constructor starts the library and adds listeners; m_sdk is set only if that start succeeds, and
 * from then on a non-null m_sdk means the service can show ads and has listeners to remove.
 * detach() ends that state and is shared by the failed constructor, dispose() and the destructor.
 */
#include "lib/multiplatform/ads/services/ads_service_ad_mob.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "platform/vendor/ad_mob_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AdsServiceAdMob"); }
}

AdsServiceAdMob::AdsServiceAdMob(platform::AdMobSdk* sdk, std::string publisherIdArg, std::string interstitialIdArg)
    : publisherId(std::move(publisherIdArg)), interstitialId(std::move(interstitialIdArg)) {
    log().info("AdsServiceAdMob:", publisherId, interstitialId);
    try {
        if (!sdk) throw std::runtime_error("no ad library on this platform");
        if (publisherId.empty()) throw std::runtime_error("no publisher id set");
        if (!sdk->isSupported()) {
            log().info("init: not supported");
            // m_sdk is still null here, so a later show() only logs an error.
            return;
        }
        sdk->init(publisherId);
        // Set after init(), so a failed start leaves nothing to detach, and before the first
        // listener, so a failure while adding them still reaches the removal code in detach().
        m_sdk = sdk;
        // The listeners capture nothing, so they do not depend on this object's lifetime.
        m_listeners[0] = sdk->signalFailedToReceiveAd.add(
            [](const std::string& error) { log().info("onFailedToReceiveAd:", error); });
        m_listeners[1] = sdk->signalReceivedAd.add([] { log().info("onReceivedAd"); });
        m_listeners[2] = sdk->signalPresentScreen.add([] { log().info("onPresentScreen"); });
        m_listeners[3] = sdk->signalDismissScreen.add([] { log().info("onDismissScreen"); });
        m_listeners[4] = sdk->signalLeaveApplication.add([] { log().info("onLeaveApplication"); });
    } catch (const std::exception& e) {
        log().error("init: failed", e.what());
        detach();
    }
}

AdsServiceAdMob::~AdsServiceAdMob() { detach(); }

void AdsServiceAdMob::dispose() {
    detach();
    AdsService::dispose();
}

void AdsServiceAdMob::detach() {
    if (!m_sdk) return;
    m_sdk->signalFailedToReceiveAd.remove(m_listeners[0]);
    m_sdk->signalReceivedAd.remove(m_listeners[1]);
    m_sdk->signalPresentScreen.remove(m_listeners[2]);
    m_sdk->signalDismissScreen.remove(m_listeners[3]);
    m_sdk->signalLeaveApplication.remove(m_listeners[4]);
    // Makes a second call harmless, as when the destructor runs after dispose().
    m_sdk = nullptr;
}

void AdsServiceAdMob::show() {
    try {
        if (!m_sdk) throw std::runtime_error("ad library not started");
        if (interstitialId.empty()) throw std::runtime_error("no interstitial id set");
        m_sdk->loadInterstitial(interstitialId, true);
    } catch (const std::exception& e) {
        log().error("showInterstitial: failed", e.what());
    }
}

void AdsServiceAdMob::applySetting(const Json& setting) {
    AdsService::applySetting(setting);
    if (!setting.is_object()) return;
    // The library received its publisher id in the constructor, so a new one here does not restart
    // it. The interstitial id is read at each show() and takes effect from the next one; a null
    // value empties it, and show() then logs an error.
    if (setting.contains("publisherId")) publisherId = readText(setting["publisherId"]).value_or("");
    if (setting.contains("interstitialId")) interstitialId = readText(setting["interstitialId"]).value_or("");
}

}
