#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "game/model/map/runtime_random.hpp"
#include "game/model/run_tuning.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/manual_loop.hpp"

namespace testing_support {

// The configuration as shipped (the packaged config.json).
inline lib::Json shippedRunConfig() { return game::RunTuning::packagedConfig(); }

// Installs a seeded runtime random source for the test's lifetime.
struct SeededRuntimeRandom {
    explicit SeededRuntimeRandom(std::uint64_t seed = 7) : engine(seed) {
        game::RuntimeRandom::setRandomSource(
            [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); });
    }
    ~SeededRuntimeRandom() { game::RuntimeRandom::setRandomSource({}); }
    SeededRuntimeRandom(const SeededRuntimeRandom&) = delete;
    SeededRuntimeRandom& operator=(const SeededRuntimeRandom&) = delete;
    std::mt19937_64 engine;
};

// What a headless run world stands on: the manual loop, the registry's recording fakes and the
// seeded runtime random source, made before the run and torn down after it.
struct RunWorldGround {
    ManualLoop loop;
    ScopedRegistry registry;
    SeededRuntimeRandom random;

    RunWorldGround(lib::Json config, std::uint64_t randomSeed) : random(randomSeed) {
        registry.game.config = std::move(config);
    }
};

// A whole headless run world on a manual clock: the game's own run assembly (map, profile,
// input, streamer, power-ups, map controller and run loop on a plain scene, filled into the
// registry) over the recording fakes.
struct RunWorld : RunWorldGround, game::RunAssembly {
    explicit RunWorld(lib::Json config = shippedRunConfig(), std::uint64_t randomSeed = 7,
                      game::RunAssembly::Options options = {})
        : RunWorldGround(std::move(config), randomSeed), game::RunAssembly(registry.game.object, std::move(options)) {}

    // Reads the configuration into the record again, as a new set-up would.
    void retune() { tuning = game::RunTuning::read(registry.game.config); }

    // One frame of `ms` real milliseconds: time moves (timers due fire), queued promise work
    // runs, then the scene ticks.
    void frame(double ms = 1000.0 / 60.0) {
        loop.advance(ms);
        loop.drain();
        scene.signalUpdate.dispatch();
    }
};

}
