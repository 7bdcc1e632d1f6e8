#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vendor/google_analytics_sdk.hpp"

namespace platform {

// A web-analytics library with one recording tracker: each hit becomes a line
// ("event page/shop", "event revenue/payment {..}", "timing load 1500", "exception fatal x").
// `supported` false gives no tracker; `trackerFails` makes the tracker lookup throw.
class GoogleAnalyticsSdkFake final : public GoogleAnalyticsSdk {
public:
    struct Tracker final : GoogleAnalyticsTracker {
        std::vector<std::string> hits;
        void sendEvent(const std::string& category, const std::string& action,
                       const std::optional<std::string>& label) override {
            hits.push_back("event " + category + "/" + action + (label ? " " + *label : ""));
        }
        void sendTiming(const std::string& category, double intervalMs) override {
            hits.push_back("timing " + category + " " + std::to_string(static_cast<long long>(intervalMs)));
        }
        void sendException(bool fatal, const std::string& description) override {
            hits.push_back(std::string("exception ") + (fatal ? "fatal " : "") + description);
        }
    };

    bool supported = true;
    bool trackerFails = false;
    std::vector<std::string> trackingIds;  // asked for
    Tracker hits;                          // the one tracker handed out

    bool isSupported() override { return supported; }
    GoogleAnalyticsTracker* tracker(const std::string& trackingId) override {
        if (trackerFails) throw std::runtime_error("tracker lookup failed");
        trackingIds.push_back(trackingId);
        return &hits;
    }
};

}
