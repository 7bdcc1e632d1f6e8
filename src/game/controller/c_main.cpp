#include "game/controller/c_main.hpp"

#include <regex>

#include "game/controller/c3d_scene.hpp"
#include "game/controller/c_assets.hpp"
#include "game/controller/c_camera.hpp"
#include "game/controller/c_facebook.hpp"
#include "game/controller/c_shop.hpp"
#include "game/controller/c_sound.hpp"
#include "game/controller/c_tutorial.hpp"
#include "game/controller/c_ui.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/registry_snapshot.hpp"
#include "game/services/game_social.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_map.hpp"
#include "game/view/map/view_context.hpp"
#include "game/view/theme.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/multiplatform/ads/ads_api.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CMain"); }
}

CMain::CMain(std::string buildText, platform::AppStage& stage) : lib::MiniGame(std::move(buildText), stage) {
    languages = {"en", "fr", "de", "pt", "es"};
    // The game's sound list and screen flow are the framework's sounds and UI.
    auto sound = std::make_unique<CSound>();
    m_sound = sound.get();
    setSounds(std::move(sound));
    auto cui = std::make_unique<CUI>();
    m_cui = cui.get();
    setUI(std::move(cui));
    // The game's social controller (request types, gifts, stories, shares) is the framework's.
    auto social = std::make_unique<CFacebook>(*this);
    m_facebook = social.get();
    setFacebook(std::move(social));
}

// The run goes before the framework's services it reaches through G.game, and its views
// before the scene they stand in.
CMain::~CMain() {
    if (m_assets && m_assets->scene()) m_assets->scene()->signalUpdate.remove(m_sceneTick);
    if (m_keys) m_keys->remove(m_statsKey);
    if (m_run && G::cinput == &m_run->input) G::cinput->unlisten();
    // The screens follow the profile and the account: they go first, with the display.
    if (m_assets) m_assets->stopDisplay();
    m_run.reset();
    m_shop.reset();
    m_worldCup.reset();
    m_c3d.reset();
    m_vmap.reset();
    m_viewContext.reset();
    m_models.reset();
    // Nothing of this boot stays in the registry.
    if (m_registryBefore) m_registryBefore->restore();
}

void CMain::shutdown() {
    if (m_run && G::cinput == &m_run->input) G::cinput->unlisten();
    lib::MiniGame::shutdown();
}

void CMain::setGameAssets(std::unique_ptr<CAssets> gameAssets) {
    m_assets = gameAssets.get();
    setAssets(std::move(gameAssets));
}

void CMain::ready() {
    log().info("init");
    if (!m_registryBefore) m_registryBefore = std::make_unique<RegistrySnapshot>();
    G::game = &m_gameObject;
    G::lang = lang.get();
    // The level tables the boot's asset manager loaded; without one, the registry's own.
    if (m_assets) G::levels = &m_assets->levels();
    // Without an asset manager (tools, tests of the run) there is no screen to show anything on.
    // The screen flow answers the run only when it has a screen; else the registry's null one.
    const bool screens = m_cui->isSetUp();
    if (screens) {
        if (Theme* theme = m_cui->gameTheme()) G::theme = theme;
        G::screens = m_cui;
    }
    G::social = m_facebook;
    m_shop = std::make_unique<CShop>();
    G::cshop = m_shop.get();
    m_worldCup = std::make_unique<CWorldCup>();
    G::cworldcup = m_worldCup.get();
    auto tutorial = std::make_unique<CTutorial>(*m_cui, lang.get());
    m_tutorial = tutorial.get();
    setTutorial(std::move(tutorial));

    RunAssembly::Options options;
    options.ui = G::screens;
    options.sound = m_sound;
    options.tutorial = m_tutorial;
    options.facebook = m_facebook;
    // The configuration is read once for the run: the pitch's tiles reach as far as the
    // chase camera sees, which is the device's far plane by its quality level.
    RunTuning tuning = RunTuning::read(m_gameObject.config);
    options.farPlane = CCamera::farPlane(m_gameObject.quality(), tuning);
    platform::scene::Scene* scene = m_assets ? m_assets->scene() : nullptr;
    if (scene) {
        // The run's views stand in the asset manager's scene and take its models and pictures.
        m_models = std::make_unique<ModelCache>("");
        m_assets->feed(*m_models);
        m_viewContext = std::make_unique<ViewContext>(ViewContext{*scene, *m_models});
        m_vmap = std::make_unique<VMap>(*m_viewContext, *options.farPlane);
        options.view = m_vmap.get();
        options.createView = [context = m_viewContext.get()](const Element& e) {
            return createElementView(*context, e);
        };
        options.camera = &scene->camera();
    }
    m_run = std::make_unique<RunAssembly>(m_gameObject, std::move(tuning), std::move(options));
    if (m_assets) {
        m_c3d = std::make_unique<C3DScene>(*m_assets);
        G::c3d = m_c3d.get();
    }
    G::member->load();
    if (screens) {
        m_cui->init();
        wireOptions(*m_sound);
    }
    G::cpowerup->setup(G::member->powerups);
    m_shop->setup(G::member, m_c3d.get());
    wireAssets();
    if (!screens) return;
    m_cui->showMenu();
    if (m_tutorial->isComplete("home")) startDelayedChain();
}

void CMain::wireOptions(CSound& csound) {
    lib::MiniGameUI& shell = *m_cui;
    // The switches are the sound settings themselves: muted at once and kept in "sounds".
    shell.soundFxEnabled = [&csound] { return csound.fxEnabled(); };
    shell.soundBgEnabled = [&csound] { return csound.bgEnabled(); };
    shell.setSoundFxEnabled = [&csound](bool on) { csound.setFxEnabled(on); };
    shell.setSoundBgEnabled = [&csound](bool on) { csound.setBgEnabled(on); };
    shell.isApp = [this] {
        const auto& device = external().device;
        return device && device->isApp();
    };
    // Both pages open through openUrl, which the start-up points at the desktop's URL opener.
    shell.goSupport = [this] { goSupport(); };
    shell.goFacebookPage = [this] { goFacebookPage(); };
    shell.logout = [this] { logout(); };
}

void CMain::startDelayedChain() {
    std::weak_ptr<bool> alive = m_alive;
    if (!m_assets) return;
    m_assets->tweens().delayedCall(kDelayedChainSeconds, [this, alive] {
        if (alive.expired()) return;
        lib::Promise requests =
            account().hasFacebookId() ? facebook->showAcceptRequests() : lib::Promise::resolvedWith();
        requests.always([this, alive] {
            if (alive.expired() || !ranking) return;
            ranking->checkChanges("unlockedLevel")
                .then(
                    [this, alive](const lib::Value&) {
                        if (alive.expired()) return;
                        m_cui->showWorldCupRanking().always([this, alive] {
                            if (!alive.expired()) startAds();
                        });
                    },
                    [this, alive](const lib::Value&) {
                        if (!alive.expired()) startAds();
                    })
                .silent();
        });
    });
}

void CMain::startAds() {
    if (auto& ads = external().ads) ads->startup();
}

void CMain::wireAssets() {
    if (!m_assets) return;
    if (auto* scene = m_assets->scene()) {
        // The scene's engine tick is the run's "update".
        m_sceneTick = scene->signalUpdate.add([this](double) { m_run->scene.signalUpdate.dispatch(); });
    }
    if (auto* display = m_assets->display()) G::cinput->listen(*display, m_gameObject.isTactile());
    if (m_keys) {
        G::cinput->listenKeys(*m_keys);
        // The asset manager hears released keys: F shows or hides the display's statistics.
        m_keys->remove(m_statsKey);
        CAssets* assets = m_assets;
        m_statsKey = m_keys->add([assets](int code, bool down) {
            if (!down) assets->keyUp(code);
        });
    }
    m_assets->preloadRunAssets();
    m_sound->playMusic();
}

std::string CMain::generate() {
    std::string text;
    for (std::int32_t id = 100; id <= 199; ++id) {
        G::ran->randomize();
        text += Level::generateStory(id);
    }
    // A zero lane offset is the default: its entry and the comma that separates it go.
    static const std::regex zeroAfter(R"(,\s*"[lr]"\s*:\s*0(?![0-9.eE]))");
    static const std::regex zeroBefore(R"("[lr]"\s*:\s*0(?![0-9.eE])\s*,?)");
    text = std::regex_replace(std::regex_replace(text, zeroAfter, ""), zeroBefore, "");
    log().info(text);
    return text;
}

lib::Json CMain::formatConfig(lib::Json config) {
    if (!config.is_object()) return config;
    lib::Json ads = config.contains("ads2") ? config["ads2"] : lib::Json();
    config.erase("ads2");
    config["ads"] = ads;
    return config;
}

}
