#pragma once
#include <cstdint>
#include <string>

#include "lib/multiplatform/external_base_service.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// One analytics back-end. Every kind of report maps here onto one event (category, name,
// data), so a back-end that only knows events overrides trackEvent alone; this base's
// trackEvent only warns. Reports return nothing and never throw toward the game.
class AnalyticsService : public ExternalBaseService {
public:
    virtual void stop() {}
    virtual void trackAppVersion(const std::string& version) { (void)version; }
    virtual void trackUserId(const std::string& userId) { (void)userId; }
    virtual void trackInstall();
    virtual void trackNAU();
    virtual void trackRegistration();
    virtual void trackPage(const std::string& page);
    virtual void trackEvent(const std::string& category, const std::string& name, const Json& data = nullptr);
    virtual void trackClick(const std::string& type);
    // Data {cents} with the caller's data merged over it.
    virtual void trackRevenue(const std::string& type, double cents, const Json& data = nullptr);
    virtual void trackNAPU();
    virtual void trackTime(const std::string& type, std::uint32_t time);
    virtual void trackError(const std::string& type, bool fatal);
};

}
