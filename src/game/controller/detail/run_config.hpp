#pragma once
#include <initializer_list>

#include "game/g.hpp"
#include "game/services/mini_game.hpp"
#include "lib/utils/json.hpp"

namespace game::detail {

// A number of the configuration at that path, read at the moment of use; the fallback when
// the path is missing or holds something else.
inline double configNumber(std::initializer_list<const char*> path, double fallback) {
    const lib::Json* node = &G::game->config;
    for (const char* key : path) {
        if (!node->is_object()) return fallback;
        auto it = node->find(key);
        if (it == node->end()) return fallback;
        node = &*it;
    }
    return node->is_number() ? node->get<double>() : fallback;
}

}  // namespace game::detail
