/*
 * Sends events, timings and exceptions to one tracker, fetched once in the constructor. Each
 * report asks tracker() for it inside its own try block, so a missing tracker takes the same
 * logged path as a failing library call.
 */
#include "lib/multiplatform/analytics/services/analytics_service_google_mobile.hpp"

#include <exception>
#include <stdexcept>

#include "lib/log/log.hpp"
#include "lib/utils/json_text.hpp"
#include "platform/vendor/google_analytics_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AnalyticsServiceGoogleMobile"); }
}

AnalyticsServiceGoogleMobile::AnalyticsServiceGoogleMobile(platform::GoogleAnalyticsSdk* sdk,
                                                           const std::string& trackingId) {
    try {
        // The null test must stay first, since isSupported() is called through the same pointer.
        if (!sdk || !sdk->isSupported() || trackingId.empty()) {
            log().info("Analytics not supported");
            return;
        }
        m_tracker = sdk->tracker(trackingId);
    } catch (const std::exception& e) {
        log().error("Analytics init failed", e.what());
        m_tracker = nullptr;
    }
}

// Throws instead of returning null, so it may only be called inside a try block, as the three
// reports do.
platform::GoogleAnalyticsTracker& AnalyticsServiceGoogleMobile::tracker() const {
    if (!m_tracker) throw std::runtime_error("no tracker");
    return *m_tracker;
}

void AnalyticsServiceGoogleMobile::trackEvent(const std::string& category, const std::string& name, const Json& data) {
    try {
        // Null data leaves the label absent, which differs from sending the text "null". The
        // conversion sits inside the try, so its failure is logged too.
        std::optional<std::string> label;
        if (!data.is_null()) label = jsonText(data);
        tracker().sendEvent(category, name, label);
    } catch (const std::exception& e) {
        log().error("trackEvent: failed", e.what());
    }
}

void AnalyticsServiceGoogleMobile::trackTime(const std::string& type, std::uint32_t time) {
    try {
        tracker().sendTiming(type, time);
    } catch (const std::exception& e) {
        log().error("trackTime: failed", e.what());
    }
}

void AnalyticsServiceGoogleMobile::trackError(const std::string& type, bool fatal) {
    try {
        tracker().sendException(fatal, type);
    } catch (const std::exception& e) {
        log().error("trackError: failed", e.what());
    }
}

}
