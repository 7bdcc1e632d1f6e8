#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/localization/lang.hpp"
#include "lib/minigames/mini_game_host.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace platform {
class AppStage;
}

namespace lib {

class AssetFolder;
class ExternalAPI;
class Lang;
class Member;
class MiniGameServer;
// The shell's services; each slot stays empty until its service is built.
class MiniGameAssets;
class MiniGameSound;
class MiniGameUI;
class MiniGamePayments;
class MiniGameTutorial;
class MiniGameFacebook;
class MiniGameRanking;

// The framework's game object: the one object that owns the running game for one boot. It owns
// the account record (the server client fills it through the host interface, the game's profile
// reads and saves through load/save), the services hub, the server client, the language table
// and the merged configuration, and holds the shell's services as they come. A game derives its
// own object from it, swaps services in its constructor and overrides formatConfig and ready.
//
//   app entry ─ new game object ─ [preset config, replace hub] ─ init() ─ ready()
//   init ─ formatConfig ─ initServer (client on this object, REST address, local store restored)
//
// Lives on the loop thread; a reboot builds a new one (nothing of the old one is reused).
class MiniGame : public MiniGameHost {
public:
    // Rejection reason of a save before init gave the server client this game object.
    static constexpr const char* kNotInitialised = "game.notInitialised";

    MiniGame(std::string build, platform::AppStage& stage);
    ~MiniGame() override;
    MiniGame(const MiniGame&) = delete;
    MiniGame& operator=(const MiniGame&) = delete;

    // ---- what the server client needs of its host ----
    std::unique_ptr<Member>& member() override { return m_member; }
    const Json& config() const override { return m_config; }
    ExternalAPI& external() override { return *m_external; }
    bool isValidLang(const std::string& code) const override;
    void reportError(bool reportOnce) override;
    // shutdown, then the boot handler; without one only the error line.
    void reboot() override;
    // A start-up hands over a game object only once it can reboot it: throws
    // std::logic_error "MiniGame.boot cannot be null" without a boot handler.
    void requireBootHandler() const;

    const ExternalAPI& external() const { return *m_external; }
    // The merged configuration; the app entry presets values in it before init.
    Json& config() { return m_config; }
    // Replaces the hub the constructor built (the app entry's platform services).
    void setExternal(std::unique_ptr<ExternalAPI> hub);
    // The account record, a guest one made on first use while the client has none yet.
    Member& account();

    // The boot (mini_game_boot.cpp): the splash, the configuration with the display start, the
    // configuration fold, the services, then the cached-login or the login-screen road, the
    // language and the game's loading hooks. Resolves with true, or rejects (the splash then
    // shows the error title). Without an asset manager only the configuration and the server
    // client are set up (tools and tests of the run).
    Promise init(std::shared_ptr<AssetFolder> assetFolder = nullptr);
    // Loads "lang/<code>.json" into `lang` (an unknown code is "en"); always resolves true.
    Promise loadLang(std::string code);
    // Runs once init succeeded; the game fills its registry here.
    virtual void ready();

    // The account's saved data (the game's stored progress).
    Json load();
    // `data` (when given) becomes the account's data, then a local save and "/save".
    Promise save(const Json& data = nullptr);
    // As save, but only the local store.
    Promise localSave(const Json& data = nullptr);
    // Stops the services of this boot: analytics, then the asset manager (the run loop, the 3D
    // scene and the 2D display). A game that listens to the display stops listening first.
    virtual void shutdown();

    // Uncaught errors of the loop (set up by the app entry through the log): the first of a
    // boot is shown and reported once, and the game reboots when its dialog closes.
    void listenError(const Value& error);
    // The support page (with the account's `c`), the fan page, any address.
    void goSupport();
    void goFacebookPage();
    void goUrl(const std::string& url);
    // Tries to send what is unsent, asks before a guest account is dropped, then the social
    // logout, the server client's disconnection (both stores cleared) and a reboot.
    void logout();

    // ---- the shell's services, owned by the game object for its boot ----
    void setAssets(std::unique_ptr<MiniGameAssets> service);
    void setSounds(std::unique_ptr<MiniGameSound> service);
    void setUI(std::unique_ptr<MiniGameUI> service);
    void setPayments(std::unique_ptr<MiniGamePayments> service);
    void setFacebook(std::unique_ptr<MiniGameFacebook> service);
    void setRanking(std::unique_ptr<MiniGameRanking> service);
    void setTutorial(std::unique_ptr<MiniGameTutorial> service);

    // Opens an address in the browser; set by the app entry (none: logged only).
    std::function<void(const std::string&)> openUrl;

    // The error dialog for a failure, with a context text; nothing for "cancelled".
    void handleError(const Value& error, const std::string& text = {});
    // The same for warnings: "cancelled" is shown too.
    void handleWarning(const Value& error, const std::string& text = {});
    // Rejection handlers for screens and services: handleError / handleWarning with `text`
    // (mini_game_handlers.cpp). Safe to call after the game object is gone (they do nothing).
    std::function<void(const Value&)> getHandleError(const std::string& text = {});
    std::function<void(const Value&)> getHandleWarning(const std::string& text = {});
    // Shows the splash screen with the text: the game stands closed behind it.
    void close(const std::string& text);
    // Registers with push (no handler for opened notifications); a token is sent to the game
    // server as "/pushToken" {pushToken, device, deviceId} when the REST client is up and the
    // device has a type and an identifier (mini_game_push_token.cpp).
    void askPushToken();
    // The game's id at the payment, offerwall and video services (the configuration's serverId).
    std::string serverId() const;

    std::string build;
    platform::AppStage& sprite;
    // Made as the stand-alone client; a game sets another before init. init hands it this object.
    std::unique_ptr<MiniGameServer> server;
    // One table for the whole boot once a language is loaded; null before.
    std::unique_ptr<Lang> lang;
    std::vector<std::string> languages{"en"};
    // Builds a new game object and starts it; set by the app entry. A reboot calls it again.
    std::function<void()> bootHandler;
    // A once-only error report went out.
    bool reported = false;

    // The shell's services, owned through the setters above; null until each is set.
    // `tutorial` stays null unless the game sets it.
    MiniGameAssets* assets = nullptr;
    MiniGameSound* sounds = nullptr;
    MiniGameUI* ui = nullptr;
    MiniGamePayments* payments = nullptr;
    MiniGameTutorial* tutorial = nullptr;
    MiniGameFacebook* facebook = nullptr;
    MiniGameRanking* ranking = nullptr;

protected:
    // Receives the merged configuration; what it returns becomes `config`.
    virtual Json formatConfig(Json config) { return config; }
    // Boot step of the services: the client on this object, its REST address, its local store.
    void initServer();

private:
    // `data` (when not null) becomes the account's data; true, logged and reported, when the
    // account's data are then an empty record.
    bool takeData(const Json& data, const char* line);
    bool clientReady();
    // Boot steps (mini_game_boot.cpp).
    Promise bootServices(const Value& loaded, const std::shared_ptr<AssetFolder>& assetFolder);
    Promise bootCached();
    Promise bootLogin();
    void showLogin(const std::shared_ptr<Deferred>& connected);
    void failBoot(const Value& reason);
    void rebootOnce();
    Lang::Filters langFilters() const;

    std::unique_ptr<MiniGameAssets> m_ownedAssets;
    std::unique_ptr<MiniGameSound> m_ownedSounds;
    std::unique_ptr<MiniGameUI> m_ownedUI;
    std::unique_ptr<MiniGamePayments> m_ownedPayments;
    std::unique_ptr<MiniGameFacebook> m_ownedFacebook;
    std::unique_ptr<MiniGameRanking> m_ownedRanking;
    std::unique_ptr<MiniGameTutorial> m_ownedTutorial;
    bool m_langLoaded = false;
    bool m_rebooting = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    Json m_config = Json::object();
    std::unique_ptr<ExternalAPI> m_external;
    std::unique_ptr<Member> m_member;
};

}
