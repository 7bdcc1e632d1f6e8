// The cost of one run tick (map update with every behaviour, animators, streamer, collision
// pass) with a full pitch: a bot plays an arcade run, continuing every fall, and each tick of
// 1/60 s is timed on its own. Reports the median and the 99th percentile in microseconds, and
// how many elements stood on the pitch. Aim: a median of at most 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "support/game/fake_services.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_bot.hpp"
#include "support/game/run_world.hpp"

namespace {

// A headless arcade run that keeps going: a fall is continued, a run that ended is restarted.
struct BenchRun {
    testing_support::RunWorld world{testing_support::shippedRunConfig(), 21};
    testing_support::ContinuingCUI cui;
    testing_support::RunBot bot;

    BenchRun() {
        testing_support::loadPackagedLevels();
        game::G::screens = &cui;
        start();
        // Warm up: the pools fill and the pitch ahead is streamed in.
        for (int i = 0; i < 600; ++i) step();
    }
    void start() {
        world.crun->startArcade();
        world.loop.drain();
    }
    // Everything between two ticks, untimed: the clock, timers, promise work, the bot.
    void between() {
        if (!game::G::runner()) start();
        world.loop.advance(1000.0 / 60);
        world.loop.drain();
        bot.act();
    }
    void tick() { world.scene.signalUpdate.dispatch(); }
    void step() {
        between();
        tick();
    }
};

// Extra rows of tokens and standing defenders ahead of the runner, on top of the level's own,
// so the pitch holds several times the usual number of elements; the streamer sweeps them.
void crowd(BenchRun& run, int tick) {
    game::MainPlayer* runner = game::G::runner();
    if (!runner || tick % 10 != 0) return;
    for (int lane = -1; lane <= 1; ++lane) {
        auto* coin = game::G::cmap->retrieve<game::Coin>();
        coin->setup(lib::Json{{"x", lane * 100}, {"y", 300}, {"z", runner->z + 900}});
        game::G::cmap->add(*coin);
        auto* d = game::G::cmap->retrieve<game::Defender>();
        d->setup(lib::Json{{"x", lane * 100 + 400}, {"z", runner->z + 950}}, runner);
        game::G::cmap->add(*d);
    }
    (void)run;
}

void BM_RunTick(benchmark::State& state) {
    const bool crowded = state.range(0) != 0;
    BenchRun run;
    int tick = 0;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.between();
        if (crowded) crowd(run, tick++);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        run.tick();
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        elements += run.world.map.size();
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros.empty() ? 0.0 : micros[std::min(micros.size() - 1, std::size_t(q * micros.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["elements"] = micros.empty() ? 0.0 : double(elements) / double(micros.size());
}
// 0: the level as streamed; 1: a crowded pitch.
BENCHMARK(BM_RunTick)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
