// The main menu with its header, as the player meets it: the game theme over the packaged
// atlases and bitmap fonts, the header set up in mode "menu" and the lives countdown running.
// Reports the CPU time per frame (tweens, frame listeners and the countdown, tree walk,
// batching, null backend) and, as counters, the draw calls and quads of a frame. Aim: at most
// 20 draw calls and 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include "game/g.hpp"
#include "platform/display/painter.hpp"
#include "platform/display/quad_renderer_null.hpp"
#include "support/game/menu_screen.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

struct MenuFrame {
    testing_support::GameUIWorld w;
    testing_support::ScopedRegistry reg;
    std::unique_ptr<game::Member> profile;
    lib::Member account;
    std::unique_ptr<testing_support::MenuScreen> screen;
    platform::Painter painter;
    platform::QuadRendererNull renderer;

    MenuFrame() {
        reg.game.config = lib::Json::parse(R"({"maxLives": 7, "lifeRecoverTime": 900000})");
        profile = std::make_unique<game::Member>();
        profile->lives = 5;  // the countdown runs
        profile->liveTimerStart = w.loop.clock.epochMs();
        profile->tokens = 12345;
        screen = std::make_unique<testing_support::MenuScreen>(w, *profile, account);
    }
    ~MenuFrame() { screen.reset(); }

    void frame() {
        w.frame(1.0 / 60);
        w.loop.advance(1000.0 / 60);
        w.stage.render(painter);
        renderer.draw(painter.list(), 640, 960);
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    MenuFrame menu;
    for (auto _ : state) menu.frame();
    state.counters["draw_calls"] = static_cast<double>(menu.renderer.drawCalls());
    state.counters["quads"] = static_cast<double>(menu.renderer.quads());
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
