#include <string>
#include <vector>

#include "game/controller/c_powerup.hpp"
#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/powerup.hpp"

namespace game {

// Untyped power-up slots are given a name from the power-up controller's visible list.
std::vector<std::string> Level::visiblePowerups() {
    std::vector<std::string> names;
    if (!G::cpowerup) return names;
    for (const Powerup* powerup : G::cpowerup->list) names.push_back(powerup->name);
    return names;
}

}  // namespace game
