#include "level/level_hazards.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/c.hpp"

namespace tools::hazards {

namespace {

constexpr double kAppearance = 1000;  // the streamer places elements this far ahead
constexpr double kPlayerSpeed = 200;  // the speed of the pitch's players
constexpr double kStep = kPlayerSpeed * kDt;
constexpr double kTurnRate = kDt * M_PI;  // the share of its aim a player turns by each frame
constexpr double kTackleStart = 600;      // a tackler starts running this close
constexpr double kBlockLead = 20;         // a blocker watches a point this far ahead of the runner
constexpr double kFarthestRunnerX = game::C::LANE_WIDTH;

constexpr Box kSmall{-50, -20, 101, 21};   // plot
constexpr Box kLarge{-50, -40, 101, 41};   // wheel, sign
constexpr Box kPlayer{-20, -10, 41, 21};   // defenders, referees, pitch invaders
constexpr Box kInjured{-40, -10, 81, 21};  // a defender lying across
constexpr Box kStretcher{-110, -30, 221, 41};

// Adds frame `k` to a hazard that stands somewhere between `nearest` and `farthest` along the
// pitch (at `x`) while its box can overlap the runner; false once it has surely passed it.
bool spans(Hazard& h, std::size_t k, double rz, double nearest, double farthest, double x, double spread = -1) {
    if (rz + kRunnerDepth > nearest + h.box.z && rz < farthest + h.box.z + h.box.d) {
        if (h.x.empty()) h.from = static_cast<int>(k);
        h.x.push_back(x);
        if (spread >= 0) h.spread.push_back(spread);
        return true;
    }
    return h.x.empty() && rz <= farthest + h.box.z + h.box.d;
}

bool follow(Hazard& h, std::size_t k, double rz, double hz, double x) { return spans(h, k, rz, hz, hz, x); }

bool onPitch(double z, double runnerZ) { return z <= runnerZ + kAppearance; }

// Fills the frames where a standing element meets the runner along the pitch.
void standing(Hazard& h, double x, const Track& t) {
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        if (!follow(h, k, t.z[k], h.z, x)) break;
    }
}

// A player moving along a fixed yaw from frame `start` on, until it meets the runner and is
// tackled (it then lies where it was).
void moving(Hazard& h, double x, int start, double yaw, const Track& t) {
    double travelled = 0;
    for (std::size_t k = static_cast<std::size_t>(std::max(start, 0)); k < t.z.size(); ++k) {
        if (h.x.empty()) travelled = kStep * (static_cast<double>(k) - start);
        if (!follow(h, k, t.z[k], h.z - travelled * std::cos(yaw), x - travelled * std::sin(yaw))) break;
    }
}

// A tackler facing a runner that keeps to `runnerX`: it turns toward twice the bearing (at
// most a quarter turn), runs once the runner is within 600 (with a lead of a fifth of its
// speed) and keeps its heading through the tackle.
void tackling(Hazard& h, double x, double runnerX, const Track& t) {
    double hx = x, hz = h.z, yaw = 0;
    bool running = false, tackling = false;
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        const double rz = t.z[k];
        if (!running && !onPitch(hz, rz)) continue;
        const double dx = runnerX - hx;
        const double dz = rz + std::trunc(t.v[k]) / 5 - hz;
        if (!running && std::abs(dz) < kTackleStart) {
            running = true;
            h.setsOff = static_cast<int>(k);
        }
        if (running && !tackling && std::hypot(runnerX - hx, rz - hz) < 100 && std::abs(dx) < 80) tackling = true;
        if (running) {
            hx -= kStep * std::sin(yaw);
            hz -= kStep * std::cos(yaw);
        }
        if (!tackling) {
            double aim = std::clamp(2 * std::atan2(-dx, -dz), -M_PI / 2, M_PI / 2);
            yaw += (aim - yaw) * kTurnRate;
        }
        if (!follow(h, k, rz, hz, hx)) break;
    }
}

// Where a tackler can be whatever the runner does. It sets off at the same frame for any
// runner (only the distance along the pitch counts); from then on each frame takes it between
// cos(yaw) and one step nearer, where |yaw| stays under a bound that follows the largest aim
// it could have: twice the bearing of a runner at most a lane beyond the far side, at most a
// quarter turn.
void tacklerReach(Hazard& h, double x, const Track& t) {
    double nearest = h.z, farthest = h.z, yawBound = 0, sideways = 0;
    bool running = false;
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        const double rz = t.z[k];
        if (!running && !onPitch(h.z, rz)) continue;
        const double lead = std::trunc(t.v[k]) / 5;
        if (!running && std::abs(rz + lead - h.z) < kTackleStart) running = true;
        const double ahead = nearest - rz - lead;
        const double dxBound = kFarthestRunnerX + std::abs(x) + sideways;
        const double aimBound = ahead > 0 ? std::min(M_PI / 2, 2 * std::atan(dxBound / ahead)) : M_PI / 2;
        if (running) {
            nearest -= kStep;
            farthest -= kStep * std::cos(yawBound);
            sideways += kStep * std::sin(yawBound);
        }
        yawBound += std::max(0.0, aimBound - yawBound) * kTurnRate;
        if (!spans(h, k, rz, nearest, farthest, x, sideways)) break;
    }
}

// A blocking defender facing a runner that keeps to `runnerX`: it stands while the runner is
// within 10 degrees of straight ahead, side-steps once it is more than 20 degrees off (turning
// toward a quarter turn, so it also comes a little nearer) and turns to chase once passed.
void blocking(Hazard& h, double x, double runnerX, const Track& t) {
    double hx = x, hz = h.z, yaw = 0;
    bool running = false, spawned = false, met = false;
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        const double rz = t.z[k];
        if (!spawned && !onPitch(hz, rz)) continue;
        const double dx = runnerX - hx;
        const double dz = rz + kBlockLead - hz;
        const double bearing = std::atan2(-dx, -dz);
        if (spawned) {
            if (!running && std::abs(bearing) > M_PI / 9) {
                running = true;
                if (h.setsOff < 0) h.setsOff = static_cast<int>(k);
            } else if (running && std::abs(bearing) < M_PI / 18) running = false;
        }
        spawned = true;
        double aim = bearing;
        // Once it touches the runner it is tackled (or the runner falls): it lies where it was.
        if (met) running = false;
        if (running) {
            aim = dz < 0 ? (bearing > 0 ? M_PI / 2 : -M_PI / 2) : (yaw > 0 ? M_PI : -M_PI);
            hx -= kStep * std::sin(yaw);
            hz -= kStep * std::cos(yaw);
        }
        yaw += (aim - yaw) * kTurnRate;
        if (!follow(h, k, rz, hz, hx)) break;
        met = met || (!h.x.empty() && overlapsAcross(runnerX, hx, 0, h.box));
    }
}

// Where a blocker can be whatever the runner does. It stands until the runner could be more
// than 20 degrees off its line (a runner at most a lane beyond the far side), then each frame
// may take it a step nearer; while the runner is surely short of it, it faces the runner's side
// of the pitch and cannot step back. Sideways it moves by the sine of its yaw, whose bound
// follows the largest aim it could have: the runner's bearing while it stands, a quarter turn
// once it may run.
void blockerReach(Hazard& h, double x, const Track& t) {
    double nearest = h.z, farthest = h.z, yawBound = 0, sideways = 0;
    bool spawned = false, canRun = false, canTurnBack = false, chasing = false;
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        const double rz = t.z[k];
        if (!spawned && !onPitch(h.z, rz)) continue;
        spawned = true;
        const double dxBound = kFarthestRunnerX + std::abs(x) + sideways;
        const double ahead = nearest - rz - kBlockLead;
        if (!canRun && (ahead <= 0 || dxBound > ahead * std::tan(M_PI / 9))) canRun = true;
        if (ahead <= 0) canTurnBack = true;
        // It chases only from where the runner passed it, and the runner outruns it: it is never
        // further on than a step a frame since the runner passed where it stood.
        if (!chasing && rz + kBlockLead >= h.z) {
            chasing = true;
            farthest = std::max(farthest, rz + kBlockLead);
        }
        if (canRun) {
            nearest -= kStep;
            sideways += kStep * std::sin(std::min(yawBound, M_PI / 2));
        }
        if (chasing) farthest += kStep;
        const double aimBound = canTurnBack ? M_PI : canRun ? M_PI / 2 : std::atan2(dxBound, ahead);
        yawBound += std::max(0.0, aimBound - yawBound) * kTurnRate;
        if (!spans(h, k, rz, nearest, farthest, x, sideways)) break;
    }
}

int firstFrame(const Track& t, auto&& condition) {
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        if (condition(k)) return static_cast<int>(k);
    }
    return static_cast<int>(t.z.size());
}

// A moving defender: its paths toward a runner resting on each lane, and its reach.
void movingDefender(Hazards& out, Hazard h, int element, double x, const Track& t, bool tackler) {
    h.element = element;
    for (int lane = -1; lane <= 1; ++lane) {
        // Its path toward a runner on `lane`, with a frame's step either side for timing.
        Hazard path = h;
        path.holds = Holds::RunnerKeptLane;
        path.forLane = lane;
        const double runnerX = lane * double(game::C::LANE_WIDTH);
        tackler ? tackling(path, x, runnerX, t) : blocking(path, x, runnerX, t);
        path.spread.assign(path.x.size(), kStep);
        if (!path.x.empty()) out.list.push_back(std::move(path));
    }
    h.holds = Holds::RunnerChangedLane;
    tackler ? tacklerReach(h, x, t) : blockerReach(h, x, t);
    if (!h.x.empty()) out.list.push_back(std::move(h));
}

void widen(Hazard& h) {
    for (int i = 0; i < kTimingFrames && h.from > 0; ++i) {
        h.x.insert(h.x.begin(), h.x.front());
        if (!h.spread.empty()) h.spread.insert(h.spread.begin(), h.spread.front());
        --h.from;
    }
    for (int i = 0; i < kTimingFrames; ++i) {
        h.x.push_back(h.x.back());
        if (!h.spread.empty()) h.spread.push_back(h.spread.back());
    }
}

}

Hazards hazardsOf(const std::vector<game::LevelElement>& elements, const Track& t) {
    Hazards out;
    double lastZ = 0;
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const game::LevelElement& e = elements[index];
        const double z = e.distance + lastZ;
        lastZ = std::trunc(z);
        const double x = e.lane * game::C::LANE_WIDTH;
        Hazard h;
        h.box = kPlayer;
        h.what = e.className + (e.type.empty() ? "" : ":" + e.type);
        h.z = z;
        if (e.className == "obstacle") {
            h.need = e.type == "plot" ? Need::Jump : Need::Avoid;
            h.box = e.type == "plot" ? kSmall : kLarge;
            standing(h, x, t);
        } else if (e.className == "defender") {
            if (e.type == "goal") continue;  // the goalkeeper has no hitbox
            if (e.type == "injured") {
                h.need = Need::Jump;
                h.box = kInjured;
                standing(h, x, t);
            } else if (e.type == "wall") {
                standing(h, x, t);
            } else if (e.type == "tackle" || e.type == "block") {
                // A tackler is jumped (it tackles low); a blocker is slid into.
                const bool tackler = e.type == "tackle";
                h.need = tackler ? Need::Jump : Need::Slide;
                movingDefender(out, h, static_cast<int>(index), x, t, tackler);
                continue;
            } else {
                h.need = Need::Slide;  // a defender without a known type stands still
                standing(h, x, t);
            }
        } else if (e.className == "referee") {
            h.need = Need::Slide;
            standing(h, x, t);
        } else if (e.className == "streaker") {
            h.need = Need::Slide;
            int spawn = firstFrame(t, [&](std::size_t k) { return z < t.z[k] + kAppearance; });
            moving(h, x, spawn, std::atan2(2 * x, 1000), t);
        } else if (e.className == "stretcher") {
            h.need = Need::SlideNearCentre;
            h.box = kStretcher;
            standing(h, x, t);
        } else {
            continue;  // tokens, power-ups and spacers never trip the runner
        }
        if (!h.x.empty()) out.list.push_back(std::move(h));
    }
    for (Hazard& h : out.list) widen(h);

    // A moving defender's window opens as it sets off toward the first of the lanes (a frame
    // early) and closes with the last of its hazards; windows are numbered in order of opening.
    // Before that it only turns on the spot, toward a runner too far off to turn it much.
    std::map<int, Window> byElement;
    for (const Hazard& h : out.list) {
        if (h.element < 0) continue;
        auto [it, fresh] = byElement.try_emplace(h.element, Window{h.from, h.to()});
        if (h.setsOff >= 0) it->second.start = std::min(it->second.start, std::max(0, h.setsOff - kTimingFrames));
        it->second.start = std::min(it->second.start, h.from);
        it->second.end = std::max(it->second.end, h.to());
    }
    std::vector<std::pair<Window, int>> ordered;
    for (const auto& [element, window] : byElement) ordered.push_back({window, element});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
    std::map<int, int> indexOf;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        out.windows.push_back(ordered[i].first);
        indexOf[ordered[i].second] = static_cast<int>(i);
    }
    for (Hazard& h : out.list) {
        if (h.element >= 0) h.window = indexOf[h.element];
    }
    return out;
}

}
