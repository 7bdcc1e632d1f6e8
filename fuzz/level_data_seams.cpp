// The level stores that LevelData fills once its checks pass. The fuzz target only runs the
// checks, so the stores are left out of it and these stand in for them at link time; the
// registry's level store only tells where the packaged files are.
#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_store.hpp"

namespace game {

namespace {
LevelStore s_levels;
}
LevelStore* G::levels = &s_levels;

void LevelPattern::onLoad(const lib::Json&) {}
void LevelGenerator::onLoad(const lib::Json&) {}
void Level::onLoad(const lib::Json&) {}

}
