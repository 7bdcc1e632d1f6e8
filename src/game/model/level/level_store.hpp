#pragma once
#include <string>
#include <unordered_map>

#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "lib/utils/json.hpp"

namespace game {

// The level stores of one boot: the levels table, the patterns and the generators by name, as
// LevelData last filled them, and the packaged folder whose data/ holds their fallback copies.
// G.levels points at the one in use (the registry's own until a boot or a test swaps it); Level,
// LevelPattern, LevelGenerator and LevelData read and fill it through there.
struct LevelStore {
    lib::Json levels;
    std::unordered_map<std::string, LevelPattern> patterns;
    std::unordered_map<std::string, LevelGenerator> generators;
    std::string packagedFolder = "assets";
};

}
