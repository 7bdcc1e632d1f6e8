#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"

namespace game {

// The World Cup schedule (G.cworldcup): tournaments by year (2014, 2018, ...), each a seeded
// draw of 32 countries, the player's seven matches and, for each match, a run of levels placed
// at match minutes; from 2018 on, a gate before each tournament. The list is rebuilt on every
// call from the configured level count (`nbLevel`), the profile's progress and the shared
// sequence G.ran: nothing of it is stored, so the same table gives the same schedule on every
// device, and progress only changes availability, highlight, stars and the gate's records.
//
// One per boot, made after the profile. Generating re-seeds G.ran (k + 20 for episode k) and
// leaves it advanced. The registry's null form (before a boot) has no schedule and keeps none.
class CWorldCup {
public:
    // The player's team, and the seed of the first tournament's draw.
    static constexpr std::string_view TEAM = "br";
    static constexpr std::int32_t SEED_BASE = 20;
    // A configuration asking for more levels than this gets this many (and a warning).
    static constexpr std::uint32_t MAX_LEVELS = 10000;

    CWorldCup() = default;
    virtual ~CWorldCup() = default;
    CWorldCup(const CWorldCup&) = delete;
    CWorldCup& operator=(const CWorldCup&) = delete;

    // A fresh list, kept (with its levels) until the next generation. Called each time the
    // World Cup screen is shown.
    virtual const std::vector<WorldCupItem>& generateWorldCupItems();
    // Generates anew; the episode of the first gate that is still locked, or null.
    virtual std::shared_ptr<WorldCupEpisode> generateEpisode();

    // The player's current step in the last generated list (oldest first): levels unlocked
    // plus gates passed, which is the level to play next, or the gate the player stands at
    // while it is locked. Kept inside the list (0 when it is empty); progress is read from
    // G.member, as the list is.
    std::size_t currentStep() const;

    // The level being played: set by the run's level start with its id; an id outside the
    // last generated list is ignored and the current level stays.
    virtual void setCurrentLevelId(std::int32_t levelId);
    // The current level, or null before any; kept across generations.
    std::shared_ptr<WorldCupLevel> currentWorldCupLevel() const { return m_currentWorldCupLevel; }

    const std::vector<WorldCupItem>& items() const { return m_items; }
    // The levels of the last list; a level's position is its id.
    const std::vector<std::shared_ptr<WorldCupLevel>>& levels() const { return m_levels; }

    // The strongest of `countries` by C::COUNTRIES_FORCES; of equal strength the earlier.
    static std::string_view bestCountry(const std::vector<std::string_view>& countries);

private:
    std::vector<WorldCupItem> m_items;
    std::vector<std::shared_ptr<WorldCupLevel>> m_levels;
    std::shared_ptr<WorldCupLevel> m_currentWorldCupLevel;
};

}
