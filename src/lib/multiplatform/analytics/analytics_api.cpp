/*
 * Passes each report to the registered services and uses stored counters to recognise first-time
 * events. visit(), login() and revenue() ask count() for the next number, send the milestone
 * report if that number calls for one, and then store and save it. The other reports go straight
 * through without touching the store. Services must be registered before the first visit(), or the
 * install report reaches none of them.
 */
#include "lib/multiplatform/analytics/analytics_api.hpp"

#include <exception>

#include "lib/log/log.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AnalyticsAPI"); }
}

AnalyticsAPI::AnalyticsAPI() = default;

void AnalyticsAPI::addService(std::unique_ptr<AnalyticsService> service) {
    if (service) m_services.push_back(std::move(service));
}

// Returns the next number without writing it; the caller stores it once its reports are sent. A
// stored 1 gives 2, while a missing or non-numeric entry gives 1.
std::uint32_t AnalyticsAPI::count(const char* key) {
    const Json& stored = m_shared.data.contains(key) ? m_shared.data[key] : Json(nullptr);
    double n = stored.is_number() ? stored.get<double>() : 0;
    // A damaged count restarts rather than wrapping around into a second install.
    if (!(n >= 0 && n < 4294967295.0)) n = 0;
    return static_cast<std::uint32_t>(n) + 1;
}

void AnalyticsAPI::visit() {
    std::uint32_t n = count("visits");
    log().info("visit:", n);
    if (n == 1) {
        log().info("visit: install");
        forEach([](AnalyticsService& s) { s.trackInstall(); });
    } else if (n == 2) {
        log().info("visit: NAU");
        forEach([](AnalyticsService& s) { s.trackNAU(); });
    }
    // Written after the reports, so an exception from a service leaves the old count and the next
    // visit repeats the milestone.
    m_shared.data["visits"] = n;
    (void)m_shared.save();  // a failed save is logged by the store; the count stays in memory
}

void AnalyticsAPI::login() {
    std::uint32_t n = count("logins");
    log().info("login:", n);
    if (n == 1) {
        log().info("login: registration");
        forEach([](AnalyticsService& s) { s.trackRegistration(); });
    }
    m_shared.data["logins"] = n;
    (void)m_shared.save();
}

void AnalyticsAPI::page(const std::string& page) {
    log().info("page:", page);
    forEach([&](AnalyticsService& s) { s.trackPage(page); });
}

void AnalyticsAPI::event(const std::string& category, const std::string& name, const Json& data) {
    log().info("event:", category, name, data);
    forEach([&](AnalyticsService& s) { s.trackEvent(category, name, data); });
}

void AnalyticsAPI::click(const std::string& type) {
    log().info("click:", type);
    forEach([&](AnalyticsService& s) { s.trackClick(type); });
}

void AnalyticsAPI::revenue(const std::string& type, double cents, const Json& data, bool isPurchase) {
    log().info("revenue:", type, cents, data, isPurchase);
    forEach([&](AnalyticsService& s) { s.trackRevenue(type, cents, data); });
    // Revenue that is not a purchase is reported above but leaves the counter alone, so it cannot
    // use up the first-purchase report.
    if (!isPurchase) return;
    std::uint32_t n = count("purchases");
    if (n == 1) {
        log().info("revenue: NAPU");
        forEach([](AnalyticsService& s) { s.trackNAPU(); });
    }
    m_shared.data["purchases"] = n;
    (void)m_shared.save();
}

void AnalyticsAPI::time(const std::string& type, std::uint32_t time) {
    log().info("time:", type, time);
    forEach([&](AnalyticsService& s) { s.trackTime(type, time); });
}

void AnalyticsAPI::error(const std::string& type, bool fatal) {
    log().info("error:", type, fatal);
    forEach([&](AnalyticsService& s) { s.trackError(type, fatal); });
}

void AnalyticsAPI::setAppVersion(const std::string& version) {
    forEach([&](AnalyticsService& s) { s.trackAppVersion(version); });
}

void AnalyticsAPI::setUserId(const std::string& userId) {
    forEach([&](AnalyticsService& s) { s.trackUserId(userId); });
}

void AnalyticsAPI::stop() {
    forEach([](AnalyticsService& s) { s.stop(); });
}

void AnalyticsAPI::dispose() {
    // Goes by index because the position is what identifies a failing service in the log.
    for (std::size_t i = 0; i < m_services.size(); ++i) {
        try {
            m_services[i]->dispose();
        } catch (const std::exception& e) {
            log().error("dispose: couldn't dispose service", i, e.what());
        } catch (...) {
            log().error("dispose: couldn't dispose service", i);
        }
    }
    // Runs after the loop, whose guards let it be reached even when a service throws.
    ExternalBaseAPI::dispose();
}

}
