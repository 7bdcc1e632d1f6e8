/*
 * Lets only improvements through to the services and the store. A score or progress that beats the
 * stored best goes first to each service in registration order, then into the store, which is
 * saved at once. Login state, type and show() are answered by the first registered service alone,
 * so the order of addService calls matters. The constructor prepares the two maps that best()
 * reads without checking that they exist.
 */
#include "lib/multiplatform/achievements/achievements_api.hpp"

#include <exception>

#include "lib/log/log.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AchievementsAPI"); }
}

AchievementsAPI::AchievementsAPI() {
    try {
        // A missing map is made in the store itself, so the next save keeps it.
        for (const char* map : {"leaderboards", "achievements"}) {
            if (!m_shared.data.contains(map) || !m_shared.data[map].is_object()) m_shared.data[map] = Json::object();
        }
    } catch (const std::exception& e) {
        log().error("init failed", e.what());
    }
}

void AchievementsAPI::addService(std::unique_ptr<AchievementsService> service) {
    if (service) m_services.push_back(std::move(service));
}

bool AchievementsAPI::enabled() const { return !m_services.empty() && m_services.front()->isLogged(); }

std::optional<std::string> AchievementsAPI::type() const {
    if (m_services.empty()) return std::nullopt;
    return m_services.front()->type;
}

void AchievementsAPI::show() {
    if (!m_services.empty()) m_services.front()->show();
}

double AchievementsAPI::best(const char* map, const std::string& id) const {
    const Json& m = m_shared.data[map];
    // A damaged, non-numeric entry counts as no best, so the next positive value replaces it.
    if (!m.contains(id) || !m[id].is_number()) return 0;
    return m[id].get<double>();
}

void AchievementsAPI::highscore(const std::string& id, std::int32_t score) {
    try {
        // Strictly greater: with a best of 120, a second 120 stops here and 121 goes on. A first
        // score of 0 is not recorded, since a missing best also reads as 0.
        if (!(score > best("leaderboards", id))) return;
        log().info("highscore:", id, score);
        for (const auto& s : m_services) s->pushHighscore(id, score);
        m_shared.data["leaderboards"][id] = score;
        (void)m_shared.save();
    } catch (const std::exception& e) {
        log().error("highscore failed", e.what());
    }
}

void AchievementsAPI::achievement(const std::string& id, double progress) {
    try {
        // The negated form also turns away a NaN progress, which compares false with everything.
        if (!(progress > best("achievements", id))) return;
        log().info("achievement:", id, progress);
        for (const auto& s : m_services) s->pushAchievement(id, progress);
        m_shared.data["achievements"][id] = progress;
        (void)m_shared.save();
    } catch (const std::exception& e) {
        log().error("achievement failed", e.what());
    }
}

void AchievementsAPI::dispose() {
    for (const auto& s : m_services) {
        try {
            s->dispose();
        } catch (const std::exception& e) {
            log().error("dispose: couldn't dispose service", s->type ? *s->type : "null", e.what());
        }
    }
    ExternalBaseAPI::dispose();
}

}
