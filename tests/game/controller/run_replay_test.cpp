/*
 * Replays runs from a seed and a list of timed inputs and compares them bit for bit. replay builds
 * a fresh world for each call, steps it tick by tick, and folds the runner, the map's elements and
 * their animations into one checksum, so a difference in a single tick shows even when both runs
 * end in the same place. The tests then expect equal outcomes for equal data, and a different
 * checksum once the seed or an input changes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "game/controller/scripted_input.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "support/game/fake_services.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;

struct Outcome {
    double x = 0, y = 0, z = 0, speed = 0;
    std::uint32_t score = 0, coins = 0;
    std::uint64_t checksum = 0;
    int falls = 0;
    std::size_t elementsSeen = 0;
};

// FNV-1a over everything the run changes, tick after tick.
struct Checksum {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the bytes of the double, so even 0.0 and -0.0 count as different.
    void add(double d) { add(&d, sizeof d); }
    void add(std::uint64_t v) { add(&v, sizeof v); }
    void add(const std::string& s) { add(s.data(), s.size()); }
};

// Plays a run from scratch: the packaged level data, a runtime seed, and timed inputs.
Outcome replay(std::uint64_t seed, const std::vector<ScriptedInput::Entry>& inputs, int ticks,
               std::optional<std::uint32_t> storyLevel = std::nullopt) {
    // EXPECT, not ASSERT, because a fatal assertion returns without a value and this function
    // returns an Outcome.
    EXPECT_TRUE(testing_support::loadPackagedLevels());
    testing_support::RunWorld world(testing_support::shippedRunConfig(), seed);
    testing_support::ContinuingCUI cui;
    G::screens = &cui;
    ScriptedInput script(inputs);
    world.input.addSource(script);
    // Tests for presence, not value, so story level 0 still counts as a story level.
    if (storyLevel) {
        world.crun->startLevel(*storyLevel);
    } else {
        world.crun->startArcade();
    }
    world.loop.drain();
    Checksum sum;
    Outcome out;
    for (int i = 0; i < ticks; ++i) {
        // Polled before the frame, so that an input due now is handed over before the tick is
        // simulated.
        script.poll(world.loop.clock.nowMs());
        world.frame();
        if (!G::runner()) continue;
        const MainPlayer& r = *G::runner();
        for (double v : {r.x, r.y, r.z, r.speed, r.angle, r.verticalSpeed}) sum.add(v);
        // Packs both counters into one value: score 2 and coins 5 give 0x200000005. The cast has
        // to come first, because shifting a 32-bit value by 32 is undefined.
        sum.add(static_cast<std::uint64_t>(r.score) << 32 | r.coins);
        sum.add(r.state());
        out.elementsSeen = std::max(out.elementsSeen, world.map.size());
        for (const Element* e : world.map.elements()) {
            sum.add(static_cast<std::uint64_t>(e->elementClass()));
            for (double v : {e->x, e->y, e->z, e->angle}) sum.add(v);
            if (auto* a = const_cast<Element*>(e)->animation()) {
                sum.add(a->currentAnimation());
                sum.add(a->frame());
            }
        }
    }
    // Only a runner still on the pitch gives a position and a score; otherwise those fields stay
    // zero.
    if (const MainPlayer* r = G::runner()) {
        out = Outcome{r->x, r->y, r->z, r->speed, r->score, r->coins, sum.h, cui.offers, out.elementsSeen};
    }
    out.checksum = sum.h;
    out.falls = cui.offers;
    // script is destroyed before world, so the world's input must drop it first.
    world.input.removeSource(script);
    return out;
}

constexpr auto Up = game::RunnerCommand::Up, Down = game::RunnerCommand::Down;
constexpr auto Left = game::RunnerCommand::Left, Right = game::RunnerCommand::Right;
const std::vector<ScriptedInput::Entry> kInputs = {
    {400, Left},  {900, Up},  {1300, Right}, {1320, Right}, {2000, Down}, {2600, Up},   {2650, Up},   {3100, Left},
    {3900, Down}, {4200, Up}, {5000, Right}, {5800, Left},  {6400, Up},   {7000, Down}, {7600, Left},
};

TEST(RunReplay, SameDataSeedAndInputsGiveTheSameRun) {
    Outcome a = replay(11, kInputs, 600);
    Outcome b = replay(11, kInputs, 600);
    // Two runs that never started would match as well, so the distance and the element count show
    // that something was played.
    EXPECT_GT(a.z, 3000);
    EXPECT_GT(a.elementsSeen, 5u);
    EXPECT_EQ(a.checksum, b.checksum);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(b.x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.z), std::bit_cast<std::uint64_t>(b.z));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.speed), std::bit_cast<std::uint64_t>(b.speed));
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.falls, b.falls);
}

TEST(RunReplay, AnotherSeedOrAnotherInputGivesAnotherRun) {
    Outcome base = replay(11, kInputs, 400);
    Outcome otherSeed = replay(12, kInputs, 400);
    auto fewer = kInputs;
    // Only the Left at 400 is missing; the rest of the script stays the same.
    fewer.erase(fewer.begin());
    Outcome otherInputs = replay(11, fewer, 400);
    EXPECT_NE(base.checksum, otherSeed.checksum);
    EXPECT_NE(base.checksum, otherInputs.checksum);
}

TEST(RunReplay, StoryLevelReplaysAlike) {
    Outcome a = replay(5, kInputs, 500, 0);
    Outcome b = replay(5, kInputs, 500, 0);
    EXPECT_GT(a.z, 1000);
    EXPECT_EQ(a.checksum, b.checksum);
    EXPECT_EQ(a.score, b.score);
}

}
