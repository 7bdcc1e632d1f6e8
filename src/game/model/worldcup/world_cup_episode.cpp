/*
 * Opens a tournament's gate for premium currency, for tokens or with three friends' help. All
 * three ways end in unlock(), which marks the record, stores it as the profile's episode, saves
 * and then signals. Asking for help and recording a friend store the record too, even while it is
 * locked. Prices come from G.tuning and the charges go through G.game and G.member.
 */
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/run_tuning.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/model_signals.hpp"
#include "game/services/game_object.hpp"
#include "lib/log/log.hpp"
#include "lib/meta/meta_builder.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/utils/number_text.hpp"

namespace game {

namespace {

constexpr double kPriceStep = 10000;

lib::Logger& log() { return lib::Log::use("WorldCupEpisode"); }

bool isEmpty(const std::optional<std::string>& slot) { return !slot || slot->empty(); }

bool fills(const std::optional<std::string>& slot, const std::string& id) { return slot && *slot == id; }

// The player's own social id, now and as the profile was loaded with.
bool isPlayersOwnId(const std::string& id) {
    if (fills(G::game->account().facebookId, id)) return true;
    return fills(G::member->fid, id);
}

}

const lib::MetaDescriptor& WorldCupEpisode::metaDescriptor() {
    static const lib::MetaDescriptor meta = lib::MetaDescriptor::make<WorldCupEpisode>(
        "zelmo.model.WorldCupEpisode", [](lib::MetaBuilder<WorldCupEpisode>& m) {
            m.toJSON("year,unlocked,friend1,friend2,friend3");
            m.field("year", &WorldCupEpisode::year);
            m.field("unlocked", &WorldCupEpisode::unlocked);
            m.field("friend1", &WorldCupEpisode::friend1);
            m.field("friend2", &WorldCupEpisode::friend2);
            m.field("friend3", &WorldCupEpisode::friend3);
        });
    return meta;
}

WorldCupEpisode::WorldCupEpisode(std::uint32_t year_, bool unlocked_) : year(year_), unlocked(unlocked_) {}

// A year between two tournaments rounds down: 2020 gives 6 / 4 = 1.
std::uint32_t WorldCupEpisode::index() const { return year > FIRST_YEAR ? (year - FIRST_YEAR) / YEAR_STEP : 0; }

std::uint32_t WorldCupEpisode::gatesPassed() const {
    const std::uint32_t k = index();
    // For 2022, k is 2: locked gives 1, unlocked gives 2. The k > 0 test keeps a locked first
    // tournament at 0, where the unsigned k - 1 would wrap.
    return k > 0 && !unlocked ? k - 1 : k;
}

std::uint32_t WorldCupEpisode::tokenPrice() const {
    const double k = static_cast<double>(index());
    const RunTuning::Costs& costs = G::tuning->costs;
    const double rate = costs.episodeRate, power = costs.episodePow, base = costs.episodeBase;
    const std::uint32_t p = lib::MathUtils::toUInt32(rate * std::pow(k, power) + base);
    // With a rate of 5000, a power of 2 and a base of 1000, 2022 gives p = 21000, then ceil(2.1) *
    // 10000 = 30000. The step is a double, so the division keeps the fraction that ceil needs.
    return lib::MathUtils::toUInt32(std::ceil(p / kPriceStep) * kPriceStep);
}

bool WorldCupEpisode::buyWithBucks() {
    if (!unlocked) {
        const double price = G::tuning->premium.episode;
        // Capped at the largest int, so the cast below can't turn a huge price negative.
        const auto quantity = std::min<std::uint32_t>(lib::MathUtils::toUInt32(price), std::numeric_limits<int>::max());
        if (!G::game->consumePremium(static_cast<int>(quantity), "episode")) return false;
    }
    unlock();
    return true;
}

bool WorldCupEpisode::buyWithTokens() {
    if (!unlocked) {
        // The charge comes before unlock(), so a refusal returns with the record still locked and
        // not stored.
        if (!G::member->consumeTokens(tokenPrice(), "episode", lib::numberToString(year))) return false;
    }
    unlock();
    return true;
}

void WorldCupEpisode::inviteFriends() {
    G::signals->signalEpisodeHelpAsked.dispatch(year);
    storeInProfile();
}

void WorldCupEpisode::addFriend(const std::string& id) {
    // A helper is counted once, and the player never helps themself.
    const bool counts =
        !id.empty() && !isPlayersOwnId(id) && !fills(friend1, id) && !fills(friend2, id) && !fills(friend3, id);
    if (counts) {
        if (isEmpty(friend1)) {
            friend1 = id;
        } else if (isEmpty(friend2)) {
            friend2 = id;
        } else if (isEmpty(friend3)) {
            friend3 = id;
        }
    } else {
        log().info("addFriend: help from", id, "not counted for", year);
    }
    // Tested after every answer, counted or not: with a and b recorded, another b stores the
    // record at 2 friends, while c makes 3 and unlocks.
    if (friendCount() == 3) {
        unlock();
    } else {
        storeInProfile();
    }
}

int WorldCupEpisode::friendCount() const {
    return (isEmpty(friend1) ? 0 : 1) + (isEmpty(friend2) ? 0 : 1) + (isEmpty(friend3) ? 0 : 1);
}

// The flag is set first so that the saved record is unlocked; the signal goes last, once the
// profile holds it.
void WorldCupEpisode::unlock() {
    unlocked = true;
    storeInProfile();
    G::signals->signalEpisodeUnlocked.dispatch(year);
}

void WorldCupEpisode::storeInProfile() {
    // lock() gives null for a record that no shared_ptr owns, where shared_from_this() would
    // throw, so builds without assertions reach the warning below.
    auto self = weak_from_this().lock();
    assert(self && "episodes are made with std::make_shared");
    if (!self) {
        log().warn("episode", year, "not stored: not made as a shared episode");
        return;
    }
    G::member->episode = std::move(self);
    G::member->save(true);
}

}
