#include <string>
#include <vector>

#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/powerup.hpp"
#include "game/model/run_links.hpp"

namespace game {

// Untyped power-up slots are given a name from the power-up controller's visible list.
std::vector<std::string> Level::visiblePowerups() { return run_links::visiblePowerupNames(); }

}
