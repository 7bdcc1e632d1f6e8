// The desktop program: the command line, one window in portrait at the reference aspect, sized
// to fit the display and resizable; the event loop on the real clock; the HTTP transport; then
// the game's desktop start-up (src/game/desktop_start_up) on the window's stage, renderers and
// keys. A reboot starts a new game object the same way.
//
//   main ─ command line ─ signals ─ loop, packaged pictures read ahead ─ SDL ─ window, renderers,
//        transport, fonts, audio ─ boot
//   each frame ─ quit asked? ─ window events ─ the asset manager's frame (3D, then 2D) ─ swap
//   quit (window closed or destroyed, SIGINT, SIGTERM, the game's exit) ─ the loop ends ─ shutdown ─ the game
//        object goes ─ the loop goes ─ renderers, window and GL context go ─ SDL_Quit ─ exit 0
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "app/x11_window_errors.hpp"
#include "game/controller/c_assets.hpp"
#include "game/controller/c_main.hpp"
#include "game/desktop_start_up.hpp"
#include "game/services/first_menu_frame.hpp"
#include "lib/communication/http.hpp"
#include "lib/log/log.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/quad_renderer_gl.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/window_app_stage.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/http_transport.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "platform/tween/tween_manager.hpp"

namespace {

lib::Logger& log() { return lib::Log::use("Main"); }

// Set by SIGINT and SIGTERM; the next frame ends the loop as a window close does.
volatile std::sig_atomic_t g_quitSignal = 0;

void onQuitSignal(int) { g_quitSignal = 1; }

void listenQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::optional<std::string> variable(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

std::filesystem::path programDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir = base;
    SDL_free(base);
    return dir;
}

// Portrait at 640 × 960, scaled down to fit the display's usable height.
std::pair<int, int> windowSize() {
    SDL_Rect usable{0, 0, 640, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {640, 960};
    const double fit = std::min(1.0, (usable.h * 0.9) / 960.0);
    return {static_cast<int>(640 * fit), static_cast<int>(960 * fit)};
}

// The game objects of the window, one boot after another; a reboot drops the running one on
// the next tick and starts a new one.
class Main {
public:
    Main(game::DesktopSettings settings, platform::GlWindow& window, platform::EventLoop& loop,
         platform::QuadRenderer& quads, platform::scene::SceneRenderer& scene,
         std::shared_ptr<platform::FontRegistry> fonts, std::shared_ptr<platform::Audio> audio)
        : m_settings(std::move(settings)),
          m_window(window),
          m_loop(loop),
          m_quads(quads),
          m_scene(scene),
          m_fonts(std::move(fonts)),
          m_audio(std::move(audio)),
          m_appStage(window) {
        m_tweens.attach(loop);
    }
    ~Main() { stop(); }

    void boot() {
        if (m_game) {
            // A reboot: the old object goes after the handlers running now have returned.
            m_loop.callLater([this] {
                if (m_quitting) return;
                m_game.reset();
                start();
            });
            return;
        }
        start();
    }

    void frame(double nowMs) {
        if (m_quitting) return;
        platform::Stage* display = m_game && m_game->gameAssets() ? m_game->gameAssets()->display() : nullptr;
        // A closed or lost window is never drawn again: the quit is seen before the next swap, and a
        // window destroyed from outside since the last frame before anything is drawn into it.
        if (g_quitSignal || app::x11WindowLost() || !m_window.pumpEvents(display ? *display : m_idleStage) ||
            app::x11WindowGoneBeforeFrame()) {
            quit();
            return;
        }
        if (m_game && m_game->gameAssets()) m_game->gameAssets()->frame(nowMs);
        m_window.swap();
    }

    // The loop's uncaught errors reach the running game object.
    void listenError(const lib::Value& error) {
        if (m_game) m_game->listenError(error);
    }

    // Ends the loop; the game object stops after it.
    void quit() {
        if (m_quitting) return;
        m_quitting = true;
        log().info("quit");
        m_loop.quit();
    }

    // The game object's shutdown (analytics, then the asset manager: run loop, 3D scene, 2D
    // display), then the object itself, while the window and its context are still there.
    void stop() {
        if (!m_game) return;
        m_game->shutdown();
        m_game.reset();
        m_tweens.detach();
    }

private:
    void start() {
        game::DesktopContext context{m_loop, m_tweens, m_appStage, m_fonts, &m_quads, &m_scene, m_audio};
        context.keys = &m_window.signalKey;
        context.quit = [this] { quit(); };
        game::DesktopStart started = game::startDesktopGame(m_settings, context, [this] { boot(); });
        m_game = std::move(started.game);
        // The line that tells a watcher (a person, the install test) the menu is up.
        started.booted.then([](const lib::Value&) -> lib::Value {
            log().info("running: the menu is shown");
            return lib::Value();
        });
    }

    game::DesktopSettings m_settings;
    platform::GlWindow& m_window;
    platform::EventLoop& m_loop;
    platform::QuadRenderer& m_quads;
    platform::scene::SceneRenderer& m_scene;
    std::shared_ptr<platform::FontRegistry> m_fonts;
    std::shared_ptr<platform::Audio> m_audio;
    platform::WindowAppStage m_appStage;
    platform::TweenManager m_tweens;
    platform::Stage m_idleStage{640, 960};
    std::shared_ptr<game::CMain> m_game;
    bool m_quitting = false;
};

// runGame's answer when the window was destroyed from outside: a clean end, without SDL_Quit.
constexpr int kWindowLost = -1;

// The window and its renderers for one run of the program on `loop`, which goes before them;
// SDL is up around it.
int runGame(const game::DesktopSettings& settings, std::unique_ptr<platform::EventLoop> owned) {
    const auto [width, height] = windowSize();
    auto opened = platform::GlWindow::open({.title = "Zelmo Runner", .width = width, .height = height});
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "zelmo_runner: no OpenGL ES 3 window: %s\n", error->c_str());
        return 1;
    }
    auto window = std::move(std::get<std::unique_ptr<platform::GlWindow>>(opened));
    app::watchForLostX11Window();
    auto quads = platform::QuadRendererGl::create();
    if (auto* error = std::get_if<std::string>(&quads)) {
        std::fprintf(stderr, "zelmo_runner: %s\n", error->c_str());
        return 1;
    }
    auto scene = platform::scene::SceneRendererGl::create();
    if (!scene) {
        std::fprintf(stderr, "zelmo_runner: %s\n", scene.error.c_str());
        return 1;
    }
    platform::EventLoop& loop = *owned;
    {
        platform::HttpTransport transport(loop);
        lib::Http::useTransport(transport);
        auto fonts = game::desktopFonts(settings.assets);
        // Sound plays through SDL2_mixer, or silently (logged) where no device opens.
        auto audio = platform::openAudio(loop, [](std::string_view line) { log().warn("audio:", std::string(line)); });
        Main app(settings, *window, loop, *std::get<std::unique_ptr<platform::QuadRendererGl>>(quads), *scene.value,
                 fonts, audio);
        loop.signalFrame.add([&app](double nowMs) { app.frame(nowMs); });
        lib::Log::logUncaughtErrors(loop, [&app](const lib::Value& error) { app.listenError(error); });
        game::reportFirstMenuFrame(loop, [&loop] { loop.quit(); });
        app.boot();
        loop.run();
        app.stop();
    }
    platform::EventLoop::setCurrent(nullptr);
    owned.reset();
    if (app::x11WindowLost()) {
        // Destroyed from outside: there is no window left to destroy, and asking the X server
        // to would only bring back the error that ends the process. The context goes with it.
        log().info("the window was destroyed from outside; the program ends without it");
        (void)window.release();
        return kWindowLost;
    }
    return 0;
}

}

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::CommandLine line =
        app::parseCommandLine(args, variable(app::kRestUrlVariable), variable(app::kAssetsVariable));
    switch (line.action) {
        case app::CommandLine::Action::Help: std::fputs(app::usage("zelmo_runner").c_str(), stdout); return 0;
        case app::CommandLine::Action::Version: std::printf("zelmo_runner %s\n", game::CMain::kBuild); return 0;
        case app::CommandLine::Action::Misuse:
            std::fprintf(stderr, "zelmo_runner: %s\n%s", line.problem.c_str(), app::usage("zelmo_runner").c_str());
            return app::exitStatus(line.action);
        case app::CommandLine::Action::Run: break;
    }
    // Every log line also goes to the debug output.
    lib::Log::logListener = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    // SIGINT and SIGTERM only set a flag; the frame loop turns it into a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    listenQuitSignals();
    game::DesktopSettings settings;
    settings.restUrl = line.restUrl;
    settings.assets = app::assetsFolder(line.assets, programDirectory(), ZLM_ASSETS_DIR);
    log().info("assets:", settings.assets.string());
    // The loop comes first, so that its picture decoder works on the packaged pictures while
    // SDL starts and makes the window and its GL context.
    platform::RealClock clock;
    auto loop = std::make_unique<platform::EventLoop>(clock);
    platform::EventLoop::setCurrent(loop.get());
    game::prefetchDesktopPictures(settings.assets);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zelmo_runner: no video: %s\n", SDL_GetError());
        return 1;
    }
    const int status = runGame(settings, std::move(loop));
    if (status == kWindowLost) return 0;
    SDL_Quit();
    return status;
}
