/*
 * Keeps the loaded patterns in the store that G::levels points at and turns one into a copy placed
 * on a lane. onLoad parses entries through fromJSON and setFlags; getPattern looks names up with
 * find and copies the match; setup then shifts or mirrors that copy. G::levels must be set before
 * the pool is used.
 */
#include "game/model/level/level_pattern.hpp"

#include <unordered_map>

#include "game/g.hpp"
#include "game/model/level/level_store.hpp"
#include "game/model/level/level_utils.hpp"
#include "game/services/game_object.hpp"

namespace game {

namespace {

std::unordered_map<std::string, LevelPattern>& pool() { return G::levels->patterns; }

}

void LevelPattern::onLoad(const lib::Json& json) {
    std::unordered_map<std::string, LevelPattern> loaded;
    if (json.is_object()) {
        for (const auto& [key, list] : json.items()) {
            LevelPattern pattern;
            pattern.name = key;
            pattern.fromJSON(list);
            loaded.insert_or_assign(key, std::move(pattern));
        }
    }
    // The new map replaces the old one whole, so patterns of an earlier load do not linger, and a
    // value that is not an object empties the pool. Pointers from find do not survive a reload.
    pool() = std::move(loaded);
}

std::optional<LevelPattern> LevelPattern::getPattern(const std::string& name) {
    const LevelPattern* pattern = find(name);
    if (!pattern) return std::nullopt;
    // The plain name must exist even where the lite pattern is used. The clone then carries the
    // suffixed name.
    if (G::game->quality() < 2) {
        if (const LevelPattern* lite = find(name + std::string(LITE_VERSION_SUFFIX))) pattern = lite;
    }
    return pattern->clone();
}

const LevelPattern* LevelPattern::find(const std::string& name) {
    auto it = pool().find(name);
    return it == pool().end() ? nullptr : &it->second;
}

std::size_t LevelPattern::poolSize() { return pool().size(); }

void LevelPattern::setup(double lane, bool reverse) {
    if (lane != 0) {
        if (flags & FIXED) {
            // Written lanes are the layout.
        } else if (flags & AUTOREVERSE) {
            if (lane == (m_mirrored ? -1 : 1)) this->reverse();
        } else {
            setLane(lane);
        }
    }
    // reverse() toggles, so it is called only when the current state differs from the wanted one.
    if (reverse != m_mirrored) this->reverse();
}

void LevelPattern::setLane(double lane) {
    // Shifts add up, so a second call moves the lanes again. With lane 1, an element on 1 gives 2
    // and wraps to -1.
    for (LevelElement& e : elements) e.lane = LevelUtils::modLane(lane + e.lane);
}

void LevelPattern::reverse() {
    if (!(flags & REVERSIBLE)) return;
    for (LevelElement& e : elements) e.reverse();
    m_mirrored = !m_mirrored;
}

void LevelPattern::fromJSON(const lib::Json& list) {
    // Flags are not cleared here, so this expects a fresh pattern, as onLoad passes.
    elements.clear();
    length = 0;
    if (!list.is_array()) return;
    for (const lib::Json& item : list) {
        if (item.is_array()) {
            setFlags(item);
        } else {
            elements.push_back(LevelElement::fromJSON(item));
            length += elements.back().distance;
        }
    }
}

void LevelPattern::setFlags(const lib::Json& names) {
    if (!names.is_array()) return;
    for (const lib::Json& n : names) {
        if (!n.is_string()) continue;
        const std::string& flag = n.get_ref<const std::string&>();
        if (flag == "FIXED") flags |= FIXED;
        else if (flag == "REVERSIBLE") flags |= REVERSIBLE;
        else if (flag == "AUTOREVERSE") flags |= AUTOREVERSE;
    }
}

}
