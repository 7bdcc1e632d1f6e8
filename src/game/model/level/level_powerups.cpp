#include <string>
#include <vector>

#include "game/g.hpp"
#include "game/model/level/level.hpp"

namespace game {

// Untyped power-up slots are given a name from the power-up controller's visible list.
std::vector<std::string> Level::visiblePowerups() {
    if (!G::cpowerup) return {};
    return {};
}

}  // namespace game
