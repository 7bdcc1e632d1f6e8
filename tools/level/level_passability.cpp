#include "level/level_passability.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
constexpr int kProtectFrom = 5;    // slide frames that tackle instead of falling
constexpr int kProtectTo = 31;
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

struct Hazard {
    Need need;
    bool anyLane;  // it steps or runs into whichever lane the runner takes
    Box box;
    std::string what;
    double z;
    int from = 0;           // first frame it overlaps the runner along the pitch
    std::vector<double> x;  // its x at frames from, from + 1, ...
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

// A player moving along a fixed yaw from frame `start` on.
void moving(Hazard& h, double x, int start, double yaw, const Track& t) {
    const int n = static_cast<int>(t.z.size());
    for (int k = std::max(start, 0); k < n; ++k) {
        double travelled = kPlayerSpeed * kDt * (k - start);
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

int firstFrame(const Track& t, auto&& condition) {
    for (std::size_t k = 0; k < t.z.size(); ++k) {
        if (condition(k)) return static_cast<int>(k);
    }
    return static_cast<int>(t.z.size());
}

std::vector<Hazard> hazardsOf(const std::vector<game::LevelElement>& elements, const Track& t) {
    std::vector<Hazard> out;
    double lastZ = 0;
    for (const game::LevelElement& e : elements) {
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
                h.need = Need::Jump;
                h.anyLane = true;
                int start = firstFrame(t, [&](std::size_t k) {
                    return std::abs(t.z[k] + std::trunc(t.v[k]) / 5 - z) < kTackleStart;
                });
                moving(h, x, start, 0, t);
            } else {
                h.need = Need::Slide;
                h.anyLane = e.type == "block";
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
// frames 1 .. kTurnFrames - 1 (it arrives at frame kTurnFrames).
constexpr int kTurns = 4;
constexpr int kTurnFrom[kTurns] = {-1, 0, 0, 1};
constexpr int kTurnDir[kTurns] = {1, -1, 1, -1};
constexpr int kLateral = 3 + kTurns * (kTurnFrames - 1);

int restState(int lane) { return lane + 1; }
int turnState(int turn, int frame) { return 3 + turn * (kTurnFrames - 1) + frame - 1; }

double lateralX(int s) {
    if (s < 3) return (s - 1) * double(game::C::LANE_WIDTH);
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
    int turn = (s - 3) / (kTurnFrames - 1);
    int frame = (s - 3) % (kTurnFrames - 1) + 1;
    add(frame + 1 < kTurnFrames ? turnState(turn, frame + 1) : restState(kTurnFrom[turn] + kTurnDir[turn]));
}

// Vertical: 0 running; 1..J jump frames (heights from the runner's own integration); then
// slide frames 1..kSlideFrames.
struct Vertical {
    std::vector<double> jumpY;  // jumpY[j - 1] at jump frame j
    int jumps() const { return static_cast<int>(jumpY.size()); }
    int count() const { return 1 + jumps() + kSlideFrames; }
    bool isSlide(int v) const { return v > jumps(); }
    int slideFrame(int v) const { return v - jumps(); }
    bool low(int v) const { return v == 0 || isSlide(v) || jumpY[static_cast<std::size_t>(v - 1)] < kLowHeight; }
    bool exposed(int v) const {
        if (!isSlide(v)) return true;
        int s = slideFrame(v);
        return s < kProtectFrom || s > kProtectTo;
    }

    template <class F>
    void next(int v, F&& add) const {
        if (v == 0) {
            add(0);
            add(1);
            add(jumps() + 1);
        } else if (!isSlide(v)) {
            add(v < jumps() ? v + 1 : 0);
        } else {
            int s = slideFrame(v);
            add(s < kSlideFrames ? v + 1 : 0);
            add(1);  // a jump straight out of the slide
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

bool meets(const Hazard& h, double hx, double x, int v, const Vertical& vert) {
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

Passability LevelPassability::check(const std::vector<game::LevelElement>& elements) const {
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
    for (const Hazard& h : hazards) {
        for (int k = h.from; k <= h.to() && k < frames; ++k) active[static_cast<std::size_t>(k)].push_back(&h);
    }

    const Vertical vert = makeVertical();
    const int nv = vert.count();
    const int states = kLateral * nv;
    std::vector<std::uint8_t> now(static_cast<std::size_t>(states), 0), next(now.size(), 0), safe(now.size(), 1);
    double laneX[kLateral];
    for (int s = 0; s < kLateral; ++s) laneX[s] = lateralX(s);
    now[static_cast<std::size_t>(restState(0) * nv)] = 1;  // lane 0, running

    for (int k = 0; k + 1 < frames;) {
        // A long enough stretch without hazards opens every state again.
        int free = 0;
        while (k + free + 1 < frames && free < kFreeFrames && active[static_cast<std::size_t>(k + free + 1)].empty()) {
            ++free;
        }
        if (free == kFreeFrames) {
            std::fill(now.begin(), now.end(), 1);
            k += free;
            continue;
        }
        const auto& meeting = active[static_cast<std::size_t>(k + 1)];
        if (meeting.empty()) std::fill(safe.begin(), safe.end(), 1);
        for (int s = 0; s < states && !meeting.empty(); ++s) {
            bool ok = true;
            for (const Hazard* h : meeting) {
                double hx = h->x[static_cast<std::size_t>(k + 1 - h->from)];
                if (meets(*h, hx, laneX[s / nv], s % nv, vert)) {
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
    return {};
}

}  // namespace tools
