/*
 * Forwards the install report to the Facebook API and logs a failure instead of passing it on.
 */
#include "lib/multiplatform/analytics/services/analytics_service_facebook.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "lib/multiplatform/facebook/facebook_api.hpp"

namespace lib {

AnalyticsServiceFacebook::AnalyticsServiceFacebook(const std::unique_ptr<FacebookAPI>& facebook)
    : m_facebook(facebook) {}

void AnalyticsServiceFacebook::trackInstall() {
    try {
        // Reads the owner's pointer at call time, so that pointer must outlive this service.
        if (m_facebook) m_facebook->trackInstall();
    } catch (const std::exception& e) {
        Log::use("AnalyticsServiceFacebook").error("trackInstall: failed", e.what());
    }
}

}
