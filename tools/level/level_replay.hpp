#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_passability.hpp"

namespace tools {

struct Replay {
    bool reachedGoal = false;
    // Where the runner fell, if it did, and how many of the inputs had been given by then.
    double fellAt = -1;
    std::size_t inputsGiven = 0;
};

// Plays a way through story level `id` (as Level::getLevel gives it now) as inputs in a headless
// run of the game, without power-ups, on a desktop or a touch device: the proof that a way the
// checker found is one the game lets a player take.
Replay replayWay(std::uint32_t id, const std::vector<Move>& way, bool touch);

}  // namespace tools
