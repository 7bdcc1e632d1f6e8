/*
 * Ties the services of one game together and routes account data, errors and restarts between
 * them. The constructor installs a local server client and the default services, which the setters
 * can replace; initServer then links the client to this game and configures it. Saving goes
 * through takeData into the account record and on to the client, and is refused until that link
 * exists. Errors go to the log and the UI, and the collected log can be sent through the client
 * when the network is up.
 */
#include "lib/minigames/mini_game.hpp"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "lib/err.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_assets.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server_local.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/minigames/model/mini_game_tutorial.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/sound/mini_game_sound.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("MiniGame"); }
}

// The default services are built in the body because payments and facebook take a reference to
// this game, which is still under construction at that point. No assets or tutorial service is
// installed here, so shutdown tests assets before using it.
MiniGame::MiniGame(std::string buildText, platform::AppStage& stage)
    : build(std::move(buildText)),
      sprite(stage),
      server(std::make_unique<MiniGameServerLocal>()),
      m_external(std::make_unique<ExternalAPI>(stage)) {
    log().info("build:", build);
    lang = std::make_unique<Lang>("en", Json::object(), langFilters());
    setUI(std::make_unique<MiniGameUI>());
    setSounds(std::make_unique<MiniGameSound>());
    setPayments(std::make_unique<MiniGamePayments>(*this));
    setFacebook(std::make_unique<MiniGameFacebook>(*this));
    // The callbacks look up the server and the account when they are called, so a client replaced
    // later is picked up, and a call without one gets a promise rejected with "notReady".
    setRanking(std::make_unique<MiniGameRanking>(
        [this](const std::string& field) {
            return server ? server->loadFriends(field) : Promise::rejectedWith("notReady");
        },
        [this]() -> const Member& { return account(); }, [] { return TimeUtils::now(); }));
}

// The services go before what they reach: the social and payment layers and the tutorial use
// the UI, the UI's views live on the asset manager's display, and the client goes last but
// the hub, since it may still reach the account and the hub while it winds down.
MiniGame::~MiniGame() {
    *m_alive = false;
    m_ownedFacebook.reset();
    m_ownedPayments.reset();
    m_ownedRanking.reset();
    m_ownedTutorial.reset();
    m_ownedUI.reset();
    m_ownedSounds.reset();
    m_ownedAssets.reset();
    server.reset();
}

// The owning pointer and the plain one that callers use are set together, here and in the setters
// below. Passing null drops the service and leaves the plain pointer null.
void MiniGame::setAssets(std::unique_ptr<MiniGameAssets> service) {
    m_ownedAssets = std::move(service);
    assets = m_ownedAssets.get();
}
void MiniGame::setSounds(std::unique_ptr<MiniGameSound> service) {
    m_ownedSounds = std::move(service);
    sounds = m_ownedSounds.get();
}
void MiniGame::setUI(std::unique_ptr<MiniGameUI> service) {
    m_ownedUI = std::move(service);
    ui = m_ownedUI.get();
}
void MiniGame::setPayments(std::unique_ptr<MiniGamePayments> service) {
    m_ownedPayments = std::move(service);
    payments = m_ownedPayments.get();
}
void MiniGame::setFacebook(std::unique_ptr<MiniGameFacebook> service) {
    m_ownedFacebook = std::move(service);
    facebook = m_ownedFacebook.get();
}
void MiniGame::setRanking(std::unique_ptr<MiniGameRanking> service) {
    m_ownedRanking = std::move(service);
    ranking = m_ownedRanking.get();
}
void MiniGame::setTutorial(std::unique_ptr<MiniGameTutorial> service) {
    m_ownedTutorial = std::move(service);
    tutorial = m_ownedTutorial.get();
}

bool MiniGame::isValidLang(const std::string& code) const {
    return std::find(languages.begin(), languages.end(), code) != languages.end();
}

// The hub must not be null, because reportError and shutdown reach through m_external without
// testing it.
void MiniGame::setExternal(std::unique_ptr<ExternalAPI> hub) {
    assert(hub && "the game object always has a services hub");
    m_external = std::move(hub);
}

// Created on the first call, so the ranking callback and the save methods can ask for the account
// without an earlier set-up step.
Member& MiniGame::account() {
    if (!m_member) m_member = std::make_unique<Member>();
    return *m_member;
}

// Keeps a client that is already there, such as the local one from the constructor, and makes a
// plain one only when there is none. Setting its game pointer is what lets clientReady succeed
// later.
void MiniGame::initServer() {
    if (!server) server = std::make_unique<MiniGameServer>();
    server->game = this;
    // A restUrl that is missing or not text becomes an empty string, and a sharedVersion that is
    // missing or not a number becomes 0.
    const Json* rest = m_config.contains("restUrl") ? &m_config["restUrl"] : nullptr;
    server->initHttpServer(rest && rest->is_string() ? rest->get<std::string>() : std::string());
    const Json* version = m_config.contains("sharedVersion") ? &m_config["sharedVersion"] : nullptr;
    server->initShared(version && version->is_number() ? version->get<double>() : 0);
}

void MiniGame::ready() { log().warn("ready: ABSTRACT, override me!"); }

// Returned by value: editing the result leaves the account record alone until it is handed to save
// or localSave.
Json MiniGame::load() { return account().data; }

// Null data keep the current record, while {} replaces it. With {"a":1} stored, null leaves it and
// gives false; {} empties it, logs the line, asks for an error report and gives true. A record
// that is itself null does not count as empty.
bool MiniGame::takeData(const Json& data, const char* line) {
    if (!data.is_null()) account().data = data;
    const Json& stored = account().data;
    if (!(stored.is_object() && stored.empty())) return false;
    log().error(line);
    reportError(false);
    return true;
}

Promise MiniGame::save(const Json& data) {
    // Empty data are stored all the same: the client sends from the acknowledged copy.
    (void)takeData(data, "!!! data save empty !!!");
    // Tested after takeData, so the account in memory already holds the new data even when the
    // save is rejected.
    if (!clientReady()) return Promise::rejectedWith(Json{{"message", kNotInitialised}});
    return server->save();
}

Promise MiniGame::localSave(const Json& data) {
    (void)takeData(data, "!!! data save empty 2 !!!");
    if (!clientReady()) return Promise::rejectedWith(Json{{"message", kNotInitialised}});
    // Settles once the record is on the disk: a write that fails reaches the caller.
    return MiniGameServerLocal::storeAccount(*server);
}

bool MiniGame::clientReady() {
    // The constructor already provides a client, so its presence alone proves nothing; the link
    // back to this game shows that it was set up.
    if (server && server->game == this) return true;
    log().error("save: the server client is not set up (init first); nothing stored");
    return false;
}

void MiniGame::reportError(bool reportOnce) {
    if (reported) return;
    const bool connected = m_external->network && m_external->network->isConnected();
    if (connected && server && server->http) {
        // Set only when a report is really sent, so an attempt made offline does not use up the
        // single report. Passing false, as takeData does, leaves later reports possible.
        reported = reportOnce;
        server->sendErrorReport(Log::logs());
        return;
    }
    log().warn("reportError: not sent, network", connected, "REST client", static_cast<bool>(server && server->http));
}

void MiniGame::shutdown() {
    if (m_external->analytics) m_external->analytics->stop();
    // The result of stop is dropped, so nothing here reacts to how it ends.
    if (assets) (void)assets->stop();
}

void MiniGame::handleError(const Value& error, const std::string& text) {
    // Ignored errors leave neither a log line nor a dialog. Calling handleWarning directly skips
    // this filter.
    if (Err::isIgnored(error)) return;
    handleWarning(error, text);
}

void MiniGame::handleWarning(const Value& error, const std::string& text) {
    // The full error goes to the log; the dialog shows its code text only.
    log().warn("handleError:", text, error);
    if (ui) ui->showError(error, text);
}

// The configuration may hold the id as text or as a number; a missing key or a value of another
// type gives an empty string.
std::string MiniGame::serverId() const {
    auto it = m_config.find("serverId");
    if (it == m_config.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return numberToString(it->get<double>());
    return {};
}

// Throws when no handler is set, whereas reboot logs the same condition and returns, leaving the
// game running.
void MiniGame::requireBootHandler() const {
    if (!bootHandler) throw std::logic_error("MiniGame.boot cannot be null");
}

void MiniGame::reboot() {
    if (!bootHandler) {
        log().error("No boot handler, MiniGame.boot is null");
        return;
    }
    rebootOnce();
}

}
