// Start-up cost of the run's assets: the game's asset manager over the folder chain, reading
// the packaged folder, from nothing to every run asset loaded (the showcase, pitch, player,
// props and goal models, the five run shirts and the worn shirt, the sky picture and the three
// level data files). Each iteration builds a fresh manager (a boot) and turns the loop until
// everything has settled. Reports the wall time per boot and the process's resident memory
// (MiB) after the last one; 2D atlases and fonts are not packaged yet and fail fast.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/controller/c_assets.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/minigames/mini_game.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/fake_app_stage.hpp"
#include "support/manual_loop.hpp"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void settle(testing_support::ManualLoop& loop, const lib::Promise& p) {
    for (int turns = 0; p.isPending() && turns < 1000000; ++turns) {
        loop.drain();
        loop.advance(1);
    }
}

void BM_RunAssetsFromThePackagedFolder(benchmark::State& state) {
    bool allLoaded = true;
    for (auto _ : state) {
        testing_support::ManualLoop loop;
        lib::setPackagedDirectory(ZLM_ASSETS_DIR);  // a setting of the loop
        testing_support::FakeAppStage stage;
        platform::TweenManager tweens;
        lib::MiniGame shell("1.5", stage);
        game::CAssets assets({loop.loop, tweens, std::make_shared<platform::FontRegistry>()});
        assets.init(shell);
        assets.setupFolder(assets.makeFolderChain(""));
        settle(loop, assets.setup());
        (void)assets.loadStart().silent();
        lib::Promise gameFiles = assets.loadGame();
        settle(loop, gameFiles);
        lib::Promise worn = assets.loadConnected();
        assets.preloadRunAssets();
        lib::Promise run = assets.loadRunAssets();
        settle(loop, worn);
        settle(loop, run);
        allLoaded = allLoaded && run.isFulfilled() && worn.isFulfilled() && assets.hasModel3D("3d/field") &&
                    assets.hasModel3D("3d/player_shop") && assets.getImage("3d/skybox.jpg") != nullptr;
        (void)assets.stop();
        settle(loop, lib::Promise::delay(lib::Value(true), 200));
    }
    if (!allLoaded) state.SkipWithError("a run asset did not load from the packaged folder");
    state.counters["resident_MiB"] = residentMiB();
}
BENCHMARK(BM_RunAssetsFromThePackagedFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

}

BENCHMARK_MAIN();
