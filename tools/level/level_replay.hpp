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

// The shipped story speeds of level `id` (configuration speed.story), on a touch device 0.9 of
// them.
RunnerSpeeds storySpeeds(std::uint32_t id, bool touch);

// Plays a way through story level `id` (as Level::getLevel gives it now) as inputs in a headless
// run of the game, without power-ups, on a desktop or a touch device: the proof that a way the
// checker found is one the game lets a player take.
Replay replayWay(std::uint32_t id, const std::vector<Move>& way, bool touch);

// Proves story level `id` (as Level::getLevel gives it now): on a desktop and on a touch device,
// the checker finds a way through and that way, replayed, reaches the goal. Empty when proven,
// else what failed.
std::string proveLevel(std::uint32_t id);

}
