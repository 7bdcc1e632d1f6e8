// The game object's boot on the packaged assets with the stand-alone server client, from a new
// game object to `ready`: the splash, the packaged configuration, the display start (headless),
// the language, the start and game assets, the login screen answered "guest", the connection and
// the connected assets. Each iteration is a first start in a fresh storage folder. Reports the
// wall time per boot (the median over the repetitions).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "game/controller/c_assets.hpp"
#include "game/controller/c_main.hpp"
#include "game/controller/c_ui.hpp"
#include "game/desktop_start_up.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/runtime/storage.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/fake_app_stage.hpp"
#include "support/game/game_session.hpp"
#include "support/manual_loop.hpp"

namespace {

void BM_BootToReady(benchmark::State& state) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("zlm_bench_boot_" + std::to_string(getpid()));
    bool ready = true;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto storage = base / std::to_string(run++);
        std::filesystem::create_directories(storage);
        state.ResumeTiming();
        {
            testing_support::ManualLoop loop;
            testing_support::FakeAppStage appStage;
            platform::TweenManager tweens;
            game::DesktopContext context{loop.loop, tweens, appStage, std::make_shared<platform::FontRegistry>()};
            game::DesktopStart started = game::startDesktopGame({{}, ZLM_ASSETS_DIR, storage}, context, [] {});
            lib::MiniGameUI* ui = started.game->ui;
            for (int turn = 0; started.booted.isPending() && turn < 100000; ++turn) {
                loop.drain();
                loop.advance(1);
                if (ui->home() && ui->home()->visible()) ui->home()->connectFn(false);
            }
            ready = ready && started.booted.isFulfilled();
            started.game.reset();
            platform::setStorageDirectory({});
            lib::setPackagedDirectory({});
        }
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    if (!ready) state.SkipWithError("a boot did not reach ready");
}
BENCHMARK(BM_BootToReady)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

using testing_support::GameSession;

// A touch at the centre of `target` lands on it (or on one of its children).
bool reaches(GameSession& s, platform::DisplayObject* target) {
    if (!target || !GameSession::shown(target)) return false;
    const platform::Point centre = target->localToGlobal({target->width() / 2, target->height() / 2});
    for (platform::DisplayObject* o = s.display().hitTest(centre); o; o = o->parent()) {
        if (o == target) return true;
    }
    return false;
}

// Drawn at full opacity: its own alpha and every parent's.
bool opaque(platform::DisplayObject* object) {
    float alpha = 1;
    for (platform::DisplayObject* o = object; o; o = o->parent()) alpha *= o->alpha();
    return alpha >= 0.999f;
}

// The main menu is on screen and takes touches: header in mode "menu", the menu faded in and
// both buttons reachable.
bool menuInteractive(GameSession& s) {
    game::CUI& ui = s.ui();
    if (!ui.main || !ui.main->header || ui.main->header->type().value_or("") != game::VHeader::TYPE_MENU) return false;
    game::VMainMenu* menu = ui.mainMenu();
    return menu && opaque(menu) && reaches(s, menu->worldcup) && reaches(s, menu->arcade);
}

void BM_BootToMenu(benchmark::State& state) {
    bool interactive = true;
    double gameMs = 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<GameSession>();
        state.ResumeTiming();
        const double start = session->loop().loop.nowMs();
        bool ok = static_cast<bool>(session->bootToReady());
        int turn = 0;
        for (; ok && !menuInteractive(*session); ++turn) {
            if (turn == 600) {  // ten seconds of game time
                ok = false;
                break;
            }
            session->frame();
        }
        interactive = interactive && ok;
        gameMs += session->loop().loop.nowMs() - start;
        frames += turn;
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["game_ms"] = benchmark::Counter(gameMs, benchmark::Counter::kAvgIterations);
    state.counters["menu_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    if (!interactive) state.SkipWithError("a boot did not reach an interactive menu");
}
BENCHMARK(BM_BootToMenu)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}

BENCHMARK_MAIN();
