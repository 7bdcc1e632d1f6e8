#pragma once
#include <string>

#include "lib/utils/json.hpp"

namespace game {

// One element of a pattern or of a level: what to place (className, type), where across
// (lane; x = lane * C::LANE_WIDTH), how high (y), and how far after the element before it in
// the same list (distance, in units of 1/40 m; 0 is level with it, negative is behind it).
// An empty className is a spacer, which only carries distance; an empty type is absent.
struct LevelElement {
    std::string className;  // "coin", "bonus", "obstacle", "defender", "stretcher", "streaker", "referee"
    std::string type;       // obstacle: "plot", "wheel", "sign"; defender: "block", "tackle", ...
    double lane = 0;
    double distance = 0;
    double y = 0;

    // From a file entry {c, t, l, d, y}: a non-text c or t is absent, numbers that are missing
    // or unparsable are 0.
    static LevelElement fromJSON(const lib::Json& entry);

    LevelElement clone() const { return *this; }
    // Mirrors the element across the middle lane.
    void reverse() { lane = -lane; }

    bool operator==(const LevelElement&) const = default;
};

}
