#pragma once
#include <optional>
#include <string>

namespace platform {

// One tracker of the web-analytics library: events (category, action, an optional label),
// timings and exception reports, each sent at once. Owned by the library that made it.
class GoogleAnalyticsTracker {
public:
    virtual ~GoogleAnalyticsTracker() = default;

    virtual void sendEvent(const std::string& category, const std::string& action,
                           const std::optional<std::string>& label) = 0;
    virtual void sendTiming(const std::string& category, double intervalMs) = 0;
    virtual void sendException(bool fatal, const std::string& description) = 0;
};

// The phone platform's web-analytics library (Google Analytics), as its analytics back-end
// uses it: a support check and the tracker of a tracking id. This base is a platform without
// it: not supported, no tracker. Calls may throw; the caller guards them. Owned by the
// start-up; it outlives the back-end.
class GoogleAnalyticsSdk {
public:
    virtual ~GoogleAnalyticsSdk() = default;

    virtual bool isSupported() { return false; }
    // The library keeps the tracker; null when it has none for the id.
    virtual GoogleAnalyticsTracker* tracker(const std::string& trackingId) {
        (void)trackingId;
        return nullptr;
    }
};

}
