/*
 * Builds the list of matches and gates from the profile, the configured level count and a seeded
 * random sequence. For each tournament it adds a gate (except before the first), seeds the
 * sequence, draws the countries, picks the player's opponents and spreads levels over each match's
 * minutes. The order of the random calls is part of the result: one call more or less shifts what
 * follows in that tournament. The finished lists replace the old ones together, and currentStep
 * and setCurrentLevelId then index into them.
 */
#include "game/controller/c_world_cup.hpp"

#include <algorithm>
#include <string>

#include "game/c.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "lib/utils/math_utils.hpp"

namespace game {

namespace {

// A match's first minute and each step after it lie between 10 and 50, and levels stop before 90.
// The first minute is thus below the end, so a match gets at least one level while the count
// lasts, and at most eight (10, 20, ... 80).
constexpr std::int32_t kMinuteMin = 10;
constexpr std::int32_t kMinuteStepMax = 50;
constexpr std::int32_t kMatchEnd = 90;

// What the schedule reads of the profile; a new profile's values without one.
struct Progress {
    std::uint32_t unlockedLevel = 0;
    std::shared_ptr<WorldCupEpisode> episode;
    const std::vector<std::uint32_t>* stars = nullptr;

    // The profile's list may be shorter than the schedule; levels beyond it have 0 stars.
    std::uint32_t starsOf(std::uint32_t id) const { return stars && id < stars->size() ? (*stars)[id] : 0; }
};

std::uint32_t levelCount() {
    const double n = G::tuning->levelCount;
    // Written as a negation so that NaN gives 0 as well as zero and negative counts.
    if (!(n > 0)) return 0;
    if (n > CWorldCup::MAX_LEVELS) {
        lib::Log::use("CWorldCup").warn("nbLevel", n, "is more than the schedule holds, cut to", CWorldCup::MAX_LEVELS);
        return CWorldCup::MAX_LEVELS;
    }
    return lib::MathUtils::toUInt32(n);
}

// The 32 countries of episode k: the 2014 draw as it stands, later ones shuffled with G.ran;
// then the player's group moved to the front.
std::vector<std::string_view> draw(std::uint32_t k) {
    std::vector<std::string_view> pot(C::COUNTRIES_2014.begin(), C::COUNTRIES_2014.end());
    std::vector<std::string_view> drawn;
    if (k == 0) {
        drawn = pot;
    } else {
        while (!pot.empty()) {
            // Each pick is removed from the pot, so no country is drawn twice.
            const auto i = G::ran->pseudoRandomInt(0, static_cast<std::int32_t>(pot.size()) - 1);
            drawn.push_back(pot[static_cast<std::size_t>(i)]);
            pot.erase(pot.begin() + i);
        }
    }
    const auto at = std::find(drawn.begin(), drawn.end(), CWorldCup::TEAM);
    // Groups are blocks of four: position 13 gives 13 / 4 * 4 = 12, and places 12 to 15 move to
    // the front while the earlier groups slide back by four in order. TEAM has to be among the
    // countries for the block to lie inside the list.
    const auto group = (at - drawn.begin()) / 4 * 4;
    std::rotate(drawn.begin(), drawn.begin() + group, drawn.begin() + group + 4);
    return drawn;
}

struct Match {
    std::uint32_t type;
    std::string_view opponent;
};

// The player's seven matches of a draw (group first): three group games, then the knock-out
// rounds against the best of the draw's later quarters.
std::vector<Match> matches(const std::vector<std::string_view>& drawn) {
    std::vector<Match> out;
    for (std::size_t i = 0; i < 4; ++i) {
        if (drawn[i] != CWorldCup::TEAM) out.push_back({WorldCupLevel::MATCH_POOL, drawn[i]});
    }
    // Both ends are inclusive, so best(4, 7) compares four countries.
    auto best = [&drawn](std::size_t from, std::size_t to) {
        return CWorldCup::bestCountry({drawn.begin() + from, drawn.begin() + to + 1});
    };
    out.push_back({WorldCupLevel::MATCH_EIGHTHS, best(4, 7)});
    out.push_back({WorldCupLevel::MATCH_QUARTERS, best(8, 15)});
    out.push_back({WorldCupLevel::MATCH_SEMIFINALS, best(24, 31)});
    out.push_back({WorldCupLevel::MATCH_FINAL, best(16, 23)});
    return out;
}

}

const std::vector<WorldCupItem>& CWorldCup::generateWorldCupItems() {
    Progress progress;
    progress.unlockedLevel = G::member->unlockedLevel;
    progress.episode = G::member->episode;
    progress.stars = &G::member->stars;
    const std::uint32_t u = progress.unlockedLevel;
    // 0 when the profile has no episode, which is below any tournament year.
    const std::uint32_t storedYear = progress.episode ? progress.episode->year : 0;
    const std::uint32_t total = levelCount();

    std::vector<WorldCupItem> items;
    std::vector<std::shared_ptr<WorldCupLevel>> levels;
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; n < total; ++k) {
        const std::uint32_t year = WorldCupEpisode::FIRST_YEAR + WorldCupEpisode::YEAR_STEP * k;
        bool open = true;
        if (k > 0) {
            WorldCupItem gate(n <= u, false);
            // The gate of the stored year uses the profile's own record. Other gates get a new
            // one, unlocked if the stored year is later or the player is past level n: with n = 20
            // and no stored episode, u = 20 is locked and u = 21 open.
            if (storedYear == year) {
                gate.episode = progress.episode;
            } else {
                gate.episode = std::make_shared<WorldCupEpisode>(year, storedYear > year || u > n);
            }
            open = gate.episode->unlocked;
            gate.highlighted = n == u && !open;
            items.push_back(std::move(gate));
        }

        // Seeding per tournament makes each draw independent of the ones before it.
        G::ran->setRandomSeed(static_cast<std::int32_t>(k) + SEED_BASE);
        for (const Match& match : matches(draw(k))) {
            // Every match draws its first minute, even once the level count is reached.
            std::int32_t minute = G::ran->pseudoRandomInt(kMinuteMin, kMinuteStepMax);
            while (minute < kMatchEnd && n < total) {
                auto level =
                    std::make_shared<WorldCupLevel>(n, year, match.type, std::string(TEAM), std::string(match.opponent),
                                                    static_cast<std::uint32_t>(minute), progress.starsOf(n));
                // Behind a locked gate even level n == u is neither available nor highlighted; the
                // gate has the highlight instead.
                WorldCupItem item(open && n <= u, open && n == u);
                item.level = level;
                items.push_back(std::move(item));
                // Pushed in id order without gaps, which lets setCurrentLevelId use the id as an
                // index. The item shares the same level object.
                levels.push_back(std::move(level));
                ++n;
                minute += G::ran->pseudoRandomInt(kMinuteMin, kMinuteStepMax);
            }
        }
    }
    m_items = std::move(items);
    m_levels = std::move(levels);
    return m_items;
}

// Replaces the lists and re-seeds G.ran like any generation.
std::shared_ptr<WorldCupEpisode> CWorldCup::generateEpisode() {
    for (const WorldCupItem& item : generateWorldCupItems()) {
        if (item.episode && !item.episode->unlocked) return item.episode;
    }
    return nullptr;
}

std::size_t CWorldCup::currentStep() const {
    if (m_items.empty()) return 0;
    const Member& member = *G::member;
    // With 20 levels before the first gate, level 20 unlocked and no gate passed give index 20,
    // the gate; passing it gives 21, level 20. The sum is 64-bit so it can't wrap.
    const std::uint64_t step =
        std::uint64_t{member.unlockedLevel} + (member.episode ? member.episode->gatesPassed() : 0);
    return static_cast<std::size_t>(std::min<std::uint64_t>(step, m_items.size() - 1));
}

void CWorldCup::setCurrentLevelId(std::int32_t levelId) {
    if (levelId < 0 || static_cast<std::size_t>(levelId) >= m_levels.size()) return;
    m_currentWorldCupLevel = m_levels[static_cast<std::size_t>(levelId)];
}

std::string_view CWorldCup::bestCountry(const std::vector<std::string_view>& countries) {
    std::string_view best;
    std::size_t bestRank = C::COUNTRIES_FORCES.size();
    for (std::string_view country : countries) {
        const auto rank = static_cast<std::size_t>(
            std::find(C::COUNTRIES_FORCES.begin(), C::COUNTRIES_FORCES.end(), country) - C::COUNTRIES_FORCES.begin());
        // A country missing from the table ranks last. The first one is taken whatever its rank,
        // so only an empty input returns an empty name.
        if (best.empty() || rank < bestRank) {
            best = country;
            bestRank = rank;
        }
    }
    return best;
}

}
