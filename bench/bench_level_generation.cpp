// Generating story levels from the packaged files: all 200 in one go (the budget is 50 ms on
// the development machine), one long level, and an arcade block.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_data.hpp"
#include "game/model/level/level_store.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace {

// Loads the packaged level data on first use and times level building in three ways: the whole
// story, a single level, and an arcade level that is emptied and extended again and again. Each
// benchmark calls the loader before its timed loop and skips itself when loading failed, so file
// reading stays out of the timings. The main function installs the current event loop before any
// of them runs.
bool loadLevels() {
    // The static runs the lambda once, so a failed load is remembered and not tried again by later
    // benchmarks.
    static const bool loaded = [] {
        // The folder must be set before loadPackaged() is called below.
        game::G::levels->packagedFolder = ZLM_ASSETS_DIR;
        lib::Log::globalLogLevel = lib::Log::LOG_LEVEL_WARN;  // no per-level timer lines
        return game::LevelData::loadPackaged();
    }();
    return loaded;
}

void BM_AllStoryLevels(benchmark::State& state) {
    if (!loadLevels()) {
        state.SkipWithError("the packaged level files cannot be read");
        return;
    }
    std::size_t elements = 0;
    for (auto _ : state) {
        for (std::uint32_t id = 0; id < 200; ++id) {
            std::optional<game::Level> level = game::Level::getLevel(id);
            elements += level->elements.size();
            benchmark::DoNotOptimize(level);
        }
    }
    // The sum covers all passes, and kAvgIterations divides it by their number: 60000 elements
    // over 3 passes give 60000 / 200 / 3 = 100 per level.
    state.counters["elements/level"] =
        benchmark::Counter(static_cast<double>(elements) / 200, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllStoryLevels)->Unit(benchmark::kMillisecond);

void BM_LongestStoryLevel(benchmark::State& state) {
    if (!loadLevels()) {
        state.SkipWithError("the packaged level files cannot be read");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(game::Level::getLevel(199));
}
BENCHMARK(BM_LongestStoryLevel)->Unit(benchmark::kMicrosecond);

void BM_ArcadeBlock(benchmark::State& state) {
    if (!loadLevels()) {
        state.SkipWithError("the packaged level files cannot be read");
        return;
    }
    // Generated once outside the loop, so the timing covers purge() and extend() on one reused
    // level, not generate().
    game::Level arcade = game::Level::generate();
    for (auto _ : state) {
        arcade.purge();
        arcade.extend();
        benchmark::DoNotOptimize(arcade.elements.data());
    }
}
BENCHMARK(BM_ArcadeBlock)->Unit(benchmark::kMicrosecond);

}

// The program owns its loop: the generator's log timings read its clock.
int main(int argc, char** argv) {
    // The loop is built on this clock, so the clock is declared first and destroyed last.
    platform::RealClock clock;
    platform::EventLoop loop(clock);
    platform::EventLoop::setCurrent(&loop);
    benchmark::Initialize(&argc, argv);
    // An unknown flag ends the program with 1 before any level file is read.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
