// The desktop start-up: one window in portrait at the reference aspect, sized to fit the
// display and resizable; the event loop on the real clock; the HTTP transport; the platform
// services of a desktop (device, network, the configuration over the packaged files); the
// game object with its asset manager; the stand-alone server client unless a REST address is
// given. The boot handler builds all of it anew on every reboot.
//
//   main ─ window, renderers, loop, transport, fonts ─ boot()
//   boot ─ new CMain ─ hub (desktop device, network, configuration) ─ CAssets ─ [REST client]
//        ─ folder chain ─ init ─ ready
//   each frame ─ window events ─ the asset manager's frame (3D, then 2D) ─ swap
//
// Usage: zelmo_runner [--rest URL] [--assets DIR]; ZLM_REST_URL sets the REST address too.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "game/controller/c_assets.hpp"
#include "game/controller/c_main.hpp"
#include "lib/communication/http.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/network/network_api_desktop.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/quad_renderer_gl.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/window_app_stage.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/http_transport.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "platform/tween/tween_manager.hpp"

namespace {

lib::Logger& log() { return lib::Log::use("Main"); }

struct Settings {
    std::string restUrl;
    std::filesystem::path assets = ZLM_ASSETS_DIR;
};

Settings readSettings(int argc, char** argv) {
    Settings s;
    if (const char* rest = std::getenv("ZLM_REST_URL")) s.restUrl = rest;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rest") == 0) s.restUrl = argv[++i];
        else if (std::strcmp(argv[i], "--assets") == 0) s.assets = argv[++i];
    }
    return s;
}

// Portrait at 640 × 960, scaled down to fit the display's usable height.
std::pair<int, int> windowSize() {
    SDL_Rect usable{0, 0, 640, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {640, 960};
    const double fit = std::min(1.0, (usable.h * 0.9) / 960.0);
    return {static_cast<int>(640 * fit), static_cast<int>(960 * fit)};
}

// Everything one boot builds; a reboot drops it on the next tick and builds it again.
class Main {
public:
    Main(Settings settings, platform::GlWindow& window, platform::EventLoop& loop,
         platform::QuadRenderer& quads, platform::scene::SceneRenderer& scene, std::shared_ptr<platform::FontRegistry> fonts,
         std::shared_ptr<platform::Audio> audio)
        : m_settings(std::move(settings)), m_window(window), m_loop(loop), m_quads(quads), m_scene(scene),
          m_fonts(std::move(fonts)), m_audio(std::move(audio)), m_appStage(window) {
        m_tweens.attach(loop);
    }

    void boot() {
        if (m_game) {
            // A reboot: the old object goes after the handlers running now have returned.
            m_loop.callLater([this] {
                m_game.reset();
                start();
            });
            return;
        }
        start();
    }

    void frame(double nowMs) {
        platform::Stage* display = m_game && m_game->gameAssets() ? m_game->gameAssets()->display() : nullptr;
        if (!m_window.pumpEvents(display ? *display : m_idleStage)) {
            m_loop.quit();
            return;
        }
        if (m_game && m_game->gameAssets()) m_game->gameAssets()->frame(nowMs);
        m_window.swap();
    }

    // The loop's uncaught errors reach the running game object.
    void listenError(const lib::Value& error) {
        if (m_game) m_game->listenError(error);
    }

private:
    void start() {
        m_game = std::make_unique<game::CMain>(game::CMain::kBuild, m_appStage);
        game::CMain& main = *m_game;
        main.bootHandler = [this] { boot(); };
        main.setKeys(&m_window.signalKey);
        // The packaged background and spinner stand behind the splash and the login screen.
        main.backgroundBitmapData = packagedPicture("images/background.png");
        main.loadingBitmapData = packagedPicture("images/loading.png");
        main.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
        lib::ExternalAPI& hub = main.external();
        hub.device = std::make_unique<lib::DeviceAPIDesktop>(m_appStage, [this] { m_loop.quit(); });
        hub.network = std::make_unique<lib::NetworkAPIDesktop>();
        lib::ExternalAPI* hubPtr = &hub;
        // No configuration server on the desktop: the packaged configuration serves.
        hub.config = std::make_unique<lib::ConfigAPIApp>(
            game::CMain::kBuild, [hubPtr] { return hubPtr->network && hubPtr->network->isConnected(); }, "config", "",
            "versions_light.json", "config/config.json");
        main.setGameAssets(std::make_unique<game::CAssets>(lib::MiniGameAssetsContext{m_loop, m_tweens, m_fonts, &m_quads, m_audio},
                                                           &m_scene));
        if (!m_settings.restUrl.empty()) {
            main.server = std::make_unique<lib::MiniGameServer>();
            main.config()["restUrl"] = m_settings.restUrl;
        }
        auto chain = main.gameAssets()->makeFolderChain("");
        main.init(chain).then(
            [this](const lib::Value&) -> lib::Value {
                if (m_game) m_game->ready();
                return lib::Value();
            },
            [](const lib::Value& reason) -> lib::Value {
                log().error("boot failed", reason);
                return lib::Value();
            });
    }

    std::shared_ptr<platform::Bitmap> packagedPicture(const std::string& name) const {
        auto loaded = platform::loadBitmapFile((m_settings.assets / name).string());
        if (auto* error = std::get_if<std::string>(&loaded)) {
            log().warn("no packaged picture", name, *error);
            return nullptr;
        }
        return std::make_shared<platform::Bitmap>(std::move(std::get<platform::Bitmap>(loaded)));
    }

    Settings m_settings;
    platform::GlWindow& m_window;
    platform::EventLoop& m_loop;
    platform::QuadRenderer& m_quads;
    platform::scene::SceneRenderer& m_scene;
    std::shared_ptr<platform::FontRegistry> m_fonts;
    std::shared_ptr<platform::Audio> m_audio;
    platform::WindowAppStage m_appStage;
    platform::TweenManager m_tweens;
    platform::Stage m_idleStage{640, 960};
    std::unique_ptr<game::CMain> m_game;
};

}  // namespace

int main(int argc, char** argv) {
    Settings settings = readSettings(argc, argv);
    // Every log line also goes to the debug output.
    lib::Log::logListener = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zelmo_runner: no video: %s\n", SDL_GetError());
        return 1;
    }
    const auto [width, height] = windowSize();
    auto opened = platform::GlWindow::open({.title = "Zelmo Runner", .width = width, .height = height});
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "zelmo_runner: no OpenGL ES 3 window: %s\n", error->c_str());
        return 1;
    }
    auto window = std::move(std::get<std::unique_ptr<platform::GlWindow>>(opened));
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
    platform::RealClock clock;
    platform::EventLoop loop(clock);
    platform::EventLoop::setCurrent(&loop);
    // Settings of the loop in use: the packaged folder the game reads.
    lib::setPackagedDirectory(std::filesystem::absolute(settings.assets));
    platform::HttpTransport transport(loop);
    lib::Http::useTransport(transport);
    auto fonts = std::make_shared<platform::FontRegistry>();
    if (auto error = fonts->addSystemFonts((settings.assets / "fonts").string())) log().warn("fonts:", *error);
    {
        // Sound plays through SDL2_mixer, or silently (logged) where no device opens.
        auto audio = platform::openAudio(loop, [](std::string_view line) { log().warn("audio:", std::string(line)); });
        Main app(settings, *window, loop, *std::get<std::unique_ptr<platform::QuadRendererGl>>(quads), *scene.value, fonts,
                 audio);
        loop.signalFrame.add([&app](double nowMs) { app.frame(nowMs); });
        lib::Log::logUncaughtErrors(loop, [&app](const lib::Value& error) { app.listenError(error); });
        app.boot();
        loop.run();
    }
    platform::EventLoop::setCurrent(nullptr);
    return 0;
}
