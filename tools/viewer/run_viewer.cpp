// Plays an arcade run on the game's 3D views in a window, for looking at the models, the
// pitch and the chase camera: arrow keys steer (left, right, up jumps, down slides), a swipe
// with the mouse does the same, Escape or closing the window quits, and a run that ends
// starts again. Not the game: no menus, no interface, falls are continued at once.
// Everything is loaded as the game loads it: the game's asset manager over the folder chain
// (packaged folder, download cache, no server) runs its boot hooks, the 3D scene control warms
// the run up before the first run, and the run's sounds and the music play through the game's
// sound list (silently, with a log line, on a machine without a sound device).
// Usage: tool_run_viewer [packaged folder]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/controller/c3d_scene.hpp"
#include "game/controller/c_assets.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_sound.hpp"
#include "game/controller/key_input.hpp"
#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "game/model/level/level_store.hpp"
#include "game/registry_snapshot.hpp"
#include "game/services/run_screens.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_map.hpp"
#include "game/view/map/view_context.hpp"
#include "headless/headless_run.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/window_app_stage.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "platform/tween/tween_manager.hpp"

namespace {

// Falls are continued at once so the run keeps going.
struct ContinuingCUI : game::RunScreens {
    lib::Promise showContinueDialog() override { return lib::Promise::resolvedWith(true); }
};

// Turns the loop until the promise settles, by real time, drawing when asked.
bool settle(tools::HeadlessGround& ground, const lib::Promise& p, game::CAssets* drawing = nullptr) {
    for (int turns = 0; p.isPending() && turns < 100000; ++turns) {
        ground.loop.advance(1000.0 / 60.0);
        ground.loop.runUntilIdle();
        if (drawing) drawing->frame(ground.loop.nowMs());
        SDL_Delay(1);
    }
    return p.isFulfilled();
}

}

int main(int argc, char** argv) {
    const std::filesystem::path assetsDir = argc > 1 ? argv[1] : ZLM_ASSETS_DIR;
    // The program's own loop; the headless world below installs its manual one on top.
    platform::RealClock clock;
    platform::EventLoop programLoop(clock);
    platform::EventLoop::setCurrent(&programLoop);
    auto opened = platform::GlWindow::open({.title = "Zelmo Runner - run viewer", .width = 480, .height = 720});
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "run_viewer: no OpenGL ES 3 window: %s\n", error->c_str());
        return 1;
    }
    auto window = std::move(std::get<std::unique_ptr<platform::GlWindow>>(opened));
    auto created = platform::scene::SceneRendererGl::create();
    if (!created) {
        std::fprintf(stderr, "run_viewer: %s\n", created.error.c_str());
        return 1;
    }
    auto renderer = std::move(created.value);
    {
        tools::HeadlessGround ground(tools::packagedConfig(assetsDir.string()), 7);
        game::G::levels->packagedFolder = assetsDir.string();
        // The chain's packaged folder "assets/" is this directory (a setting of the loop in use).
        lib::setPackagedDirectory(std::filesystem::absolute(assetsDir));
        platform::WindowAppStage appStage(*window);
        bool quit = false;
        lib::MiniGame shell("1.5", appStage);
        shell.external().device = std::make_unique<lib::DeviceAPIDesktop>(appStage, [&quit] { quit = true; });
        platform::TweenManager tweens;
        tweens.attach(ground.loop);
        auto owned = std::make_unique<game::CAssets>(
            lib::MiniGameAssetsContext{ground.loop, tweens, std::make_shared<platform::FontRegistry>()},
            renderer.get());
        game::CAssets& assets = *owned;
        shell.setAssets(std::move(owned));
        assets.init(shell);
        assets.setupFolder(assets.makeFolderChain(""));
        (void)assets.setup();
        (void)assets.loadStart().silent();
        if (!settle(ground, assets.loadGame())) {
            std::fprintf(stderr,
                         "run_viewer: some of the game's files are missing from %s (the run goes on without them)\n",
                         assetsDir.c_str());
        }
        (void)settle(ground, assets.loadConnected());
        assets.preloadRunAssets();

        // The sound list over the packaged sounds.
        auto audio = platform::openAudio(ground.loop, [](std::string_view line) {
            std::fprintf(stderr, "run_viewer: %.*s\n", static_cast<int>(line.size()), line.data());
        });
        lib::Assets sounds(std::make_shared<lib::DirectoryAssetSource>(assetsDir.string()), nullptr, "", "",
                           std::make_shared<lib::SoundLoader>(audio));
        game::CSound csound;
        csound.init(sounds);
        std::vector<std::string_view> names = {game::CSound::BG_MUSIC, game::CSound::SOUND_SLIDE,
                                               game::CSound::SOUND_GOAL, game::CSound::SOUND_WHISTLE};
        for (const auto* list : {&game::CSound::SOUND_COIN, &game::CSound::SOUND_JUMP}) {
            names.insert(names.end(), list->begin(), list->end());
        }
        names.insert(names.end(), game::CSound::SOUND_FALL.begin(), game::CSound::SOUND_FALL.end());
        names.insert(names.end(), game::CSound::SOUND_POWERUP.begin(), game::CSound::SOUND_POWERUP.end());
        for (auto name : names) sounds.loadSound(std::string(name));
        ground.loop.runUntilIdle();

        // The run's views take their models and pictures from the asset manager.
        game::ModelCache models("");
        assets.feed(models);
        game::ViewContext context{*assets.scene(), models};
        game::VMap vmap(context, 3000);
        ContinuingCUI cui;
        game::RunOptions options;
        options.ui = &cui;
        options.sound = &csound;
        options.view = &vmap;
        options.createView = [&context](const game::Element& e) { return game::createElementView(context, e); };
        options.camera = &assets.scene()->camera();
        options.farPlane = 3000;
        game::RunAssembly run(ground.game, std::move(options));
        game::C3DScene c3d(assets);
        game::G::c3d = &c3d;
        c3d.initMenuScene();
        if (!settle(ground, c3d.loadRun(), &assets)) {
            std::fprintf(stderr, "run_viewer: the run's files could not be loaded\n%s\n", lib::Log::logs().c_str());
        }
        csound.playMusic();

        platform::Stage stage(float(window->width()), float(window->height()));
        // Mouse swipes steer as a finger would.
        game::G::cinput->listen(stage, false);
        window->signalKey.add([&](int key, bool down) {
            if (!down) return;
            if (key == SDLK_ESCAPE) quit = true;
            (void)game::G::cinput->keys.keyDown(key);
        });
        auto last = std::chrono::steady_clock::now();
        while (!quit && window->pumpEvents(stage)) {
            if (!game::G::runner() && game::G::crun->phase() != game::CRun::RunPhase::Loading) {
                game::G::crun->startArcade();
            }
            auto now = std::chrono::steady_clock::now();
            double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            ground.loop.advance(ms);
            ground.loop.runUntilIdle();
            run.scene.signalUpdate.dispatch();
            assets.frame(ground.loop.nowMs());
            window->swap();
        }
        csound.mute();
        game::G::cinput->unlisten();
        game::G::c3d = game::RegistrySnapshot::initial().c3d;
        (void)assets.stop();
    }
    renderer.reset();
    platform::EventLoop::setCurrent(nullptr);
    return 0;
}
