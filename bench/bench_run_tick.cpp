// The cost of one run tick (map update with every behaviour, animators, streamer, collision
// pass) with a full pitch: a bot plays an arcade run, continuing every fall, and each tick of
// 1/60 s is timed on its own. Reports the median and the 99th percentile in microseconds, and
// how many elements stood on the pitch. Aim: a median of at most 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/model/map/elements/main_player.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_bot.hpp"
#include "support/game/run_world.hpp"

namespace {

struct ContinuingCUI : testing_support::FakeCUI {
    lib::Promise showContinueDialog() override { return lib::Promise::resolvedWith(true); }
};

// A headless arcade run that keeps going: a fall is continued, a run that ended is restarted.
struct BenchRun {
    testing_support::RunWorld world{testing_support::shippedRunConfig(), 21};
    ContinuingCUI cui;
    testing_support::RunBot bot;

    BenchRun() {
        testing_support::loadPackagedLevels();
        world.registry.game.ui = &cui;
        game::G::cui = &cui;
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
        if (!game::G::mainplayer) start();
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

void BM_RunTick(benchmark::State& state) {
    BenchRun run;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.between();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        run.tick();
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        elements += run.world.map.size();
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[std::min(micros.size() - 1, std::size_t(q * micros.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["elements"] = micros.empty() ? 0.0 : double(elements) / double(micros.size());
}
BENCHMARK(BM_RunTick)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
