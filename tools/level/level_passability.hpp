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

// One input of a way through: given when the runner has reached `z`, before the next frame.
struct Move {
    double z;
    std::string input;  // "left", "right", "up", "down"
};

struct Passability {
    bool passable = true;
    // Where the last way through ended (the runner's z) and what closed it.
    double blockedZ = 0;
    std::string blockedBy;
    // One way through, when asked for.
    std::vector<Move> path;
};

// Decides whether a player could get through a level's layout without falling, by searching
// every way the runner can move: lane changes (0.3 s per lane, eased; the next one a couple of
// frames after arriving), jumps (the runner's take-off speed and gravity from C; a new take-off
// only once the jump's animation is over) and slides (protected in frames 5 to 31, also as a
// dive out of a jump), frame by frame at 60 Hz, against the pitch's hazards as the collision
// rules treat them:
//   - plots and injured defenders must be jumped; wheels, signs and wall defenders avoided;
//   - blocking defenders, referees and pitch invaders must be slid into, and stay where they
//     were tackled; blocking defenders side-step into the runner's lane;
//   - tacklers run at the runner and tackle, so they must be jumped;
//   - a stretcher blocks its lane and both neighbours except for a slide near its middle.
// Players that move follow their behaviours' paths: a pitch invader its straight course, a
// blocker or a tackler the path it takes toward a runner resting on the runner's lane. That
// path holds for a runner that keeps its lane from the moment the defender could set off; a
// runner that changes lanes meanwhile meets the defender's reach instead: everywhere it could
// be for any runner, bounded by its speed and how fast it turns (level_hazards.cpp). Every
// hazard is met a frame early and late, and the protected slide frames are one shorter at each
// end, so that no way through hangs on a single frame of timing.
// The search is a model; the proof is the game: tools/level/level_replay plays the way found as
// inputs in a headless run, and the seed finder ships only layouts whose way reaches the goal
// there, on a desktop and on a touch device.
class LevelPassability {
public:
    explicit LevelPassability(RunnerSpeeds speeds);

    // `elements` as a level lists them (each distance from the one before), from the start.
    // With `withPath`, a passable result also carries the inputs of one way through (this
    // keeps every frame's states, so it is meant for tests of single levels).
    Passability check(const std::vector<game::LevelElement>& elements, bool withPath = false) const;

private:
    RunnerSpeeds m_speeds;
};

}
