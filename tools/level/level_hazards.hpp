#pragma once
#include <string>
#include <vector>

#include "game/model/level/level_element.hpp"

// The level elements that can make the runner fall, and the frames at which they can meet it,
// for the passability search (level_passability.cpp).
namespace tools::hazards {

constexpr double kDt = 1.0 / 60;
constexpr int kTimingFrames = 1;  // every hazard meets the runner a frame early and late
constexpr double kRunnerX = -5, kRunnerWidth = 11, kRunnerDepth = 21;
constexpr double kStretcherCentre = 80;
constexpr int kEveryLane = 9;

enum class Need { Avoid, Jump, Slide, SlideNearCentre };

struct Box {
    double x, z, w, d;
};

// Where a moving defender's hazard holds. Its path depends on the runner's lane: a lane path
// is the one it takes toward a runner that rests on `forLane` from the moment it appears; its
// reach holds whatever the runner does, and is used once the runner has left its lane.
enum class Holds { Always, RunnerKeptLane, RunnerChangedLane };

struct Hazard {
    Need need = Need::Avoid;
    Box box{};
    std::string what;
    double z = 0;
    int from = 0;                // first frame it overlaps the runner along the pitch
    std::vector<double> x;       // its x at frames from, from + 1, ...
    std::vector<double> spread;  // how far either side of x it may be at those frames (a reach)
    int setsOff = -1;            // a lane path's first frame of running
    Holds holds = Holds::Always;
    int forLane = kEveryLane;
    int element = -1;  // the level element of a moving defender
    int window = -1;   // and the index of its window
    int to() const { return from + static_cast<int>(x.size()) - 1; }
};

// The frames during which a moving defender's path depends on the runner's lane: from the
// first frame it sets off on any lane path to the last frame any of its hazards can meet the
// runner.
// Windows are kept in order of `start`.
struct Window {
    int start = 0;
    int end = 0;
};

struct Track {
    std::vector<double> z;  // the runner's z at each frame
    std::vector<double> v;  // and its speed
};

struct Hazards {
    std::vector<Hazard> list;
    std::vector<Window> windows;
};

// Whether a runner at `runnerX` overlaps, sideways, a box at `hx` that may stand up to `spread`
// either side of it.
inline bool overlapsAcross(double runnerX, double hx, double spread, const Box& b) {
    return runnerX + kRunnerX < hx + spread + b.x + b.w && runnerX + kRunnerX + kRunnerWidth > hx - spread + b.x;
}

// Every hazard of `elements` (as a level lists them: each distance from the one before) along
// the runner's `track`, widened by the timing margin, with the windows of moving defenders.
Hazards hazardsOf(const std::vector<game::LevelElement>& elements, const Track& track);

}
