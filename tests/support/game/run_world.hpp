#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "game/controller/c_input.hpp"
#include "game/controller/c_level.hpp"
#include "game/controller/c_map.hpp"
#include "game/controller/c_powerup.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/run_scene.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/element_view.hpp"
#include "game/model/map/map.hpp"
#include "game/model/map/runtime_random.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "lib/utils/math_pseudo_random.hpp"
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

// A whole headless run world on a manual clock: registry fakes, the map and its controller,
// the input controller, the power-ups on a fresh profile, and the run loop on a plain scene.
// Declared in the order of the registry fill, so it is torn down in reverse.
struct RunWorld {
    ManualLoop loop;
    ScopedRegistry registry;
    SeededRuntimeRandom random;
    game::RunTuning tuning;
    lib::MathPseudoRandom ran{0};
    game::Member member;
    game::Map map;
    game::MapView mapView;
    game::RunScene scene;
    game::CInput input;
    game::CLevel level;
    std::unique_ptr<game::CPowerup> powerup;
    std::unique_ptr<game::CMap> cmap;
    std::unique_ptr<game::CRun> crun;

    explicit RunWorld(lib::Json config = shippedRunConfig(), std::uint64_t randomSeed = 7) : random(randomSeed) {
        registry.game.config = std::move(config);
        tuning = game::RunTuning::read(registry.game.config);
        game::G::tuning = &tuning;
        // randomize() has its own generator; a replay draws it from the seeded runtime source.
        ran.setRandomSource([] { return game::RuntimeRandom::random(); });
        game::G::ran = &ran;
        game::G::member = &member;
        game::G::map = &map;
        game::G::cinput = &input;
        game::G::clevel = &level;
        powerup = std::make_unique<game::CPowerup>();
        powerup->setup(member.powerups);
        game::G::cpowerup = powerup.get();
        cmap = std::make_unique<game::CMap>(map, mapView);
        game::G::cmap = cmap.get();
        game::G::scene = &scene;
        crun = std::make_unique<game::CRun>(scene);
        game::G::crun = crun.get();
        game::G::worldZ = 0;
        game::G::mainplayer = nullptr;
    }
    ~RunWorld() {
        crun.reset();
        game::G::crun = nullptr;
        cmap.reset();
        game::G::cmap = nullptr;
        game::G::mainplayer = nullptr;
    }
    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    // One frame of `ms` real milliseconds: time moves (timers due fire), queued promise work
    // runs, then the scene ticks.
    void frame(double ms = 1000.0 / 60.0) {
        loop.advance(ms);
        loop.drain();
        scene.signalUpdate.dispatch();
    }
};

}  // namespace testing_support
