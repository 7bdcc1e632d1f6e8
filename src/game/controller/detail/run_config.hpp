#pragma once
#include <initializer_list>

#include "game/g.hpp"
#include "game/model/level/detail/json_read.hpp"
#include "game/services/game_object.hpp"
#include "lib/utils/json.hpp"

namespace game::detail {

// A number of the configuration at that path, read at the moment of use; the fallback when
// the path is missing or holds something else.
inline double configNumber(std::initializer_list<const char*> path, double fallback) {
    return configNumber(G::game->config, path, fallback);
}

}  // namespace game::detail
