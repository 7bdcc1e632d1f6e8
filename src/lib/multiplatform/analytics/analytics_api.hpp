#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lib/multiplatform/analytics/services/analytics_service.hpp"
#include "lib/multiplatform/external_base_api.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

// The one entry point for analytics reports: each goes to every back-end in registration
// order. Counts visits, logins and purchases in the store "AnalyticsAPI", so the first visit
// becomes an install, the second a returning user ("NAU"), the first login a registration
// and the first purchase a first paying user ("NAPU"). Nothing here returns or fails.
class AnalyticsAPI : public ExternalBaseAPI {
public:
    AnalyticsAPI();

    void addService(std::unique_ptr<AnalyticsService> service);
    const std::vector<std::unique_ptr<AnalyticsService>>& services() const { return m_services; }

    void visit();
    void login();
    void page(const std::string& page);
    void event(const std::string& category, const std::string& name, const Json& data = nullptr);
    void click(const std::string& type);
    void revenue(const std::string& type, double cents, const Json& data = nullptr, bool isPurchase = true);
    void time(const std::string& type, std::uint32_t time);
    void error(const std::string& type, bool fatal);
    void setAppVersion(const std::string& version);
    void setUserId(const std::string& userId);
    void stop();
    // Each back-end in its own guard: one that throws does not stop the next.
    void dispose() override;

private:
    // The stored counter plus one, stored and saved.
    std::uint32_t count(const char* key);
    template <class F>
    void forEach(F&& f) {
        for (auto& s : m_services) f(*s);
    }

    LocalData m_shared{"AnalyticsAPI"};
    std::vector<std::unique_ptr<AnalyticsService>> m_services;
};

}
