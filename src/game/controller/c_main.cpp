#include "game/controller/c_main.hpp"

#include "game/controller/c3d_scene.hpp"
#include "game/controller/c_assets.hpp"
#include "game/controller/c_sound.hpp"
#include "game/controller/run_assembly.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_map.hpp"
#include "game/view/map/view_context.hpp"
#include "game/g.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CMain"); }
}  // namespace

CMain::CMain(std::string buildText, platform::AppStage& stage)
    : lib::MiniGame(std::move(buildText), stage), GameObject(lib::MiniGame::config()) {
    languages = {"en", "fr", "de", "pt", "es"};
    // The game's sound list is the framework's sounds.
    setSounds(std::make_unique<CSound>());
}

// The run goes before the framework's services it reaches through G.game, and its views
// before the scene they stand in.
CMain::~CMain() {
    if (m_assets && m_assets->scene()) m_assets->scene()->signalUpdate.remove(m_sceneTick);
    if (G::c3d == m_c3d.get()) G::c3d = nullptr;
    if (G::assets == m_assets) G::assets = nullptr;
    if (G::cinput && m_run && G::cinput == &m_run->input) G::cinput->unlisten();
    m_run.reset();
    m_c3d.reset();
    m_vmap.reset();
    m_viewContext.reset();
    m_models.reset();
}

void CMain::setGameAssets(std::unique_ptr<CAssets> gameAssets) {
    m_assets = gameAssets.get();
    setAssets(std::move(gameAssets));
}

void CMain::ready() {
    log().info("init");
    G::game = this;
    // The screens, sounds, social controller and tutorial are the registry's until the shell
    // builds the game's own: the game object and G name the same ones.
    GameObject::ui = G::cui;
    auto* csound = static_cast<CSound*>(lib::MiniGame::sounds);
    GameObject::sounds = csound;
    GameObject::facebook = G::cfacebook;
    GameObject::tutorial = G::ctutorial;
    RunAssembly::Options options;
    options.sound = csound;
    platform::scene::Scene* scene = m_assets ? m_assets->scene() : nullptr;
    if (scene) {
        // The run's views stand in the asset manager's scene and take its models and pictures.
        m_models = std::make_unique<ModelCache>("");
        m_assets->feed(*m_models);
        m_viewContext = std::make_unique<ViewContext>(ViewContext{*scene, *m_models});
        m_vmap = std::make_unique<VMap>(*m_viewContext, options.farPlane);
        options.view = m_vmap.get();
        options.createView = [context = m_viewContext.get()](const Element& e) { return createElementView(*context, e); };
        options.camera = &scene->camera();
    }
    m_run = std::make_unique<RunAssembly>(*this, std::move(options));
    G::member->load();
    G::cpowerup->setup(G::member->powerups);
    wireAssets();
}

void CMain::wireAssets() {
    if (!m_assets) return;
    G::assets = m_assets;
    m_c3d = std::make_unique<C3DScene>(*m_assets);
    G::c3d = m_c3d.get();
    if (auto* scene = m_assets->scene()) {
        // The scene's engine tick is the run's "update".
        m_sceneTick = scene->signalUpdate.add([this](double) { m_run->scene.signalUpdate.dispatch(); });
    }
    if (auto* display = m_assets->display()) G::cinput->listen(*display, isTactile());
    m_assets->preloadRunAssets();
    if (auto* csound = static_cast<CSound*>(lib::MiniGame::sounds)) csound->playMusic();
}

lib::Json CMain::formatConfig(lib::Json config) {
    if (!config.is_object()) return config;
    lib::Json ads = config.contains("ads2") ? config["ads2"] : lib::Json();
    config.erase("ads2");
    config["ads"] = ads;
    return config;
}

void CMain::save(const lib::Json& data) { (void)lib::MiniGame::save(data); }

void CMain::localSave(const lib::Json& data) { (void)lib::MiniGame::localSave(data); }

void CMain::addAction(const std::string& action, const lib::Json& data) {
    if (!server->addAction(action, data)) log().warn("addAction: queue not stored", action);
}

bool CMain::consumePremium(int quantity, const std::string& type, const lib::Json& opt) {
    (void)quantity;
    (void)opt;
    log().warn("consumePremium: no payments yet", type);
    return false;
}

bool CMain::isTactile() const {
    const lib::ExternalAPI& hub = external();
    return hub.device && hub.device->isTactile();
}

int CMain::quality() const {
    const lib::ExternalAPI& hub = external();
    return hub.device ? static_cast<int>(hub.device->qualityLevel()) : 2;
}

void CMain::trackEvent(const std::string& category, const std::string& name, const lib::Json& data) {
    if (external().analytics) external().analytics->event(category, name, data);
}

void CMain::achievement(const std::string& id, double progress) {
    if (external().achievements) external().achievements->achievement(id, progress);
}

void CMain::highscore(const std::string& id, std::int32_t score) {
    if (external().achievements) external().achievements->highscore(id, score);
}

}  // namespace game
