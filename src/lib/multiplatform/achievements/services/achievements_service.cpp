/*
 * Buffers values per id and passes them to the virtual report hooks once the back-end is logged
 * in. A push writes its map and then tries to send it; the send step returns at once while
 * m_isLogged is false, so earlier values wait for loginComplete().
 */
#include "lib/multiplatform/achievements/services/achievements_service.hpp"

#include <exception>

#include "lib/log/log.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AchievementsService"); }
}

void AchievementsService::pushHighscore(const std::string& id, std::int32_t score) {
    // Overwrites without comparing, so a lower score would replace a higher one; AchievementsAPI
    // does the comparison before it pushes.
    m_pendingHighscores[id] = score;
    processLeaderboards();
}

void AchievementsService::pushAchievement(const std::string& id, double progress) {
    m_pendingAchievements[id] = progress;
    processAchievements();
}

void AchievementsService::show() { log().error("show: Abstract"); }

void AchievementsService::loginComplete() {
    try {
        // Must come before the two send steps, which do nothing while the flag is false.
        m_isLogged = true;
        processLeaderboards();
        processAchievements();
        signalLoginComplete.dispatch();
    } catch (const std::exception& e) {
        log().error("loginComplete failed", e.what());
    }
}

void AchievementsService::reportHighscore(const std::string&, std::int32_t) {
    log().error("reportHighscore: Abstract");
}

void AchievementsService::reportAchievement(const std::string&, double) { log().error("reportAchievement: Abstract"); }

// Values stay pending once reported: each later push or login sends them all again.
void AchievementsService::processLeaderboards() {
    if (!m_isLogged) return;
    try {
        // Goes in id order. If the report of the second of three ids throws, the third stays
        // unsent until the next push or login.
        for (const auto& [id, score] : m_pendingHighscores) reportHighscore(id, score);
    } catch (const std::exception& e) {
        log().error("processLeaderboards failed", e.what());
    }
}

void AchievementsService::processAchievements() {
    if (!m_isLogged) return;
    try {
        for (const auto& [id, progress] : m_pendingAchievements) reportAchievement(id, progress);
    } catch (const std::exception& e) {
        log().error("processAchievements failed", e.what());
    }
}

}
