/*
 * Reduces the specific reports to trackEvent() calls with a fixed category, so an override of that
 * one method receives them all. Milestones and pages carry no data, while revenue and time add a
 * small record.
 */
#include "lib/multiplatform/analytics/services/analytics_service.hpp"

#include "lib/log/log.hpp"
#include "lib/utils/object_utils.hpp"

namespace lib {

void AnalyticsService::trackInstall() { trackEvent("install", "install"); }
void AnalyticsService::trackNAU() { trackEvent("conversion", "NAU"); }
void AnalyticsService::trackRegistration() { trackEvent("conversion", "Registration"); }
void AnalyticsService::trackNAPU() { trackEvent("conversion", "NAPU"); }
void AnalyticsService::trackPage(const std::string& page) { trackEvent("page", page); }
void AnalyticsService::trackClick(const std::string& type) { trackEvent("click", type); }

void AnalyticsService::trackEvent(const std::string& category, const std::string& name, const Json& data) {
    Log::use("AnalyticsService").warn("trackEvent is abstract", category, name, data);
}

void AnalyticsService::trackRevenue(const std::string& type, double cents, const Json& data) {
    Json record{{"cents", cents}};
    // Null or other non-object data is left out. The caller's keys win: cents 499 with data
    // {cents: 500, item: "a"} is sent as {cents: 500, item: "a"}.
    if (data.is_object()) ObjectUtils::extend(true, record, data);
    trackEvent("revenue", type, record);
}

void AnalyticsService::trackTime(const std::string& type, std::uint32_t time) {
    trackEvent("time", type, Json{{"time", time}});
}

void AnalyticsService::trackError(const std::string& type, bool fatal) {
    // Fatality travels in the category, so the event needs no data.
    trackEvent(fatal ? "error_fatal" : "error", type);
}

}
