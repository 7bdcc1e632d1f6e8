/*
 * Keeps the player's saved progress and the rules that change it. Stored data enters through
 * fromJSON(), driven by the same field table as toJSON(), and is then brought up to date: lives
 * refilled, shirt checked, old gift times dropped. Lives and tokens are worked out in signed
 * 64-bit before they return to unsigned fields. Changes to them dispatch a signal, and save()
 * hands the whole record to G::game. G::tuning must be in place before a profile is built.
 */
#include "game/model/member.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/g.hpp"
#include "game/model/model_signals.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"
#include "lib/meta/meta_builder.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/utils/time_utils.hpp"

namespace game {

namespace {

constexpr std::uint32_t kUInt32Max = std::numeric_limits<std::uint32_t>::max();

lib::Logger& log() { return lib::Log::use("Member"); }

// Negative values become 0 and values above 4294967295 become that maximum, where a plain cast
// would wrap.
std::uint32_t clampToUInt32(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, kUInt32Max));
}

// Saved power-ups as stored trees: each element goes through Powerup's own typed record (so a
// corrupt level reads as 0 rather than wrapping), and the list's reader takes an array or a
// list stored as a keyed record {"0": .., "1": ..} whole.
using StoredPowerups = std::vector<lib::Json>;

StoredPowerups storedPowerups(const Member& m) {
    StoredPowerups out;
    out.reserve(m.powerups.size());
    for (const auto& p : m.powerups)
        if (p) out.push_back(p->toStored());
    return out;
}

// Replaces the current list rather than merging into it; unnamed entries are logged and skipped
// while the rest still load.
void restorePowerups(Member& m, StoredPowerups stored) {
    m.powerups.clear();
    for (const lib::Json& s : stored) {
        std::shared_ptr<Powerup> p = Powerup::fromStored(s);
        if (!p || p->name.empty()) {
            log().warn("fromJSON: a saved power-up without a name is dropped:", s);
            continue;
        }
        m.powerups.push_back(std::move(p));
    }
}

// Numbers are compared as doubles, so 3 and 3.0 both match id 3. Entries of other types are passed
// over, and a list that is no array holds nothing.
bool listHolds(const lib::Json& list, std::uint32_t id) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [id](const lib::Json& v) {
        return v.is_number() && v.get<double>() == static_cast<double>(id);
    });
}

}

// Built on the first call and shared afterwards. The string given to toJSON() fixes which keys are
// written and in what order, so a new stored field needs both an entry there and a field line
// below.
const lib::MetaDescriptor& Member::metaDescriptor() {
    static const lib::MetaDescriptor meta =
        lib::MetaDescriptor::make<Member>("zelmo.model.Member", [](lib::MetaBuilder<Member>& m) {
            m.toJSON(
                "lives,liveTimerStart,freeLivesDate,receivededRequest,tokens,runs,tutoLivesRefill,unlockedLevel,"
                "selectedSkin,skins,stars,totalStars,highScores,arcadeHighScore,powerups,episode");
            m.field("lives", &Member::lives);
            m.field("liveTimerStart", &Member::liveTimerStart);
            m.field("freeLivesDate", &Member::freeLivesDate);
            m.field("receivededRequest", &Member::receivededRequest);
            m.field("tokens", &Member::tokens);
            m.field("runs", &Member::runs);
            m.field("tutoLivesRefill", &Member::tutoLivesRefill);
            m.field("unlockedLevel", &Member::unlockedLevel);
            m.field("selectedSkin", &Member::selectedSkin);
            m.field("skins", &Member::skins).fromJSONArray("uint32");
            m.field("stars", &Member::stars).fromJSONArray("uint32");
            m.field("totalStars", &Member::totalStars);
            m.field("highScores", &Member::highScores).fromJSONArray("uint32");
            m.field("arcadeHighScore", &Member::arcadeHighScore);
            // Goes through the two helper functions because the member holds pointers, while the
            // stored form is a list of plain records.
            m.property<StoredPowerups>("powerups", storedPowerups, restorePowerups).fromJSONArray("Object");
            m.field("episode", &Member::episode);
        });
    return meta;
}

std::uint32_t Member::MAX_LIVES() {
    double n = G::tuning->maxLives;
    // Written as a negation so that NaN also falls back to the packaged value.
    if (!(n >= 0)) n = RunTuning::packaged().maxLives;  // a negative count keeps the shipped one
    return lib::MathUtils::toUInt32(n);
}

double Member::LIFE_RECOVER_TIME() { return G::tuning->lifeRecoverTimeMs; }

// The signals are chained before fromJSON() runs, so a refill found while reading already reaches
// signalChanged. Lives start full, and that stock stands when the data has no "lives" key.
Member::Member(const lib::Json& json) : lives(MAX_LIVES()), freeLivesDate(std::numeric_limits<double>::quiet_NaN()) {
    signalLivesChanged.add([this] { signalChanged.dispatch(); });
    signalTokensChanged.add([this] { signalChanged.dispatch(); });
    signalPowerupChanged.add([this] { signalChanged.dispatch(); });
    fromJSON(json);
}

// The three signals are not chained to signalChanged here, unlike in the other constructor.
Member::Member(Guest) : lives(MAX_LIVES()), freeLivesDate(std::numeric_limits<double>::quiet_NaN()) {}

namespace {
// The account's social id; a guest's (none, or the empty id some servers send) is none.
std::optional<std::string> socialIdOf(const lib::Member& account) {
    return account.hasFacebookId() ? account.facebookId : std::nullopt;
}
}

// The id and the data come from the same account; save() later compares against this id before it
// writes.
void Member::load() {
    fid = socialIdOf(G::game->account());
    fromJSON(G::game->load());
}

void Member::fromJSON(const lib::Json& json) {
    if (!json.is_null()) {
        if (!json.is_object()) log().error("fromJSON: saved profile is not a record, defaults kept:", json.type_name());
        lib::JSONUtils::fromJSON(*this, json);
    }
    // These run after the read because they work on the stored values, and they run for null input
    // too.
    recoverLives();
    validSkin();
    pruneReceivedRequests(lib::TimeUtils::now());
}

lib::Json Member::toJSON() const { return lib::JSONUtils::toJSON(*this); }

void Member::save(bool forceSendRequest) {
    // A profile loaded for one social identity is never written into another's account.
    if (fid != socialIdOf(G::game->account())) return;
    if (forceSendRequest) {
        G::game->save(toJSON());
    } else {
        G::game->localSave(toJSON());
    }
}

bool Member::hasLives() {
    recoverLives();
    return lives > 0;
}

void Member::consumeLife() {
    // The stock is tested as it stands, with no refill first; hasLives() is the call that counts
    // the lives already due.
    if (lives == 0) return;
    // The refill clock starts when the first life leaves a full stock and keeps running below.
    if (lives >= MAX_LIVES()) liveTimerStart = lib::TimeUtils::now();
    --lives;
    signalLivesChanged.dispatch();
    save(true);
}

void Member::addLife(std::uint32_t quantity, bool force) {
    const std::int64_t wanted = static_cast<std::int64_t>(lives) + quantity;
    // With a maximum of 7, 6 lives plus 3 give 7 unforced and 9 forced, while 9 plus 1 unforced
    // give 7. The 64-bit sum cannot wrap.
    lives = force ? clampToUInt32(wanted) : clampToUInt32(std::min<std::int64_t>(MAX_LIVES(), wanted));
    signalLivesChanged.dispatch();
    save(false);
}

// Example with a period of 900000 ms, a maximum of 7 and 4 lives: 2000000 ms after the start, two
// whole periods have passed, so lives become 6. The start moves on by 1800000 ms, and the
// remaining 200000 ms count towards the next life.
void Member::recoverLives() {
    const double period = LIFE_RECOVER_TIME();
    if (!(period > 0)) {
        log().warn("recoverLives: refill time", period, "is not positive, no lives refilled");
        return;
    }
    // Signed arithmetic: a stock above the maximum (friends' gifts) has no room, never a huge one.
    const std::int64_t room = static_cast<std::int64_t>(MAX_LIVES()) - static_cast<std::int64_t>(lives);
    if (room <= 0) return;
    const double periods = std::floor((lib::TimeUtils::now() - liveTimerStart) / period);
    // NaN (a corrupt start) and a start in the future give nothing.
    if (!(periods >= 1)) return;
    // The comparison is made in doubles before the cast, since after a very old start the period
    // count could exceed what a 64-bit integer holds.
    const std::int64_t n = periods >= static_cast<double>(room) ? room : static_cast<std::int64_t>(periods);
    lives = static_cast<std::uint32_t>(lives + n);
    liveTimerStart += static_cast<double>(n) * period;
    signalLivesChanged.dispatch();
}

double Member::timeToNextLife() const {
    if (lives >= MAX_LIVES()) return 0;
    // Reads the clock without refilling, so it stays at 0 once a life is due until recoverLives()
    // counts it. With a NaN start std::max keeps its first argument, which is also 0.
    return std::max(0.0, LIFE_RECOVER_TIME() - (lib::TimeUtils::now() - liveTimerStart));
}

// Each level of the configuration is checked before it is indexed. If the list is absent the
// pointer stays null and the shirt falls back to 0, even when the selected one is owned.
void Member::validSkin() {
    const lib::Json& config = G::game->config;
    const lib::Json* list = nullptr;
    if (config.is_object() && config.contains("skins") && config["skins"].is_object() &&
        config["skins"].contains("list")) {
        list = &config["skins"]["list"];
    }
    const bool owned = std::find(skins.begin(), skins.end(), selectedSkin) != skins.end();
    if (!owned || !list || !listHolds(*list, selectedSkin)) selectedSkin = 0;
}

void Member::addTokens(std::int32_t value) { changeTokens(value); }

bool Member::consumeTokens(std::uint32_t quantity, const std::string& type, const std::optional<std::string>& opt) {
    if (tokens < quantity) {
        G::signals->signalTokensShort.dispatch();
        return false;
    }
    // Widened before negating, because negating the unsigned quantity itself would wrap to a large
    // positive number.
    changeTokens(-static_cast<std::int64_t>(quantity));
    const lib::Json optJson = opt ? lib::Json(*opt) : lib::Json(nullptr);
    G::game->addAction("/log", lib::Json{{"type", type}, {"quantity", quantity}, {"opt", optJson}});
    G::game->trackEvent("consumeTokens", type, lib::Json{{"quantity", quantity}, {"opt", optJson}});
    return true;
}

void Member::levelCompleted(std::uint32_t levelId, std::uint32_t score, std::uint32_t tokens_, std::uint32_t stars_) {
    // Levels are indexed by id; an id never played before leaves 0 in the slots it skips.
    const bool recorded = levelId < highScores.size();
    // The test for an unrecorded level lets a first score of 0 be stored. Stars are written
    // together with a score that beats the old one; an equal or lower score leaves both as they
    // were.
    if (!recorded || highScores[levelId] < score) {
        // Winning level 3 with two entries recorded grows the list to four, with 0 in slot 2.
        if (highScores.size() <= levelId) highScores.resize(std::size_t(levelId) + 1, 0);
        if (stars.size() <= levelId) stars.resize(std::size_t(levelId) + 1, 0);
        highScores[levelId] = score;
        stars[levelId] = stars_;
        // Recounted from the whole list, so replacing a level's stars does not count them twice.
        // The 64-bit sum is capped when stored.
        std::uint64_t sum = 0;
        for (std::uint32_t s : stars) sum += s;
        totalStars = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, kUInt32Max));
    }
    // Widened before adding 1, so the largest id does not wrap to 0. Replaying an earlier level
    // never lowers the unlocked one.
    if (static_cast<std::uint64_t>(levelId) + 1 > unlockedLevel) {
        unlockedLevel = clampToUInt32(static_cast<std::int64_t>(levelId) + 1);
        save(false);
    }
    changeTokens(tokens_);
    addLife();
    save(false);
    // Reported at every win of these levels, not just the first.
    if (levelId == 0) G::game->achievement("worldcupFirst");
    if (levelId == 2) G::game->achievement("worldcup3");
}

void Member::arcadeGameOver(std::uint32_t score, std::uint32_t tokens_) {
    if (score > arcadeHighScore) {
        // Tested before the high score is overwritten: 0 means no positive score has been recorded
        // yet.
        if (arcadeHighScore == 0) G::game->achievement("arcadeFirst");
        arcadeHighScore = score;
        // The reported score is capped at the signed 32-bit maximum, while the stored one keeps
        // its full value.
        G::game->highscore("highscore", static_cast<std::int32_t>(
                                            std::min<std::uint32_t>(score, std::numeric_limits<std::int32_t>::max())));
    }
    changeTokens(tokens_);
    save(false);
}

std::uint32_t Member::premium() const { return G::game->account().premium; }

// Holding 5 tokens, a delta of -8 logs a warning and leaves 0. The signal is dispatched even when
// the amount stays the same, and saving is left to the caller.
void Member::changeTokens(std::int64_t delta) {
    const std::int64_t wanted = static_cast<std::int64_t>(tokens) + delta;
    if (wanted < 0 || wanted > static_cast<std::int64_t>(kUInt32Max)) {
        log().warn("addTokens:", tokens, "+", delta, "leaves the token range, held at its end");
    }
    tokens = clampToUInt32(wanted);
    signalTokensChanged.dispatch();
}

void Member::pruneReceivedRequests(double now) {
    if (!receivededRequest.is_object()) {
        log().error("fromJSON: receivededRequest is not a record, emptied:", receivededRequest.dump());
        receivededRequest = lib::Json::object();
        return;
    }
    const double oldest = now - G::tuning->livesRequestDelayMs;
    // erase() returns the following entry, so the iterator is advanced by hand only for entries
    // that are kept. A time exactly at the limit stays.
    for (auto it = receivededRequest.begin(); it != receivededRequest.end();) {
        // A time that is no number cannot be young: it goes too.
        if (it->is_number() && it->get<double>() >= oldest) {
            ++it;
        } else {
            it = receivededRequest.erase(it);
        }
    }
}

}
