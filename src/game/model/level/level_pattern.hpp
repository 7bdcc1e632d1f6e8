#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/level/level_element.hpp"
#include "lib/utils/json.hpp"

namespace game {

// A named, reusable run of level elements from "data/patterns.json". The class-wide pool holds
// the loaded patterns and is never changed by a user: getPattern hands out clones, which the
// generator places with setup(lane, reverse) and appends to a level.
//
// Flags: FIXED patterns keep their written lanes wherever they are placed; AUTOREVERSE ones are
// mirrored instead of shifted when placed on lane 1; only REVERSIBLE ones can be mirrored at all.
class LevelPattern {
public:
    static constexpr std::uint32_t FIXED = 1;
    static constexpr std::uint32_t REVERSIBLE = 2;
    static constexpr std::uint32_t AUTOREVERSE = 4;
    // A pattern named like another plus this suffix replaces it on low and medium devices.
    static constexpr std::string_view LITE_VERSION_SUFFIX = "_lite";

    std::string name;
    std::vector<LevelElement> elements;
    // The sum of the elements' distances.
    double length = 0;
    std::uint32_t flags = 0;

    // Rebuilds the pool from the parsed file: each key a pattern name, each value a list of
    // element entries and flag-name lists. A value that is not a list is an empty pattern.
    static void onLoad(const lib::Json& json);
    // A clone of the pattern, or of its "_lite" variant on a device of quality below 2;
    // nothing for an unknown name.
    static std::optional<LevelPattern> getPattern(const std::string& name);
    // The pooled pattern itself (no "_lite" substitution), or null.
    static const LevelPattern* find(const std::string& name);
    static std::size_t poolSize();

    // Places a fresh clone at `lane`, mirrored exactly when `reverse` (for REVERSIBLE ones).
    void setup(double lane, bool reverse = false);
    // Shifts every element by `lane`, wrapping into the three lanes.
    void setLane(double lane);
    // Mirrors a REVERSIBLE pattern across the middle lane; other patterns stay as they are.
    void reverse();
    bool mirrored() const { return m_mirrored; }
    LevelPattern clone() const { return *this; }

    // Reads one pattern's list of items: element entries and flag-name lists, in order.
    void fromJSON(const lib::Json& list);
    // Adds the known flag names of a list ("FIXED", "REVERSIBLE", "AUTOREVERSE").
    void setFlags(const lib::Json& names);

private:
    bool m_mirrored = false;
};

}
