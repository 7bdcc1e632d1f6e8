#pragma once
#include <string>
#include <vector>

#include "game/model/level/level_element.hpp"

namespace tools {

// How a story run's speed develops: it starts at `start` and approaches `top` exponentially
// at `acceleration` per second, as the runner does.
struct RunnerSpeeds {
    double start;
    double top;
    double acceleration;
};

struct Passability {
    bool passable = true;
    // Where the last way through ended (the runner's z) and what closed it.
    double blockedZ = 0;
    std::string blockedBy;
};

// Decides whether a player could get through a level's layout without falling, by searching
// every way the runner can move: lane changes (0.3 s per lane, eased), jumps (the runner's
// take-off speed and gravity from C) and slides (protected in frames 5 to 31), frame by frame
// at 60 Hz, against the pitch's hazards as the collision rules treat them:
//   - plots and injured defenders must be jumped; wheels, signs and wall defenders avoided;
//   - standing players (blocking defenders, referees, pitch invaders) must be slid into, and
//     blocking defenders step into any lane, so they must be slid into in every lane;
//   - tacklers run at the runner and tackle, so they must be jumped, in every lane;
//   - a stretcher blocks its lane and both neighbours except for a slide near its middle.
// Moving players (tacklers, pitch invaders) follow their paths as their behaviours move them.
class LevelPassability {
public:
    explicit LevelPassability(RunnerSpeeds speeds);

    // `elements` as a level lists them (each distance from the one before), from the start.
    Passability check(const std::vector<game::LevelElement>& elements) const;

private:
    RunnerSpeeds m_speeds;
};

}  // namespace tools
