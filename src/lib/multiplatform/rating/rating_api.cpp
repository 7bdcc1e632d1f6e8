/*
 * Decides from three stored values (rated, rejects, lastRejectDate) whether the player may be
 * asked. goToRating and rejectRating change them in memory and then save; canRate only reads.
 */
#include "lib/multiplatform/rating/rating_api.hpp"

#include "lib/log/log.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("RatingAPI"); }
}

RatingAPI::RatingAPI(std::optional<std::string> appId) : m_appId(std::move(appId)) {
    // In memory only; written with the next change.
    if (!m_shared.data.contains("lastRejectDate")) m_shared.data["lastRejectDate"] = 0;
    if (!m_shared.data.contains("rejects")) m_shared.data["rejects"] = 0;
}

double RatingAPI::number(const char* key) const {
    // A missing or non-numeric value counts as 0, so canRate and rejectRating need no checks of
    // their own.
    const Json& v = m_shared.data.contains(key) ? m_shared.data[key] : Json(nullptr);
    return v.is_number() ? v.get<double>() : 0;
}

bool RatingAPI::canRate() const {
    bool rated = m_shared.data.contains("rated") && m_shared.data["rated"] == true;
    // After one refusal at 1,000 ms this stays false until now exceeds 259,201,000. With three
    // refusals, 3 < 3 fails whatever the time.
    return !rated && number("rejects") < REJECTS_MAX && TimeUtils::now() - number("lastRejectDate") > REJECTS_INTERVAL;
}

void RatingAPI::goToRating() {
    log().info("goToRating");
    m_shared.data["rated"] = true;
    (void)m_shared.save();  // a failed save is logged by the store; memory keeps the answer
}

void RatingAPI::rejectRating() {
    log().info("rejectRating");
    m_shared.data["rejects"] = static_cast<std::uint32_t>(number("rejects")) + 1;
    m_shared.data["lastRejectDate"] = TimeUtils::now();
    (void)m_shared.save();
}

}
