#include "game/controller/c_main.hpp"

#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CMain"); }
}  // namespace

CMain::CMain(std::string buildText, platform::AppStage& stage)
    : lib::MiniGame(std::move(buildText), stage), GameObject(lib::MiniGame::config()) {
    languages = {"en", "fr", "de", "pt", "es"};
}

// The run goes before the framework's services it reaches through G.game.
CMain::~CMain() { m_run.reset(); }

void CMain::ready() {
    log().info("init");
    G::game = this;
    // The screens, sounds, social controller and tutorial are the registry's until the shell
    // builds the game's own: the game object and G name the same ones.
    GameObject::ui = G::cui;
    GameObject::sounds = G::csound;
    GameObject::facebook = G::cfacebook;
    GameObject::tutorial = G::ctutorial;
    m_run = std::make_unique<RunAssembly>(*this);
    G::member->load();
    G::cpowerup->setup(G::member->powerups);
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
