#pragma once
#include <array>
#include <cstdint>

#include "game/model/level/level_element.hpp"

namespace game {

class Level;

// The level streamer (G.clevel): turns the current level's elements into map elements as the
// runner advances. It places each element once it comes within APPEARANCE_DISTANCE ahead of
// the runner, removes every map element that has fallen REMOVAL_DISTANCE behind, asks an
// arcade level for its next block when the list runs out, places a story level's goal and
// raises the distance banners. One per boot; the run loop calls setup() when a run starts
// (after the map reset) and update() with the runner's z on every running tick. The registry's
// null form (before a boot) streams nothing.
//
//   update(distance)
//     ├─ sweep     map elements 300 behind (or with no z) -> G.cmap->remove
//     ├─ spawn     next level elements within 1000 ahead  -> add -> G.cmap->retrieve/add
//     ├─ arcade    list used up: purge + extend, index back to 0
//     └─ banner    one "distance" HUD event per mark passed (100, 250, 500, 1000, 1500 m, ...)
class CLevel {
public:
    static constexpr std::int32_t APPEARANCE_DISTANCE = 1000;
    static constexpr std::int32_t REMOVAL_DISTANCE = -300;
    // Distance banner marks in metres; past the last, every 500 m.
    static constexpr std::array<double, 3> DISTANCE_STEP = {100, 250, 500};

    CLevel() = default;
    virtual ~CLevel() = default;
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Starts streaming `level` (not owned: the run loop keeps it for the run and after).
    virtual void setup(Level& level);
    // One frame's work; `distance` is the runner's z.
    virtual void update(double distance);
    // Places one level element on the map, after the previous one.
    virtual void add(const LevelElement& levelElement);
    // Places the goal at `z`.
    virtual void addGoal(double z);

    static double distanceToMeter(double distance) { return distance / 40; }
    // The level being streamed, or null before the first setup.
    Level* currentLevel() const { return m_level; }

private:
    void sweep(double distance);
    void showDistance(double distance);

    Level* m_level = nullptr;
    std::int32_t m_index = 0;
    // The z of the last placed level element, cut to a whole number.
    std::int32_t m_lastZ = 0;
    // The last coin placed since setup: coin lines turn by 1/3 radian per 100 units. Kept as
    // values, so a caught coin spinning away does not bend the line behind it.
    bool m_hasLastCoin = false;
    double m_lastCoinAngle = 0;
    double m_lastCoinZ = 0;
    std::uint32_t m_stepIndex = 0;
    double m_nextMark = DISTANCE_STEP[0];
};

}
