// Plays an arcade run on the game's 3D views in a window, for looking at the models, the
// pitch and the chase camera: arrow keys steer (left, right, up jumps, down slides), a swipe
// with the mouse does the same, Escape or closing the window quits, and a run that ends
// starts again. Not the game: no menus, no interface, falls are continued at once.
// Everything is loaded as the game loads it: the game's asset manager over the folder chain
// (packaged folder, download cache, no server) runs its boot hooks, and the 3D scene control
// warms the run up before the first run. Usage: tool_run_viewer [packaged folder] [shot.png]
// With a picture name, the 180th frame is saved there and the viewer quits (for looking at
// the run's look on a machine without a display: SDL_VIDEODRIVER=offscreen); a move after it
// ("down", "up", ...) is played 20 frames before.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/c.hpp"
#include "game/controller/c3d_scene.hpp"
#include "game/controller/c_assets.hpp"
#include "game/controller/c_camera.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/key_input.hpp"
#include "game/controller/run_assembly.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_map.hpp"
#include "game/view/map/view_context.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/window_app_stage.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/game/run_world.hpp"

namespace {

// Falls are continued at once so the run keeps going.
struct ContinuingCUI : testing_support::FakeCUI {
    lib::Promise showContinueDialog() override { return lib::Promise::resolvedWith(true); }
};

int keyCodeFor(int sdlKey) {
    switch (sdlKey) {
    case SDLK_LEFT: return game::KeyInput::KEY_LEFT;
    case SDLK_UP: return game::KeyInput::KEY_UP;
    case SDLK_RIGHT: return game::KeyInput::KEY_RIGHT;
    case SDLK_DOWN: return game::KeyInput::KEY_DOWN;
    default: return 0;
    }
}

// Turns the manual loop until the promise settles, by real time.
bool settle(testing_support::ManualLoop& loop, const lib::Promise& p, game::CAssets* drawing = nullptr) {
    for (int turns = 0; p.isPending() && turns < 100000; ++turns) {
        loop.advance(1000.0 / 60.0);
        loop.drain();
        if (drawing) drawing->frame(loop.loop.nowMs());
        SDL_Delay(1);
    }
    return p.isFulfilled();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assetsDir = argc > 1 ? argv[1] : ZLM_ASSETS_DIR;
    const std::string shot = argc > 2 ? argv[2] : "";
    // A third argument names a move played 20 frames before the shot ("down": a slide).
    const std::string shotMove = argc > 3 ? argv[3] : "";
    constexpr int kShotFrame = 180;
    auto opened = platform::GlWindow::open({.title = "Zelmo Runner - run viewer", .width = 640, .height = 960});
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
    // The chain's packaged folder "assets/" is this directory.
    lib::setPackagedDirectory(std::filesystem::absolute(assetsDir));
    {
        testing_support::RunWorldGround ground(testing_support::shippedRunConfig(), 7);
        ground.registry.game.config["skins"] = lib::Json::parse(R"({"2": {"apparels": ["1020"]},
            "11": {"apparels": ["4140", "1160"]}})");
        platform::WindowAppStage appStage(*window);
        bool quit = false;
        lib::MiniGame shell("1.5", appStage);
        shell.external().device = std::make_unique<lib::DeviceAPIDesktop>(appStage, [&quit] { quit = true; });
        platform::TweenManager tweens;
        tweens.attach(ground.loop.loop);
        game::CAssets assets({ground.loop.loop, tweens, std::make_shared<platform::FontRegistry>()}, renderer.get());
        shell.assets = &assets;
        assets.init(shell);
        assets.setupFolder(assets.makeFolderChain(""));
        (void)assets.setup();
        (void)assets.loadStart().silent();
        lib::Promise gameFiles = assets.loadGame();
        if (!settle(ground.loop, gameFiles)) {
            std::fprintf(stderr, "run_viewer: some of the game's files are missing from %s (the run goes on without them)\n", assetsDir.c_str());
        }
        (void)settle(ground.loop, assets.loadConnected());
        assets.preloadRunAssets();

        // The run's views take their models and pictures from the asset manager.
        game::ModelCache models("");
        assets.feed(models);
        game::ViewContext context{*assets.scene(), models};
        game::VMap vmap(context, 3000);
        ContinuingCUI cui;
        ground.registry.game.ui = &cui;
        game::RunAssembly run(ground.registry.game,
                              {.ui = &cui,
                               .view = &vmap,
                               .createView = [&context](const game::Element& e) { return game::createElementView(context, e); },
                               .camera = &assets.scene()->camera(),
                               .farPlane = 3000});
        game::C3DScene c3d(assets);
        game::G::c3d = &c3d;
        c3d.initMenuScene();
        if (!settle(ground.loop, c3d.loadRun(), &assets)) {
            std::fprintf(stderr, "run_viewer: the run's files could not be loaded\n%s\n", lib::Log::logs().c_str());
        }

        platform::Stage stage(float(window->width()), float(window->height()));
        // The window's keys, translated at the edge, and the stage's mouse swipes reach the
        // input controller as the game's stage events do.
        platform::Signal<int, bool> arrowKeys;
        window->signalKey.add([&](int key, bool down) {
            if (key == SDLK_ESCAPE && down) quit = true;
            if (int code = keyCodeFor(key)) arrowKeys.dispatch(code, down);
        });
        game::G::cinput->listenKeys(arrowKeys);
        game::G::cinput->listen(stage, false);
        auto last = std::chrono::steady_clock::now();
        int frames = 0;
        while (!quit && window->pumpEvents(stage)) {
            if (!game::G::mainplayer && game::G::crun->phase() != game::CRun::RunPhase::Loading) {
                game::G::crun->startArcade();
            }
            auto now = std::chrono::steady_clock::now();
            double ms = shot.empty() ? std::chrono::duration<double, std::milli>(now - last).count() : 1000.0 / 60;
            last = now;
            ground.loop.advance(ms);
            ground.loop.drain();
            run.scene.signalUpdate.dispatch();
            assets.frame(ground.loop.loop.nowMs());
            ++frames;
            if (!shotMove.empty() && frames == kShotFrame - 20) game::G::cinput->triggerInput(shotMove);
            if (!shot.empty() && frames == kShotFrame) {
                std::string error;
                if (!platform::saveBitmapPng(window->readPixels(), shot, &error)) {
                    std::fprintf(stderr, "run_viewer: %s\n", error.c_str());
                }
                quit = true;
            }
            window->swap();
        }
        game::G::cinput->unlisten();
        game::G::c3d = nullptr;
        (void)assets.stop();
    }
    renderer.reset();
    return 0;
}
