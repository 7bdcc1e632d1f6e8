#pragma once
// A headless run for the tools: the game's own run assembly over a game object that keeps
// nothing (no account store, no server, no paid or reported services), on a manual clock and
// a seeded runtime random source, with the registry put back as it was afterwards. The level replay and the
// run viewer play on it; tests build their own world over recording fakes.
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "game/model/map/runtime_random.hpp"
#include "game/registry_snapshot.hpp"
#include "game/services/game_object.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "platform/runtime/app_stage.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace tools {

// The packaged configuration (the shipped defaults); an empty record when it cannot be read.
inline lib::Json packagedConfig(const std::string& assetDir) {
    std::ifstream in(assetDir + "/config/config.json");
    std::stringstream text;
    text << in.rdbuf();
    lib::Json config = lib::Json::parse(text.str(), nullptr, false);
    return config.is_object() ? config : lib::Json::object();
}

// The single services of an offline tool's game object: a stage of the logical screen's size, a
// desktop or a touch device at full quality, and a server client that keeps nothing (the saves
// stay in the account record, no action is queued).
struct HeadlessStage : platform::AppStage {
    double stageWidth() const override { return 640; }
    double stageHeight() const override { return 960; }
    unsigned screenResolutionX() const override { return 640; }
    unsigned screenResolutionY() const override { return 960; }
    double screenDPI() const override { return 160; }
    std::string os() const override { return "headless"; }
};

struct HeadlessDevice : lib::DeviceAPI {
    HeadlessDevice(platform::AppStage& stage, const bool& touch) : lib::DeviceAPI(stage), tactile(touch) {}
    const bool& tactile;
    bool isTactile() const override { return tactile; }
};

struct HeadlessServer : lib::MiniGameServer {
    lib::Promise save() override { return lib::Promise::resolvedWith(true); }
    bool localSave(lib::LocalData::Done done) override {
        if (done) done("");
        return true;
    }
    bool addAction(const std::string&, lib::Json) override { return true; }
};

// The loop, the registry guard and the random source, made before the run and gone after it.
// The loop installed before (the program's own, or none) comes back afterwards.
struct HeadlessGround {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    // Installed at once: the game object's services read their stores on the current loop.
    platform::EventLoop* const previousLoop = install(loop);
    game::RegistrySnapshot registry;
    std::mt19937_64 engine;
    // The device answers this: a touch screen (swipes) or the arrow keys.
    bool tactile = false;
    HeadlessStage stage;
    // The framework's game object with the headless services, and the game's over it: no
    // payments, analytics or achievements.
    lib::MiniGame shell{"headless", stage};
    game::GameObject game{shell};

    HeadlessGround(lib::Json config, std::uint64_t randomSeed) : engine(randomSeed) {
        shell.config() = std::move(config);
        shell.server = std::make_unique<HeadlessServer>();
        shell.server->game = &shell;
        shell.setPayments(nullptr);
        lib::ExternalAPI& hub = shell.external();
        hub.device = std::make_unique<HeadlessDevice>(stage, tactile);
        hub.analytics.reset();
        hub.achievements.reset();
        game::RuntimeRandom::setRandomSource(
            [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); });
    }
    ~HeadlessGround() {
        game::RuntimeRandom::setRandomSource({});
        registry.restore();
        platform::EventLoop::setCurrent(previousLoop);
    }
    HeadlessGround(const HeadlessGround&) = delete;
    HeadlessGround& operator=(const HeadlessGround&) = delete;

private:
    // The loop installed before (the program's own, or none).
    static platform::EventLoop* install(platform::EventLoop& loop) {
        platform::EventLoop* previous = platform::EventLoop::installed();
        platform::EventLoop::setCurrent(&loop);
        return previous;
    }
};

struct HeadlessRun : HeadlessGround, game::RunAssembly {
    HeadlessRun(lib::Json config, game::RunOptions options = {}, std::uint64_t randomSeed = 7)
        : HeadlessGround(std::move(config), randomSeed), game::RunAssembly(game, std::move(options)) {}

    void drain() { loop.runUntilIdle(); }
    // One frame of `ms` real milliseconds: time moves, queued work runs, then the scene ticks.
    void frame(double ms = 1000.0 / 60.0) {
        loop.advance(ms);
        loop.runUntilIdle();
        scene.signalUpdate.dispatch();
    }
};

}
