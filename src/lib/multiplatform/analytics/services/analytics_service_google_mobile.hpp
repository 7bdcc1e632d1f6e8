#pragma once
#include <string>

#include "lib/multiplatform/analytics/services/analytics_service.hpp"

namespace platform {
class GoogleAnalyticsSdk;
class GoogleAnalyticsTracker;
}

namespace lib {

// Google Analytics through the phone platform's library: events (data as the JSON label),
// timings and exception reports go to the tracker of the tracking id; pages, clicks,
// revenue, conversions and the install reach trackEvent through the base mapping. Without a
// tracker (library missing or unsupported, no tracking id set) every report fails inside
// its guard and is only logged. `sdk` is not owned and outlives this; it keeps no callback.
class AnalyticsServiceGoogleMobile : public AnalyticsService {
public:
    AnalyticsServiceGoogleMobile(platform::GoogleAnalyticsSdk* sdk, const std::string& trackingId);

    void trackEvent(const std::string& category, const std::string& name, const Json& data = nullptr) override;
    void trackTime(const std::string& type, std::uint32_t time) override;
    void trackError(const std::string& type, bool fatal) override;

    bool hasTracker() const { return m_tracker != nullptr; }

private:
    platform::GoogleAnalyticsTracker& tracker() const;

    platform::GoogleAnalyticsTracker* m_tracker = nullptr;  // the library's
};

}
