// Plays an arcade run on the game's 3D views in a window, for looking at the models, the
// pitch and the chase camera: arrow keys steer (left, right, up jumps, down slides), Escape
// or closing the window quits, and a run that ends starts again. Not the game: no menus, no
// interface, falls are continued at once. The run's sounds and the music play through the
// game's sound list (silently, with a log line, on a machine without a sound device).
// Usage: tool_run_viewer [asset folder]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game/c.hpp"
#include "game/controller/c_camera.hpp"
#include "game/controller/c_sound.hpp"
#include "game/controller/key_input.hpp"
#include "game/g.hpp"
#include "game/model/level/level_data.hpp"
#include "game/model/level/level_store.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/services/c_ui.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_map.hpp"
#include "game/view/map/view_context.hpp"
#include "headless/headless_run.hpp"
#include "lib/widgets/asset_source.hpp"
#include "lib/widgets/assets.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/stage.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_gl.hpp"

namespace {

// Falls are continued at once so the run keeps going.
struct ContinuingCUI : game::CUI {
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
    game::G::levels->packagedFolder = assets;
    if (!game::LevelData::loadPackaged()) {
        std::fprintf(stderr, "run_viewer: the level files could not be read\n");
        return 1;
    }
    {
        constexpr double kFarPlane = 3000;
        platform::scene::Scene scene(*renderer);
        scene.setClearColour(game::C::SKY_COLOR);
        scene.setStepMode(platform::scene::Scene::StepMode::OncePerFrame);
        game::ModelCache models(assets);
        game::ViewContext context{scene, models};
        game::VMap vmap(context, kFarPlane);
        ContinuingCUI cui;
        game::CSound csound;
        game::RunOptions options;
        options.ui = &cui;
        options.sound = &csound;
        options.view = &vmap;
        options.createView = [&context](const game::Element& e) { return game::createElementView(context, e); };
        options.camera = &scene.camera();
        options.farPlane = kFarPlane;
        tools::HeadlessRun run(tools::packagedConfig(assets), std::move(options));
        run.game.ui = &cui;
        // The sound list over the packaged sounds, as the game's boot and run assets load them.
        auto audio = platform::openAudio(run.loop, [](std::string_view line) {
            std::fprintf(stderr, "run_viewer: %.*s\n", static_cast<int>(line.size()), line.data());
        });
        lib::Assets sounds(std::make_shared<lib::DirectoryAssetSource>(assets), nullptr, "", "",
                           std::make_shared<lib::SoundLoader>(audio));
        csound.init(sounds);
        std::vector<std::string_view> names = {game::CSound::BG_MUSIC, game::CSound::SOUND_SLIDE,
                                               game::CSound::SOUND_GOAL, game::CSound::SOUND_WHISTLE};
        for (const auto* list : {&game::CSound::SOUND_COIN, &game::CSound::SOUND_JUMP}) {
            names.insert(names.end(), list->begin(), list->end());
        }
        names.insert(names.end(), game::CSound::SOUND_FALL.begin(), game::CSound::SOUND_FALL.end());
        names.insert(names.end(), game::CSound::SOUND_POWERUP.begin(), game::CSound::SOUND_POWERUP.end());
        for (auto name : names) sounds.loadSound(std::string(name));
        run.drain();
        run.game.sounds = &csound;
        csound.playMusic();
        double nowMs = 0;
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
                run.crun->startArcade();
                run.drain();
            }
            auto now = std::chrono::steady_clock::now();
            double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            scene.setViewport(0, 0, window->pixelWidth(), window->pixelHeight());
            run.frame(ms);
            nowMs += ms;
            scene.frame(nowMs);
            window->swap();
        }
        csound.mute();
    }
    renderer.reset();
    return 0;
}
