/*
 * Chooses the ad settings for the player's country and decides at each show() call whether an
 * interstitial is due and which service gets it. init() picks one entry, takes its frequency table
 * and passes its settings to services found by name, so a service has to be registered before
 * init() to receive them. show() first checks the time since the last ad against that table, then
 * raises the credit of each eligible service and asks the one with the highest. The first date and
 * the age rules built on it survive restarts through the store.
 */
#include "lib/multiplatform/ads/ads_api.hpp"

#include <exception>
#include <limits>

#include "lib/log/log.hpp"
#include "lib/multiplatform/ads/services/ads_service_test.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AdsAPI"); }

// Rethrows the exception to get at its message, so the catch (...) blocks here can log any type.
// Expects a non-null pointer, which current_exception() gives inside a handler.
std::string errorText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown";
    }
}
}

AdsAPI::AdsAPI() {
    // 0 stands for no usable date, whether missing or not a number, so a damaged entry starts
    // again from now.
    if (firstDate() == 0) {
        m_shared.data["firstDate"] = TimeUtils::now();
        (void)m_shared.save();
    }
    addService(std::make_unique<AdsServiceTest>());
}

double AdsAPI::firstDate() const {
    const Json& d = m_shared.data.contains("firstDate") ? m_shared.data["firstDate"] : Json(nullptr);
    return d.is_number() ? d.get<double>() : 0;
}

std::string AdsAPI::label(const AdsService& service) const {
    return service.className ? *service.className : service.name();
}

void AdsAPI::init(const Json& json, const std::optional<std::string>& country, double registrationTime) {
    log().info("init:", json);
    try {
        double now = TimeUtils::now();
        // Moves the first date back, never forward. With a first date 2 days ago and an account 10
        // days old, it becomes 10 days ago; an account 1 day old changes nothing.
        if (registrationTime > now - firstDate()) {
            m_shared.data["firstDate"] = now - registrationTime;
            (void)m_shared.save();
        }
        const Json* entry = nullptr;
        if (json.is_array()) {
            const Json* fallback = nullptr;
            for (const Json& e : json) {
                if (!e.is_object() || !e.contains("countries") || e["countries"].is_null()) {
                    // Keeps searching, since a country match further down still takes precedence.
                    // A later entry without countries replaces this one.
                    fallback = &e;
                    continue;
                }
                if (country && e["countries"].is_array()) {
                    bool match = false;
                    for (const Json& c : e["countries"])
                        match = match || (c.is_string() && c.get<std::string>() == *country);
                    if (match) {
                        entry = &e;
                        break;
                    }
                }
            }
            if (!entry) entry = fallback;
        } else if (json.is_object()) {
            entry = &json;
        }
        if (!entry || !entry->is_object()) return;
        log().info("init: entry", *entry);
        // Without a table minimumInterval() is infinite, so show() refuses each time.
        frequency = entry->contains("frequency") ? (*entry)["frequency"] : Json(nullptr);
        if (entry->contains("startup") && (*entry)["startup"].is_array()) {
            // A copy, because the flag is added to it and the configuration itself is const.
            for (Json setting : (*entry)["startup"]) {
                if (!setting.is_object()) continue;
                setting["showStartUp"] = true;
                extendService(setting);
            }
        }
        if (entry->contains("interstitial") && (*entry)["interstitial"].is_array()) {
            // Applied after the start-up settings, so for a service in both lists the values given
            // here win. showStartUp stays true unless this setting carries that key too.
            for (const Json& setting : (*entry)["interstitial"]) extendService(setting);
        }
    } catch (...) {
        log().error("init: failed", errorText(std::current_exception()));
    }
}

void AdsAPI::extendService(const Json& setting) {
    if (!setting.is_object() || !setting.contains("className") || !setting["className"].is_string()) return;
    // Matches on name(), not on the className field, which applySetting overwrites and only the
    // log uses.
    if (AdsService* service = getService(setting["className"].get<std::string>())) service->applySetting(setting);
}

AdsService* AdsAPI::getService(const std::string& className) const {
    for (const auto& s : m_services) {
        if (s->name() == className) return s.get();
    }
    return nullptr;
}

void AdsAPI::addService(std::unique_ptr<AdsService> service) {
    if (!service) return;
    // Uses the rate the service has at registration; a rate applied later by init() does not draw
    // the credit again.
    service->count = service->rate * MathUtils::random();
    m_services.push_back(std::move(service));
}

void AdsAPI::startup() {
    for (const auto& s : m_services) {
        if (!eligible(*s) || !s->showStartUp) continue;
        try {
            s->startup();
        } catch (...) {
            log().error("startup", label(*s), "failed", errorText(std::current_exception()));
        }
    }
}

// Takes the smallest minTime among the records already reached, whatever their order. With {days
// 0, minTime 300000} and {days 7, minTime 60000}, a player of 3 days gets 300000 and one of 8 days
// gets 60000. Incomplete or non-numeric records are skipped.
double AdsAPI::minimumInterval() const {
    double infinite = std::numeric_limits<double>::infinity();
    if (!frequency.is_array()) return infinite;
    double ageDays = (TimeUtils::now() - firstDate()) / kDayMs;
    double best = infinite;
    for (const Json& record : frequency) {
        if (!record.is_object() || !record.contains("days") || !record.contains("minTime")) continue;
        if (!record["days"].is_number() || !record["minTime"].is_number()) continue;
        if (record["days"].get<double>() <= ageDays) best = std::min(best, record["minTime"].get<double>());
    }
    return best;
}

bool AdsAPI::show() {
    double now = TimeUtils::now();
    double interval = minimumInterval();
    // With an infinite interval the comparison is false, so no ad is shown and no credit is
    // raised.
    if (!(now > m_date + interval)) {
        log().info("show: on cooldown", now - m_date, interval);
        return false;
    }
    AdsService* candidate = nullptr;
    for (const auto& s : m_services) {
        if (!eligible(*s)) continue;
        // Credit gathers until a service wins. With rates 2 and 1 and credits from 0, the first
        // two calls pick the first service (2 against 1, then 2.02 against 2) and the third picks
        // the other (3 against 2.02).
        s->count += s->rate;
        // Ties keep the earlier service.
        if (!candidate || s->count > candidate->count) candidate = s.get();
    }
    if (!candidate) {
        log().info("show: no adservice");
        return false;
    }
    // Reset before the call, so a service that throws also loses its turn and another can win next
    // time.
    candidate->count = candidate->rate / 100;
    try {
        candidate->show();
    } catch (...) {
        log().error("show: ", label(*candidate), "failed", errorText(std::current_exception()));
        return false;
    }
    // Reached only when show() did not throw; after a failure the cooldown does not start and the
    // next call may try at once.
    m_date = now;
    return true;
}

void AdsAPI::dispose() {
    for (const auto& s : m_services) {
        try {
            s->dispose();
        } catch (...) {
            log().error("dispose: couldn't dispose service", label(*s), errorText(std::current_exception()));
        }
    }
    ExternalBaseAPI::dispose();
}

}
