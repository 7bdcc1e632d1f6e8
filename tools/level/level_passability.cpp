#include "level/level_passability.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "game/c.hpp"
#include "level/level_hazards.hpp"
#include "lib/utils/number_text.hpp"

// Index:
//   Runner states: lateral (resting on a lane or in a lane change) x vertical (running, a
//   jump frame, a slide frame) x how many of the latest moving defenders' windows the runner
//   has kept its lane through.
//   Search: the set of states the runner can be in, carried frame by frame.

namespace tools {

namespace {

using namespace hazards;

constexpr int kTurnFrames = 18;   // 0.3 s per lane
constexpr int kSlideFrames = 49;  // the "tacle" range, frames 142 to 191
// Slide frames that tackle instead of falling are 5 to 31; a frame is kept free at each end,
// and every hazard meets the runner a frame early and a frame late, so that a way through does
// not hang on one frame of timing (frame lengths vary between screens).
constexpr int kProtectFrom = 6;
constexpr int kProtectTo = 30;
constexpr double kLowHeight = 10;  // below this the runner meets low obstacles
// Hazard-free frames after which every runner state is reachable again.
constexpr int kFreeFrames = 120;
// How many of the latest-opened defender windows the search tells apart as kept in lane; any
// older one counts as left, which can only make a way through harder.
constexpr int kKeptWindows = 8;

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

bool meets(const Hazard& h, double hx, double spread, double x, int v, const Vertical& vert) {
    if (!overlapsAcross(x, hx, spread, h.box)) return false;
    switch (h.need) {
        case Need::Avoid: return true;
        case Need::Jump: return vert.low(v);
        case Need::Slide: return vert.exposed(v);
        case Need::SlideNearCentre: return vert.exposed(v) || std::abs(x - hx) > kStretcherCentre;
    }
    return true;
}

// A state is (kept, lateral, vertical): `kept` is how many of the latest-opened windows of
// moving defenders the runner has rested on one lane through since they opened. While it has,
// a defender follows its path toward that lane; once it has not, the defender's reach counts.
class Search {
public:
    Search(const Track& track, const Hazards& hazards)
        : m_windows(hazards.windows),
          m_vert(makeVertical()),
          m_nv(m_vert.count()),
          m_states((kKeptWindows + 1) * kLateral * m_nv),
          m_frames(static_cast<int>(track.z.size())) {
        auto frames = static_cast<std::size_t>(m_frames);
        m_active.resize(frames);
        for (const Hazard& h : hazards.list) {
            for (int k = h.from; k <= h.to() && k < m_frames; ++k) m_active[static_cast<std::size_t>(k)].push_back(&h);
        }
        m_opening.assign(frames, 0);
        m_open.resize(frames);
        for (std::size_t w = 0; w < hazards.windows.size(); ++w) {
            const Window& window = hazards.windows[w];
            if (window.start >= m_frames) continue;
            ++m_opening[static_cast<std::size_t>(window.start)];
            for (int k = window.start; k <= window.end && k < m_frames; ++k) {
                m_open[static_cast<std::size_t>(k)].push_back(static_cast<int>(w));
            }
        }
        for (int lat = 0; lat < kLateral; ++lat) m_laneX[lat] = lateralX(lat);
        m_safe.assign(static_cast<std::size_t>(m_states), 0);
        m_safeFrame.assign(static_cast<std::size_t>(m_states), -1);
    }

    int frames() const { return m_frames; }
    int start() const { return withKept(body(restState(0), 0), std::min(kKeptWindows, int(m_opening[0]))); }
    // A state is its lateral and vertical part (its body) and its kept count.
    int bodies() const { return kLateral * m_nv; }
    int body(int lat, int v) const { return lat * m_nv + v; }
    int bodyOf(int s) const { return s % bodies(); }
    int keptOf(int s) const { return s / bodies(); }
    int withKept(int body, int kept) const { return kept * bodies() + body; }
    int lateralOf(int s) const { return bodyOf(s) / m_nv; }
    int verticalOf(int s) const { return s % m_nv; }
    const Vertical& vertical() const { return m_vert; }
    const std::vector<const Hazard*>& meeting(int k) const { return m_active[static_cast<std::size_t>(k)]; }
    // Nothing can trip the runner and no defender watches it at frame k.
    bool quiet(int k) const {
        return m_active[static_cast<std::size_t>(k)].empty() && m_open[static_cast<std::size_t>(k)].empty();
    }

    // The states that state `s` at frame k can lead to at frame k + 1, safe or not.
    template <class F>
    void forEachNext(int s, int k, F&& add) const {
        const int kept = keptOf(s);
        const auto next = static_cast<std::size_t>(k + 1);
        // Windows closing now leave the kept ones; windows opening next join them (they are the
        // latest). Past the cap the oldest counts as left, which can only make a way harder.
        const std::vector<int>& open = m_open[static_cast<std::size_t>(k)];
        int stillKept = kept;
        for (std::size_t i = open.size() - std::min(open.size(), std::size_t(kept)); i < open.size(); ++i) {
            if (m_windows[static_cast<std::size_t>(open[i])].end <= k) --stillKept;
        }
        lateralNext(lateralOf(s), [&](int lat) {
            int keptNext = 0;
            if (!isTurn(lat)) keptNext = std::min(kKeptWindows, stillKept + m_opening[next]);
            m_vert.next(verticalOf(s), [&](int v) { add(withKept(body(lat, v), keptNext)); });
        });
    }

    // Whether state `s` at frame k meets nothing that trips it; each answer is kept for the frame.
    bool safe(int s, int k) {
        if (meeting(k).empty()) return true;
        const auto at = static_cast<std::size_t>(s);
        if (m_safeFrame[at] != k) {
            m_safeFrame[at] = k;
            m_safe[at] = !tripsAt(s, k);
        }
        return m_safe[at];
    }

private:
    bool tripsAt(int s, int k) const {
        const int kept = keptOf(s), lat = lateralOf(s), v = verticalOf(s);
        const std::vector<int>& open = m_open[static_cast<std::size_t>(k)];
        const int firstKept = open.size() > std::size_t(kept) ? open[open.size() - std::size_t(kept) - 1] + 1 : 0;
        for (const Hazard* h : meeting(k)) {
            if (h->holds != Holds::Always) {
                const bool keptLane = h->window >= firstKept;
                if (h->holds == Holds::RunnerKeptLane && !(keptLane && laneOn(lat) == h->forLane)) continue;
                if (h->holds == Holds::RunnerChangedLane && keptLane) continue;
            }
            const auto at = static_cast<std::size_t>(k - h->from);
            if (meets(*h, h->x[at], h->spread.empty() ? 0 : h->spread[at], m_laneX[lat], v, m_vert)) return true;
        }
        return false;
    }

    const std::vector<Window>& m_windows;
    Vertical m_vert;
    int m_nv;
    int m_states;
    int m_frames;
    std::vector<std::vector<const Hazard*>> m_active;
    std::vector<std::uint8_t> m_opening;   // windows opening at frame k
    std::vector<std::vector<int>> m_open;  // windows open at frame k, oldest first
    double m_laneX[kLateral];
    std::vector<std::uint8_t> m_safe;
    std::vector<int> m_safeFrame;  // the frame each answer is for
};

// The states reached at each frame, kept to walk a way back: for each lateral and vertical
// state, the most windows kept with it (or -1), since the search carries only that one.
class Reached {
public:
    Reached(int frames, int bodies) : m_bodies(static_cast<std::size_t>(bodies)) {
        m_kept.assign(static_cast<std::size_t>(frames) * m_bodies, -1);
    }
    void set(int k, int body, int kept) { m_kept[at(k, body)] = static_cast<std::int8_t>(kept); }
    bool has(int k, int body, int kept) const { return m_kept[at(k, body)] == kept; }

private:
    std::size_t at(int k, int body) const {
        return static_cast<std::size_t>(k) * m_bodies + static_cast<std::size_t>(body);
    }
    std::size_t m_bodies;
    std::vector<std::int8_t> m_kept;
};

// Walks back from a state of the last frame through reached states and names the moves that
// started along the way.
std::vector<Move> wayBack(const Search& search, const Reached& reached, const Track& track, int last) {
    // The lateral and vertical states each state can come from.
    const Vertical& vert = search.vertical();
    std::vector<std::vector<int>> latFrom(kLateral), vFrom(static_cast<std::size_t>(vert.count()));
    for (int lat = 0; lat < kLateral; ++lat)
        lateralNext(lat, [&](int to) { latFrom[static_cast<std::size_t>(to)].push_back(lat); });
    for (int v = 0; v < vert.count(); ++v)
        vert.next(v, [&](int to) { vFrom[static_cast<std::size_t>(to)].push_back(v); });

    std::vector<Move> path;
    int s = last;
    for (int k = search.frames() - 1; k > 0; --k) {
        int prev = -1;
        for (int kept = 0; kept <= kKeptWindows && prev < 0; ++kept) {
            for (int latA : latFrom[static_cast<std::size_t>(search.lateralOf(s))]) {
                for (int vA : vFrom[static_cast<std::size_t>(search.verticalOf(s))]) {
                    const int body = search.body(latA, vA);
                    const int p = search.withKept(body, kept);
                    if (prev >= 0 || !reached.has(k - 1, body, kept)) continue;
                    search.forEachNext(p, k - 1, [&](int to) {
                        if (to == s) prev = p;
                    });
                }
            }
        }
        if (prev < 0) break;  // cannot happen: every reached state was reached from one
        int latA = search.lateralOf(prev), latB = search.lateralOf(s);
        int vA = search.verticalOf(prev), vB = search.verticalOf(s);
        double z = track.z[static_cast<std::size_t>(k - 1)];
        if (isRest(latA) && isTurn(latB)) path.push_back({z, lateralX(latB) < lateralX(latA) ? "left" : "right"});
        if (vert.isJump(vB) && vert.jumpFrame(vB) == 1 && !vert.isJump(vA)) path.push_back({z, "up"});
        if (vB == vert.slideStart() && !vert.isSlide(vA)) path.push_back({z, "down"});
        if (vB == vert.diveStart() && !vert.isDive(vA)) path.push_back({z, "down"});
        s = prev;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}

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
    const Hazards hazards = hazardsOf(elements, track);
    Search search(track, hazards);
    const int frames = search.frames(), bodies = search.bodies();
    // The states reached at this frame. A state that has kept its lane through more windows
    // meets a defender's path where one with fewer meets its whole reach, so of the states that
    // differ only in that count the search carries the one with the most.
    std::vector<int> now{search.start()}, next, nextBodies;
    std::vector<std::int8_t> nextKept(static_cast<std::size_t>(bodies), -1);
    std::optional<Reached> reached;
    if (withPath) {
        reached.emplace(frames, bodies);
        reached->set(0, search.bodyOf(search.start()), search.keptOf(search.start()));
    }

    for (int k = 0; k + 1 < frames;) {
        // A long enough stretch without hazards opens every state again.
        int free = 0;
        while (k + free + 1 < frames && free < kFreeFrames && search.quiet(k + free + 1)) ++free;
        if (free == kFreeFrames && !withPath) {
            // No window is open, so no state keeps any: those are the first of the list.
            now.resize(static_cast<std::size_t>(bodies));
            for (std::size_t s = 0; s < now.size(); ++s) now[s] = static_cast<int>(s);
            k += free;
            continue;
        }
        nextBodies.clear();
        for (int s : now) {
            search.forEachNext(s, k, [&](int to) {
                const int body = search.bodyOf(to), kept = search.keptOf(to);
                std::int8_t& best = nextKept[static_cast<std::size_t>(body)];
                if (kept <= best || !search.safe(to, k + 1)) return;
                if (best < 0) nextBodies.push_back(body);
                best = static_cast<std::int8_t>(kept);
            });
        }
        next.clear();
        for (int body : nextBodies) {
            std::int8_t& best = nextKept[static_cast<std::size_t>(body)];
            next.push_back(search.withKept(body, best));
            if (reached) reached->set(k + 1, body, best);
            best = -1;
        }
        if (next.empty()) {
            Passability result{false, track.z[static_cast<std::size_t>(k + 1)], {}, {}};
            for (const Hazard* h : search.meeting(k + 1)) {
                std::string what = h->what + " at " + lib::numberToString(h->z);
                if (result.blockedBy.find(what) != std::string::npos) continue;  // one defender's paths name it once
                result.blockedBy += (result.blockedBy.empty() ? "" : ", ") + what;
            }
            return result;
        }
        now.swap(next);
        ++k;
    }
    Passability result;
    if (withPath) {
        result.path = wayBack(search, *reached, track, now.front());
    }
    return result;
}

}
