#pragma once
#include <string>
#include <vector>

#include "game/model/level/level_element.hpp"

namespace game {

// Operations on lists of level elements shared by patterns, generators and levels. Those that
// draw (changeLane, addPowerups, randomLane) draw from the shared seeded sequence G.ran, so a
// level's layout depends only on where that sequence stands.
class LevelUtils {
public:
    using Elements = std::vector<LevelElement>;

    static constexpr double MIDDLE_LANE = 0;

    // From a side lane back to the middle (no draw); from the middle to -1 or 1 (one draw).
    static double changeLane(double origin);
    // Wraps a lane into the three lanes: 2 becomes -1, -2 becomes 1; -1, 0, 1 and 1.5 stay.
    static double modLane(double lane);
    // The first element stands `start` units from the start line; an empty list is left alone.
    static Elements& setStart(Elements& list, double start);
    // The sum of the distances.
    static double length(const Elements& list);
    // Appends `items` (each joined by a link coin where two coin lines meet) and returns `list`.
    static Elements& concat(Elements& list, const Elements& items);
    // When `before` ends and `after` starts with a coin, appends a joining coin to `before`.
    static void addLinkCoin(Elements& before, const Elements& after);
    // Gives untyped power-up slots a type from `powerups` (the visible power-ups), at most one
    // per `minDistance` units on average; see the .cpp for the draws.
    static void addPowerups(Elements& list, double minDistance, const std::vector<std::string>& powerups);
    // A uniform lane -1, 0 or 1 from one draw.
    static double randomLane();
};

}
