#pragma once
// A headless run for the tools: the game's own run assembly over a game object that keeps
// nothing (no account store, no server, no services), on a manual clock and a seeded runtime
// random source, with the registry put back as it was afterwards. The level replay and the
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
#include "lib/portal/member.hpp"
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

// A game object for offline tools: a guest account whose saves go nowhere, a desktop or a
// touch device at full quality, no analytics.
class HeadlessGame : public game::GameObject {
public:
    explicit HeadlessGame(lib::Json configRecord) : game::GameObject(m_config), m_config(std::move(configRecord)) {}

    bool tactile = false;

    lib::Member& account() override { return m_account; }
    lib::Json load() override { return m_account.data; }
    void save(const lib::Json& data) override { m_account.data = data; }
    void localSave(const lib::Json& data) override { m_account.data = data; }
    void addAction(const std::string&, const lib::Json&) override {}
    bool consumePremium(int, const std::string&, const lib::Json&) override { return false; }
    bool isTactile() const override { return tactile; }
    int quality() const override { return 2; }
    void trackEvent(const std::string&, const std::string&, const lib::Json&) override {}
    void achievement(const std::string&, double) override {}
    void highscore(const std::string&, std::int32_t) override {}

private:
    lib::Json m_config;
    lib::Member m_account;
};

// The loop, the registry guard and the random source, made before the run and gone after it.
// The loop installed before (the program's own, or none) comes back afterwards.
struct HeadlessGround {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    game::RegistrySnapshot registry;
    std::mt19937_64 engine;
    HeadlessGame game;

    HeadlessGround(lib::Json config, std::uint64_t randomSeed)
        : engine(randomSeed), game(std::move(config)), m_previousLoop(platform::EventLoop::installed()) {
        platform::EventLoop::setCurrent(&loop);
        game::RuntimeRandom::setRandomSource(
            [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); });
    }
    ~HeadlessGround() {
        game::RuntimeRandom::setRandomSource({});
        registry.restore();
        platform::EventLoop::setCurrent(m_previousLoop);
    }
    HeadlessGround(const HeadlessGround&) = delete;
    HeadlessGround& operator=(const HeadlessGround&) = delete;

private:
    platform::EventLoop* m_previousLoop;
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

}  // namespace tools
