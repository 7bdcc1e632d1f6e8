#pragma once
// The whole game on the manual clock, started by the desktop start-up the app uses
// (game::startDesktopGame: packaged configuration and assets, the desktop device and network,
// the stand-alone server client or a REST address) on a headless display over a 640 x 960
// stage, or on the GL renderers a benchmark hands in; the login screen answered "guest", then
// ready(). The player's hands are the stage's touches, the window keys `keys()` and the run's
// scripted input; `play` lets a simple bot run. One storage folder per session, kept across
// reboots so a restart reads the same profile. The addresses the game opens and its requests
// to quit or reboot are recorded, not acted on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "game/controller/c_assets.hpp"
#include "game/controller/c_input.hpp"
#include "game/controller/c_main.hpp"
#include "game/controller/c_ui.hpp"
#include "game/desktop_start_up.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/registry_snapshot.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/model/mini_game_tutorial.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/quad_renderer.hpp"
#include "platform/display/stage.hpp"
#include "platform/runtime/storage.hpp"
#include "platform/scene/scene_renderer.hpp"
#include "platform/signals/signal.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/fake_app_stage.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_bot.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class GameSession {
public:
    static constexpr double kFrameMs = 1000.0 / 60;

    // The renderers of a real context (GL tests); none: a headless display.
    struct Renderers {
        platform::QuadRenderer* quads = nullptr;
        platform::scene::SceneRenderer* scene = nullptr;
    };

    GameSession() : GameSession(Renderers{nullptr, nullptr}) {}
    // `stageWidth` x `stageHeight`: the device pixels the 640 x 960 screen is scaled onto.
    explicit GameSession(Renderers renderers, double stageWidth = 640, double stageHeight = 960)
        : m_storage("zlm_e2e"), m_renderers(renderers) {
        platform::setStorageDirectory(m_storage.path);
        lib::setPackagedDirectory(ZLM_ASSETS_DIR);
        m_tweens.attach(m_loop.loop);
        m_appStage.width = stageWidth;
        m_appStage.height = stageHeight;
        // The display the window stands on: a full-HD desktop screen, whose resolution the
        // desktop device's quality level follows (the best, as on the player's desktop).
        m_appStage.screenX = 1920;
        m_appStage.screenY = 1080;
    }
    ~GameSession() {
        m_game.reset();
        m_registry.restore();
        lib::setPackagedDirectory({});
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // A new game object on this session's storage, up to ready() and a second of the menu;
    // `restUrl` points the server client at a REST server (none: the stand-alone client).
    ::testing::AssertionResult boot(const std::string& restUrl = {},
                                    std::function<void(game::CMain&)> before = nullptr) {
        ::testing::AssertionResult booted = bootToReady(restUrl, std::move(before));
        if (booted) wait(1);
        return booted;
    }
    // The same boot, up to ready() and not a frame further (the menu is only being shown).
    ::testing::AssertionResult bootToReady(const std::string& restUrl = {},
                                           std::function<void(game::CMain&)> before = nullptr) {
        m_game.reset();
        game::DesktopContext context{m_loop.loop, m_tweens, m_appStage, m_fonts, m_renderers.quads, m_renderers.scene};
        context.keys = &m_keys;
        context.openUrl = [this](const std::string& url) { m_openedUrls.push_back(url); };
        context.quit = [this] { ++m_quitRequests; };
        game::DesktopSettings settings{restUrl, ZLM_ASSETS_DIR, m_storage.path};
        game::DesktopStart started = game::startDesktopGame(
            settings, context, [this] { ++m_rebootRequests; }, before);
        m_game = std::move(started.game);
        game::CMain& main = *m_game;
        for (int turn = 0; started.booted.isPending() && turn < 20000; ++turn) {
            frame(1);
            lib::MiniGameUI* ui = main.ui;
            if (ui->home() && ui->home()->visible() && !(loginAnswer && loginAnswer(*ui->home()))) {
                ui->home()->connectFn(false);
            }
        }
        if (!started.booted.isFulfilled())
            return ::testing::AssertionFailure() << "the boot did not finish: " << started.booted.result().toString();
        return ::testing::AssertionSuccess();
    }

    // The player at the login screen, before the guest choice: true when it answered (the
    // guest choice then waits for a later frame). None: the guest at once.
    std::function<bool(lib::VMiniGameHomeScreen&)> loginAnswer;

    game::CMain& main() { return *m_game; }
    // The stage and the screen under it, which the device service reads at boot (its
    // resolution gives the quality level): set it before boot().
    FakeAppStage& appStage() { return m_appStage; }
    game::CUI& ui() { return *m_game->cui(); }
    platform::Stage& display() { return *m_game->gameAssets()->display(); }

    // One frame: the clock, the loop's due work, the frame tick (tweens), the 3D and 2D frame.
    void frame(double ms = kFrameMs) {
        m_loop.advance(ms);
        m_loop.drain();
        m_loop.loop.signalFrame.dispatch(m_loop.loop.nowMs());
        if (m_game && m_game->gameAssets()) m_game->gameAssets()->frame(m_loop.loop.nowMs());
    }
    void wait(double seconds) {
        for (double t = 0; t < seconds * 1000; t += kFrameMs) frame();
    }
    // Frames until `done` holds, at most `seconds` of game time; whether it came.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds * 1000; t += kFrameMs) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // Frames with a short real sleep before each, until `done` holds (some 4 s at most): the
    // replies of a real transport on loopback come back to the loop from its own thread.
    bool settle(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        return done();
    }

    // A tap in the middle of a display object, through the stage as a finger or the mouse would;
    // a target still fading or sliding in gets up to a second to take touches.
    ::testing::AssertionResult tap(platform::DisplayObject* target) {
        if (!target) return ::testing::AssertionFailure() << "nothing to tap";
        if (!shown(target)) {
            auto failure = ::testing::AssertionFailure() << "the target is not shown; hidden:";
            for (platform::DisplayObject* o = target; o; o = o->parent()) {
                if (!o->visible()) failure << " " << typeid(*o).name();
            }
            return failure << (target->stage() ? "" : " (off the stage)");
        }
        platform::Point centre;
        platform::DisplayObject* hit = nullptr;
        auto reaches = [&] {
            centre = target->localToGlobal({target->width() / 2, target->height() / 2});
            hit = display().hitTest(centre);
            for (platform::DisplayObject* o = hit; o; o = o->parent()) {
                if (o == target) return true;
            }
            return false;
        };
        if (!waitFor(reaches, 1)) {
            auto failure = ::testing::AssertionFailure()
                           << "the tap at (" << centre.x << ", " << centre.y << ") lands on "
                           << (hit ? typeid(*hit).name() : "nothing") << "; untouchable:";
            for (platform::DisplayObject* o = target; o; o = o->parent()) {
                if (!o->touchable()) failure << " " << typeid(*o).name();
            }
            return failure;
        }
        display().touchBegan(0, centre);
        frame();
        display().touchEnded(0, centre);
        frame();
        return ::testing::AssertionSuccess();
    }

    // A returning player: the menu hints are learnt and their overlay is gone.
    void skipMenuHints() {
        for (const char* step : {"home", "worldcup"}) m_game->tutorial->complete(step);
        m_game->tutorial->hide();
        frame();
    }

    // The dialog the dialog layer shows now (the last one shown), if any.
    lib::VMiniGameDialog* topDialog() {
        auto* layer = m_game->gameAssets()->displayRoot()->layerDialogs;
        return dynamic_cast<lib::VMiniGameDialog*>(layer->current());
    }
    template <class D>
    D* dialogShown() {
        auto* d = dynamic_cast<D*>(topDialog());
        return d && shown(d) ? d : nullptr;
    }

    // On the stage, with itself and every parent visible.
    static bool shown(platform::DisplayObject* object) {
        if (!object || !object->stage()) return false;
        for (platform::DisplayObject* o = object; o; o = o->parent()) {
            if (!o->visible()) return false;
        }
        return true;
    }

    // The bot plays until `done` or `seconds` of game time have passed; lessons of the tutorial
    // level are answered with the move they wait for.
    bool play(const std::function<bool()>& done, double seconds) {
        return waitFor(
            [&] {
                playTurn();
                return done();
            },
            seconds);
    }
    // The player's move before one frame: the lesson's move, or the bot's.
    void playTurn() {
        if (game::MainPlayer* runner = game::G::runner()) {
            if (runner->tutoWantedInput && *runner->tutoWantedInput != game::RunnerCommand::None)
                game::G::cinput->triggerInput(*runner->tutoWantedInput);
            else m_bot.act();
        }
    }

    // The row of the World Cup list that holds the match `levelId`; -1 when none.
    int rowOf(std::uint32_t levelId) {
        if (!ui().worldCup()) return -1;
        const auto& matches = ui().worldCup()->current().matches;
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (matches[i]->level && matches[i]->level->id == levelId) return static_cast<int>(i);
        }
        return -1;
    }

    // From the menu to the match-begin dialog of `levelId` through the World Cup list.
    game::VWorldCupMatchBeginDialog* openMatch(std::uint32_t levelId) {
        EXPECT_TRUE(tap(ui().mainMenu()->worldcup));
        if (!waitFor([&] { return ui().worldCup() && shown(ui().worldCup()); }, 3)) return nullptr;
        wait(0.5);
        const int row = rowOf(levelId);
        EXPECT_GE(row, 0);
        if (row < 0) return nullptr;
        ui().worldCup()->centerAt(row);
        frame();
        EXPECT_TRUE(tap(ui().worldCup()->list()->getItemRenderer(row)));
        game::VWorldCupMatchBeginDialog* begin = nullptr;
        waitFor([&] { return (begin = dialogShown<game::VWorldCupMatchBeginDialog>()) != nullptr; }, 3);
        return begin;
    }

    // An arcade run from the menu (hints learnt), up to its runner on the pitch and the HUD up.
    bool startArcade() {
        skipMenuHints();
        EXPECT_TRUE(tap(ui().mainMenu()->arcade));
        return waitFor([] { return game::G::runner() != nullptr; }, 20) &&
               waitFor([&] { return ui().gui && shown(ui().gui); }, 5);
    }

    const TempDir& storage() const { return m_storage; }
    ManualLoop& loop() { return m_loop; }
    // The window's game keys: dispatch (key code, pressed) as the window would.
    platform::Signal<int, bool>& keys() { return m_keys; }
    // The addresses the game asked the browser to open, oldest first.
    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
    // How often the game asked the app to quit, and to reboot.
    int quitRequests() const { return m_quitRequests; }
    int rebootRequests() const { return m_rebootRequests; }

private:
    ManualLoop m_loop;
    TempDir m_storage;  // after the loop: the storage folder is one of its settings
    Renderers m_renderers;
    // The game's own text faces, as the desktop start-up registers them.
    std::shared_ptr<platform::FontRegistry> m_fonts = game::desktopFonts(ZLM_ASSETS_DIR);
    game::RegistrySnapshot m_registry;
    FakeAppStage m_appStage;
    platform::TweenManager m_tweens;
    RunBot m_bot;
    platform::Signal<int, bool> m_keys;
    std::vector<std::string> m_openedUrls;
    int m_quitRequests = 0;
    int m_rebootRequests = 0;
    std::shared_ptr<game::CMain> m_game;
};

}
