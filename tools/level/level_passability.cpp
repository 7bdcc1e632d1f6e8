#include "level/level_passability.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "game/c.hpp"
#include "lib/utils/number_text.hpp"

// Index:
//   Hazards: the level elements that can make the runner fall, with the frames they meet it.
//   Runner states: lateral (resting on a lane or in a lane change) x vertical (running, a
//   jump frame, a slide frame).
//   Search: the set of states the runner can be in, carried frame by frame.

namespace tools {

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kTurnFrames = 18;    // 0.3 s per lane
constexpr int kSlideFrames = 49;   // the "tacle" range, frames 142 to 191
// Slide frames that tackle instead of falling are 5 to 31; a frame is kept free at each end,
// and every hazard meets the runner a frame early and a frame late, so that a way through does
// not hang on one frame of timing (frame lengths vary between screens).
constexpr int kProtectFrom = 6;
constexpr int kProtectTo = 30;
constexpr int kTimingFrames = 1;
constexpr double kLowHeight = 10;  // below this the runner meets low obstacles
constexpr double kRunnerX = -5, kRunnerWidth = 11, kRunnerDepth = 21;
constexpr double kAppearance = 1000;  // the streamer places elements this far ahead
constexpr double kPlayerSpeed = 200;  // the speed of the pitch's players
constexpr double kTackleStart = 600;  // a tackler starts running this close
constexpr double kStretcherCentre = 80;
// Hazard-free frames after which every runner state is reachable again.
constexpr int kFreeFrames = 120;

// ---- hazards ----

enum class Need { Avoid, Jump, Slide, SlideNearCentre };

struct Box {
    double x, z, w, d;
};
constexpr Box kSmall{-50, -20, 101, 21};    // plot
constexpr Box kLarge{-50, -40, 101, 41};    // wheel, sign
constexpr Box kPlayer{-20, -10, 41, 21};    // defenders, referees, pitch invaders
constexpr Box kInjured{-40, -10, 81, 21};   // a defender lying across
constexpr Box kStretcher{-110, -30, 221, 41};

constexpr int kEveryLane = 9;

struct Hazard {
    Need need;
    bool anyLane;  // it steps or runs into whichever lane the runner takes
    Box box;
    std::string what;
    double z;
    int from = 0;           // first frame it overlaps the runner along the pitch
    std::vector<double> x;  // its x at frames from, from + 1, ...
    // A moving defender's path depends on where the runner is: this path is the one it takes
    // toward a runner resting on `forLane`, and it starts moving at frame `moveFrom`.
    int forLane = kEveryLane;
    int moveFrom = -1;
    int element = -1;
    int to() const { return from + static_cast<int>(x.size()) - 1; }
};

struct Track {
    std::vector<double> z;  // the runner's z at each frame
    std::vector<double> v;  // and its speed
};

bool overlapsAlong(double runnerZ, double hz, const Box& b) {
    return runnerZ < hz + b.z + b.d && runnerZ + kRunnerDepth > hz + b.z;
}

// Fills the frames where a standing element meets the runner along the pitch.
void standing(Hazard& h, double x, const Track& t) {
    auto first = std::find_if(t.z.begin(), t.z.end(), [&](double z) { return overlapsAlong(z, h.z, h.box); });
    h.from = static_cast<int>(first - t.z.begin());
    for (auto it = first; it != t.z.end() && overlapsAlong(*it, h.z, h.box); ++it) h.x.push_back(x);
}

// A player moving along a fixed yaw from frame `start` on, until it meets the runner and is
// tackled (it then lies where it was).
void moving(Hazard& h, double x, int start, double yaw, const Track& t) {
    const int n = static_cast<int>(t.z.size());
    double travelled = 0;
    for (int k = std::max(start, 0); k < n; ++k) {
        if (h.x.empty()) travelled = kPlayerSpeed * kDt * (k - start);
        double hz = h.z - travelled * std::cos(yaw);
        double hx = x - travelled * std::sin(yaw);
        if (overlapsAlong(t.z[static_cast<std::size_t>(k)], hz, h.box)) {
            if (h.x.empty()) h.from = k;
            h.x.push_back(hx);
        } else if (!h.x.empty() || t.z[static_cast<std::size_t>(k)] > hz + h.box.z + h.box.d) {
            break;
        }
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
        if (hz > rz + kAppearance && !running) continue;  // not on the pitch yet
        const double dx = runnerX - hx;
        const double dz = rz + std::trunc(t.v[k]) / 5 - hz;
        if (!running && std::abs(dz) < kTackleStart) {
            running = true;
            h.moveFrom = static_cast<int>(k);
        }
        if (running && !tackling && std::hypot(runnerX - hx, rz - hz) < 100 && std::abs(dx) < 80) tackling = true;
        if (running) {
            hx -= kPlayerSpeed * kDt * std::sin(yaw);
            hz -= kPlayerSpeed * kDt * std::cos(yaw);
        }
        if (!tackling) {
            double aim = std::clamp(2 * std::atan2(-dx, -dz), -M_PI / 2, M_PI / 2);
            yaw += (aim - yaw) * kDt * M_PI;
        }
        if (overlapsAlong(rz, hz, h.box)) {
            if (h.x.empty()) h.from = static_cast<int>(k);
            h.x.push_back(hx);
        } else if (!h.x.empty() || rz > hz + h.box.z + h.box.d) {
            break;
        }
    }
}

// A blocking defender facing a runner that keeps to `runnerX`: it stands while the runner is
// within 10 degrees of straight ahead, side-steps once it is more than 20 degrees off (turning
// toward a quarter turn, so it also comes a little nearer) and turns to chase once passed.
void blocking(Hazard& h, double x, double runnerX, const Track& t) {
    double hx = x, hz = h.z, yaw = 0;
    bool running = false, spawned = false;
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        const double rz = t.z[k];
        if (!spawned && hz > rz + kAppearance) continue;
        const double dx = runnerX - hx;
        const double dz = rz + 20 - hz;
        const double bearing = std::atan2(-dx, -dz);
        if (spawned) {
            if (!running && std::abs(bearing) > M_PI / 9) {
                running = true;
                if (h.moveFrom < 0) h.moveFrom = static_cast<int>(k);
            }
            else if (running && std::abs(bearing) < M_PI / 18) running = false;
        }
        spawned = true;
        double aim = bearing;
        // Once it meets the runner it is tackled (or the runner falls): it lies where it was.
        if (!h.x.empty()) running = false;
        if (running) {
            aim = dz < 0 ? (bearing > 0 ? M_PI / 2 : -M_PI / 2) : (yaw > 0 ? M_PI : -M_PI);
            hx -= kPlayerSpeed * kDt * std::sin(yaw);
            hz -= kPlayerSpeed * kDt * std::cos(yaw);
        }
        yaw += (aim - yaw) * kDt * M_PI;
        if (overlapsAlong(rz, hz, h.box)) {
            if (h.x.empty()) h.from = static_cast<int>(k);
            h.x.push_back(hx);
        } else if (!h.x.empty() || rz > hz + h.box.z + h.box.d) {
            break;
        }
    }
}

int firstFrame(const Track& t, auto&& condition) {
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        if (condition(k)) return static_cast<int>(k);
    }
    return static_cast<int>(t.z.size());
}

std::vector<Hazard> hazardsOf(const std::vector<game::LevelElement>& elements, const Track& t) {
    std::vector<Hazard> out;
    double lastZ = 0;
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const game::LevelElement& e = elements[index];
        const double z = e.distance + lastZ;
        lastZ = std::trunc(z);
        const double x = e.lane * game::C::LANE_WIDTH;
        const std::string what = e.className + (e.type.empty() ? "" : ":" + e.type);
        Hazard h{Need::Avoid, false, kPlayer, what, z};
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
            } else if (e.type == "tackle") {
                // Where it meets the runner depends on the lane the runner keeps: it must be
                // jumped wherever that is.
                h.need = Need::Jump;
                h.anyLane = true;
                for (int lane = -1; lane <= 1; ++lane) {
                    Hazard path = h;
                    path.forLane = lane;
                    path.element = static_cast<int>(index);
                    tackling(path, x, lane * double(game::C::LANE_WIDTH), t);
                    if (!path.x.empty()) out.push_back(std::move(path));
                }
                continue;
            } else if (e.type == "block") {
                h.need = Need::Slide;
                h.anyLane = true;
                for (int lane = -1; lane <= 1; ++lane) {
                    Hazard path = h;
                    path.forLane = lane;
                    path.element = static_cast<int>(index);
                    blocking(path, x, lane * double(game::C::LANE_WIDTH), t);
                    if (!path.x.empty()) out.push_back(std::move(path));
                }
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
        if (!h.x.empty()) out.push_back(std::move(h));
    }
    return out;
}

// ---- runner states ----

// Lateral: 0..2 resting on lane -1..1; then four lane changes (-1>0, 0>-1, 0>1, 1>0), each in
// frames 1 .. kTurnFrames - 1 (it arrives at frame kTurnFrames); then, on each lane, the frames
// just after an arrival, when the runner is on its lane but takes no new lane change yet (the
// turn's clock may still have a sliver left, and a lane change then lengthens the running turn
// instead of starting a new one, which arrives sooner).
constexpr int kTurns = 4;
constexpr int kTurnFrom[kTurns] = {-1, 0, 0, 1};
constexpr int kTurnDir[kTurns] = {1, -1, 1, -1};
constexpr int kSettleFrames = 2;
constexpr int kSettleBase = 3 + kTurns * (kTurnFrames - 1);
constexpr int kLateral = kSettleBase + 3 * kSettleFrames;

int restState(int lane) { return lane + 1; }
int turnState(int turn, int frame) { return 3 + turn * (kTurnFrames - 1) + frame - 1; }
int settleState(int lane, int frame) { return kSettleBase + (lane + 1) * kSettleFrames + frame - 1; }
bool isTurn(int s) { return s >= 3 && s < kSettleBase; }
bool isRest(int s) { return s < 3; }
// The lane of a runner on one (resting or just arrived), or kEveryLane while it changes lanes.
int laneOn(int s) {
    if (s < 3) return s - 1;
    if (s >= kSettleBase) return (s - kSettleBase) / kSettleFrames - 1;
    return kEveryLane;
}

double lateralX(int s) {
    if (!isTurn(s)) return laneOn(s) * double(game::C::LANE_WIDTH);
    int turn = (s - 3) / (kTurnFrames - 1);
    int frame = (s - 3) % (kTurnFrames - 1) + 1;
    double eased = 0.5 - std::cos(M_PI * frame / kTurnFrames) / 2;
    return (kTurnFrom[turn] + kTurnDir[turn] * eased) * game::C::LANE_WIDTH;
}

template <class F>
void lateralNext(int s, F&& add) {
    if (s < 3) {
        int lane = s - 1;
        add(s);
        for (int turn = 0; turn < kTurns; ++turn) {
            if (kTurnFrom[turn] == lane) add(turnState(turn, 1));
        }
        return;
    }
    if (s >= kSettleBase) {
        int frame = (s - kSettleBase) % kSettleFrames + 1;
        add(frame < kSettleFrames ? s + 1 : restState(laneOn(s)));
        return;
    }
    int turn = (s - 3) / (kTurnFrames - 1);
    int frame = (s - 3) % (kTurnFrames - 1) + 1;
    add(frame + 1 < kTurnFrames ? turnState(turn, frame + 1) : settleState(kTurnFrom[turn] + kTurnDir[turn], 1));
}

// Vertical: 0 running and ready; jump frames 1..J taken from the ground, then the same from a
// slide; slide frames 1..kSlideFrames; then frames on the ground while the jump's animation
// plays on; then the slide frames of a dive (down in the air starts the slide at once and
// pulls the runner down). A diving runner counts as low from the dive on, and does not jump
// out of that slide (it is still in the air for its first frames). The runner only takes off
// again once it is back in its running animation: a salto ends about 2 frames after landing, a
// jump out of a slide (its slide's tail, then the jump) about 20.
constexpr int kBusyAfterJump = 2;
constexpr int kBusyAfterSlideJump = 20;

struct Vertical {
    std::vector<double> jumpY;  // jumpY[j - 1] at jump frame j
    int jumps() const { return static_cast<int>(jumpY.size()); }
    int count() const { return 1 + 2 * jumps() + 2 * kSlideFrames + kBusyAfterSlideJump; }

    bool isJump(int v) const { return v >= 1 && v <= 2 * jumps(); }
    int jumpFrame(int v) const { return (v - 1) % jumps() + 1; }
    int jumpStart(bool fromSlide) const { return fromSlide ? jumps() + 1 : 1; }
    bool isSlide(int v) const { return v > 2 * jumps() && v <= 2 * jumps() + kSlideFrames; }
    int slideFrame(int v) const { return v - 2 * jumps(); }
    int slideStart() const { return 2 * jumps() + 1; }
    bool isBusy(int v) const { return v > 2 * jumps() + kSlideFrames && v <= diveStart() - 1; }
    int diveStart() const { return 2 * jumps() + kSlideFrames + kBusyAfterSlideJump + 1; }
    bool isDive(int v) const { return v >= diveStart(); }
    int diveFrame(int v) const { return v - diveStart() + 1; }
    int busy(int remaining) const { return 2 * jumps() + kSlideFrames + remaining; }

    // A jump frame counts as high only when its neighbours are high too.
    bool low(int v) const {
        if (!isJump(v)) return true;
        int j = jumpFrame(v);
        if (j - kTimingFrames < 1 || j + kTimingFrames > jumps()) return true;
        for (int i = j - kTimingFrames; i <= j + kTimingFrames; ++i) {
            if (jumpY[static_cast<std::size_t>(i - 1)] < kLowHeight) return true;
        }
        return false;
    }
    bool exposed(int v) const {
        if (!isSlide(v) && !isDive(v)) return true;
        int s = isDive(v) ? diveFrame(v) : slideFrame(v);
        return s < kProtectFrom || s > kProtectTo;
    }

    template <class F>
    void next(int v, F&& add) const {
        if (v == 0) {
            add(0);
            add(jumpStart(false));
            add(slideStart());
        } else if (isJump(v)) {
            bool fromSlide = v > jumps();
            if (jumpFrame(v) < jumps()) add(v + 1);
            else add(busy(fromSlide ? kBusyAfterSlideJump : kBusyAfterJump));
            add(diveStart());
        } else if (isSlide(v)) {
            add(slideFrame(v) < kSlideFrames ? v + 1 : 0);
            add(jumpStart(true));  // a jump straight out of the slide
        } else if (isDive(v)) {
            add(diveFrame(v) < kSlideFrames ? v + 1 : 0);
        } else {
            int remaining = v - busy(0);
            add(remaining > 1 ? v - 1 : 0);
            add(slideStart());  // a slide needs no running animation
        }
    }
};

Vertical makeVertical() {
    Vertical vert;
    double y = 0, speed = game::C::JUMP_POWER;
    for (;;) {
        y += speed * kDt;
        speed -= game::C::GRAVITY * kDt;
        if (y < 0) break;
        vert.jumpY.push_back(y);
    }
    return vert;
}

bool meets(const Hazard& h, double hx, int lateral, double x, int v, const Vertical& vert) {
    if (h.forLane != kEveryLane && laneOn(lateral) != h.forLane) return false;
    if (!h.anyLane) {
        double left = std::max(x + kRunnerX, hx + h.box.x);
        double right = std::min(x + kRunnerX + kRunnerWidth, hx + h.box.x + h.box.w);
        if (!(left < right)) return false;
    }
    switch (h.need) {
        case Need::Avoid: return true;
        case Need::Jump: return vert.low(v);
        case Need::Slide: return vert.exposed(v);
        case Need::SlideNearCentre: return vert.exposed(v) || std::abs(x - hx) > kStretcherCentre;
    }
    return true;
}

}  // namespace

LevelPassability::LevelPassability(RunnerSpeeds speeds) : m_speeds(speeds) {}

Passability LevelPassability::check(const std::vector<game::LevelElement>& elements, bool withPath) const {
    // The runner's path along the pitch does not depend on what the player does.
    double end = 0, lastZ = 0;
    for (const game::LevelElement& e : elements) {
        end = std::max(end, e.distance + lastZ);
        lastZ = std::trunc(e.distance + lastZ);
    }
    Track track;
    for (double z = 0, v = m_speeds.start; z <= end + 200;) {
        track.z.push_back(z);
        track.v.push_back(v);
        z += v * kDt;
        v += (m_speeds.top - v) * kDt * m_speeds.acceleration;
    }
    const int frames = static_cast<int>(track.z.size());
    std::vector<Hazard> hazards = hazardsOf(elements, track);
    std::vector<std::vector<const Hazard*>> active(static_cast<std::size_t>(frames));
    for (Hazard& h : hazards) {
        // Widen by the timing margin, standing where it was first and last seen.
        for (int i = 0; i < kTimingFrames && h.from > 0; ++i) {
            h.x.insert(h.x.begin(), h.x.front());
            --h.from;
        }
        for (int i = 0; i < kTimingFrames; ++i) h.x.push_back(h.x.back());
    }
    for (const Hazard& h : hazards) {
        for (int k = h.from; k <= h.to() && k < frames; ++k) active[static_cast<std::size_t>(k)].push_back(&h);
    }
    // While a defender runs at the runner, each of its paths holds only for a runner that keeps
    // its lane: from the first of its paths setting off to the last one meeting the runner, the
    // runner changes no lane.
    std::vector<std::uint8_t> steady(static_cast<std::size_t>(frames), 0);
    std::map<int, std::pair<int, int>> windows;
    for (const Hazard& h : hazards) {
        if (h.element < 0) continue;
        auto [it, fresh] = windows.try_emplace(h.element, h.from, h.to());
        int start = h.moveFrom >= 0 ? h.moveFrom - kTimingFrames : h.from;
        it->second.first = std::min(fresh ? start : it->second.first, start);
        it->second.second = std::max(it->second.second, h.to());
    }
    for (const auto& [element, window] : windows) {
        for (int k = std::max(0, window.first); k <= window.second && k < frames; ++k) steady[static_cast<std::size_t>(k)] = 1;
    }

    const Vertical vert = makeVertical();
    const int nv = vert.count();
    const int states = kLateral * nv;
    std::vector<std::uint8_t> now(static_cast<std::size_t>(states), 0), next(now.size(), 0), safe(now.size(), 1);
    double laneX[kLateral];
    for (int s = 0; s < kLateral; ++s) laneX[s] = lateralX(s);
    now[static_cast<std::size_t>(restState(0) * nv)] = 1;  // lane 0, running
    // With a path: each frame's states and the state each came from.
    std::vector<std::int16_t> from;
    if (withPath) from.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(states), -1);

    for (int k = 0; k + 1 < frames;) {
        // A long enough stretch without hazards opens every state again.
        int free = 0;
        while (k + free + 1 < frames && free < kFreeFrames && active[static_cast<std::size_t>(k + free + 1)].empty() &&
               !steady[static_cast<std::size_t>(k + free + 1)]) {
            ++free;
        }
        if (free == kFreeFrames && !withPath) {
            std::fill(now.begin(), now.end(), 1);
            k += free;
            continue;
        }
        const auto& meeting = active[static_cast<std::size_t>(k + 1)];
        const bool keepLane = steady[static_cast<std::size_t>(k + 1)];
        if (meeting.empty() && !keepLane) std::fill(safe.begin(), safe.end(), 1);
        for (int s = 0; s < states && (!meeting.empty() || keepLane); ++s) {
            bool ok = !(keepLane && isTurn(s / nv));
            for (const Hazard* h : meeting) {
                double hx = h->x[static_cast<std::size_t>(k + 1 - h->from)];
                if (meets(*h, hx, s / nv, laneX[s / nv], s % nv, vert)) {
                    ok = false;
                    break;
                }
            }
            safe[static_cast<std::size_t>(s)] = ok;
        }
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (int s = 0; s < states; ++s) {
            if (!now[static_cast<std::size_t>(s)]) continue;
            lateralNext(s / nv, [&](int lat) {
                vert.next(s % nv, [&](int v) {
                    std::size_t to = static_cast<std::size_t>(lat * nv + v);
                    if (safe[to]) {
                        if (withPath && !next[to]) {
                            from[static_cast<std::size_t>(k + 1) * static_cast<std::size_t>(states) + to] =
                                static_cast<std::int16_t>(s);
                        }
                        next[to] = 1;
                        any = true;
                    }
                });
            });
        }
        if (!any) {
            Passability result{false, track.z[static_cast<std::size_t>(k + 1)], {}};
            for (const Hazard* h : meeting) {
                result.blockedBy += (result.blockedBy.empty() ? "" : ", ") + h->what + " at " + lib::numberToString(h->z);
            }
            return result;
        }
        now.swap(next);
        ++k;
    }
    Passability result;
    if (withPath) {
        // Walk back from any state of the last frame and name the moves that started there.
        int s = static_cast<int>(std::find(now.begin(), now.end(), 1) - now.begin());
        for (int k = frames - 1; k > 0; --k) {
            int prev = from[static_cast<std::size_t>(k) * static_cast<std::size_t>(states) + static_cast<std::size_t>(s)];
            int latA = prev / nv, latB = s / nv, vA = prev % nv, vB = s % nv;
            double z = track.z[static_cast<std::size_t>(k - 1)];
            if (isRest(latA) && isTurn(latB)) result.path.push_back({z, lateralX(latB) < lateralX(latA) ? "left" : "right"});
            if (vert.isJump(vB) && vert.jumpFrame(vB) == 1 && !vert.isJump(vA)) result.path.push_back({z, "up"});
            if (vB == vert.slideStart() && !vert.isSlide(vA)) result.path.push_back({z, "down"});
            if (vB == vert.diveStart() && !vert.isDive(vA)) result.path.push_back({z, "down"});
            s = prev;
        }
        std::reverse(result.path.begin(), result.path.end());
    }
    return result;
}

}  // namespace tools
