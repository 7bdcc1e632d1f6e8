// Plays an arcade run on the game's 3D views in a window, for looking at the models, the
// pitch and the chase camera: arrow keys steer (left, right, up jumps, down slides), Escape
// or closing the window quits, and a run that ends starts again. Not the game: no menus, no
// interface, falls are continued at once. Usage: tool_run_viewer [asset folder]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"
#include "game/controller/key_input.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "support/game/level_files.hpp"
#include "support/game/view_world.hpp"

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

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : ZLM_ASSETS_DIR;
    // The program's own loop; the headless world below installs its manual one on top.
    platform::RealClock clock;
    platform::EventLoop loop(clock);
    platform::EventLoop::setCurrent(&loop);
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
    if (!testing_support::loadPackagedLevels()) {
        std::fprintf(stderr, "run_viewer: the level files could not be read\n");
        return 1;
    }
    {
        testing_support::ViewWorld w(assets, 3000, renderer.get());
        ContinuingCUI cui;
        w.world.registry.game.ui = &cui;
        game::G::cui = &cui;
        platform::Stage stage(float(window->width()), float(window->height()));
        bool quit = false;
        window->signalKey.add([&](int key, bool down) {
            if (!down) return;
            if (key == SDLK_ESCAPE) quit = true;
            if (int code = keyCodeFor(key)) (void)game::G::cinput->keys.keyDown(code);
        });
        auto last = std::chrono::steady_clock::now();
        while (!quit && window->pumpEvents(stage)) {
            if (!game::G::mainplayer) {
                w.world.crun->startArcade();
                w.world.loop.drain();
            }
            auto now = std::chrono::steady_clock::now();
            double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            w.scene.setViewport(0, 0, window->pixelWidth(), window->pixelHeight());
            w.frame(ms);
            window->swap();
        }
    }
    renderer.reset();
    return 0;
}
