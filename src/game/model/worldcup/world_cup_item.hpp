#pragma once
#include <memory>

#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_level.hpp"

namespace game {

// One row of the World Cup list: a match (`level`) or an episode's gate (`episode`), exactly
// one of the two set. Lives as long as the list the schedule generated.
struct WorldCupItem {
    WorldCupItem(bool available_, bool highlighted_) : available(available_), highlighted(highlighted_) {}

    // The row can be opened.
    bool available;
    // The row is the player's current step.
    bool highlighted;
    std::shared_ptr<WorldCupLevel> level;
    std::shared_ptr<WorldCupEpisode> episode;
};

}
