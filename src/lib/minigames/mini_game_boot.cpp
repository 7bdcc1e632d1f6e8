// The game object's boot and life cycle: init, the language, uncaught errors, links, logout
// and reboot.
//
//   init(chain)
//     ├─ assets.init, sounds.init, ui.setup, splash, visit, keep awake, setupFolder(chain)
//     ├─ config.load ∥ assets.setup (display) ─ either fails ──► failBoot (splash: error title)
//     ├─ fold: files merged into `config`, preset values (not empty) last; formatConfig
//     ├─ staticUrl ─► the chain's last (remote) folder; initServer; social app, ads, payments, social
//     ├─ cached account ─► bootCached: lang ∥ loadStart ∥ loadGame ∥ connection (any outcome)
//     │                     ─ setupDisplay ─ account's lang ∥ loadConnected
//     └─ no account     ─► bootLogin: lang ∥ loadStart ─ setupDisplay ─ login screen
//                          a choice ─ connection ─ fails: error ("Login failed"), screen again
//                          loadGame ∥ connected ─ isPayer to ads ─ account's lang ∥ loadConnected
//   init settles ─ splash hidden (success) or the error title on it (failure)
#include <algorithm>
#include <cmath>

#include "lib/err.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_assets.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/theme/shell_texts.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/sound/mini_game_sound.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/object_utils.hpp"
#include "lib/utils/string_utils.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("MiniGame"); }

// Gives an empty text for an absent key and for a value that is not a string, so callers test
// empty() alone to know whether a setting was given.
std::string textOf(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Empty, false, 0 and null preset values are dropped before the fold, so the files keep theirs.
Json droppingEmpty(const Json& preset) {
    // A preset of {"lang": "", "level": 0, "theme": "dark"} comes out as {"theme": "dark"}. A
    // preset can therefore not switch a file's setting off with false or 0. Empty objects and
    // arrays are not counted as empty here and pass through.
    Json kept = Json::object();
    if (!preset.is_object()) return kept;
    for (const auto& [key, value] : preset.items()) {
        const bool empty = value.is_null() || (value.is_boolean() && !value.get<bool>()) ||
                           (value.is_number() && value.get<double>() == 0) ||
                           (value.is_string() && value.get<std::string>().empty());
        if (!empty) kept[key] = value;
    }
    return kept;
}

// Every promise of the list settled, whatever the outcomes.
Promise allSettled(std::vector<Promise> promises) {
    // Each rejection is turned into an empty value before the group sees it, so one failed load
    // cannot end the wait for the others. Callers get no reason from here; a step that must report
    // its failure does so itself.
    ValueList values;
    for (Promise& p : promises)
        values.emplace_back(p.then([](const Value& v) { return v; }, [](const Value&) { return Value(); }));
    return PromiseGroup::when(values);
}

}

// Builds the filters for language texts. "Number" takes a number or a numeric string and writes it
// in the current language's format, or in the plain one when there is no lang.
Lang::Filters MiniGame::langFilters() const {
    Lang::Filters filters;
    filters["Number"] = [this](const Json& value) {
        double n = value.is_number() ? value.get<double>() : std::nan("");
        if (value.is_string()) {
            try {
                // stod throws on text that does not start with a number and on one out of range;
                // both end as NaN and so as an empty text. "1500" gives 1500, "abc" gives nothing.
                n = std::stod(value.get<std::string>());
            } catch (...) {
                n = std::nan("");
            }
        }
        if (std::isnan(n)) return std::string();
        return lang ? lang->number(n) : numberToString(n);
    };
    return filters;
}

// ---- init ----

Promise MiniGame::init(std::shared_ptr<AssetFolder> assetFolder) {
    // Promise callbacks can run after the game object is gone. Each one holds this weak token and
    // tests it before it touches a member.
    std::weak_ptr<bool> alive = m_alive;
    if (!assets) {
        // Tools and tests of the run: the configuration hook and the server client only.
        m_config = formatConfig(std::move(m_config));
        log().info("init: config", m_config);
        initServer();
        return Promise::resolvedWith(true);
    }
    assets->init(*this);
    if (sounds) {
        sounds->init(*assets);
        MiniGameSound* sound = sounds;
        // The hook holds a raw pointer to the sound object, which must live for as long as assets
        // may call it.
        assets->muteSounds = [sound](bool muted) {
            if (muted) sound->mute();
            else sound->unmute();
        };
    }
    // The splash goes up before the configuration and the language have been read, so it covers
    // the whole of the loading that follows.
    if (ui) ui->setup(this, *assets, lang.get());
    if (ui) ui->showSplash();
    if (m_external->analytics) m_external->analytics->visit();
    if (m_external->device) m_external->device->preventSystemIdle();
    assets->setupFolder(assetFolder);

    // Without a configuration loader an empty record stands in, and the fold in bootServices then
    // works from the preset values alone.
    Promise configLoad = m_external->config ? m_external->config->load() : Promise::resolvedWith(Json::object());
    Promise display = assets->setup();
    // The order of this list matters: the success handler reads the configuration from
    // results().at(0). The display's result is awaited but not read.
    ValueList both{Value(configLoad), Value(display)};
    return PromiseGroup::when(both)
        .then(
            [this, alive, assetFolder](const Value& group) -> Value {
                if (alive.expired()) return Value();
                Value loaded = Value();
                if (auto g = group.as<PromiseGroup>()) loaded = g->results().at(0);
                return Value(bootServices(loaded, assetFolder));
            },
            [this, alive](const Value& reason) -> Value {
                // The reason is rejected again after the error title is shown. That lets the
                // caller of init see the failure and skips the step below, which would otherwise
                // hide the splash with the title on it.
                if (!alive.expired()) failBoot(reason);
                return Promise::rejectedWith(reason);
            })
        .then([this, alive](const Value&) -> Value {
            // Ends both boot paths. On the login path the splash was hidden for the login screen
            // and put up again when the player chose, so it needs this hide too.
            if (!alive.expired() && ui) ui->hideSplash();
            return true;
        });
}

// Turns the loaded files into the final configuration, then starts what reads it: the server
// client, the social network, ads and payments. These come after the fold because the files may
// change their settings, and before the boot paths because both of them use the server.
Promise MiniGame::bootServices(const Value& loaded, const std::shared_ptr<AssetFolder>& assetFolder) {
    // The fold: every loaded file into the main file's record, the preset values last.
    const Json preset = droppingEmpty(m_config);
    Json files = Json::object();
    // Several files arrive as a group, each result under its file's key, and a result that is not
    // JSON is left out. A single record is taken as already keyed by file name.
    if (auto group = loaded.as<PromiseGroup>()) {
        const ValueRecord& results = group->results();
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results.at(i).isJson()) files[results.keyAt(i)] = results.at(i).json();
        }
    } else if (loaded.isJson() && loaded.json().is_object()) {
        files = loaded.json();
    }
    // Taken out of the files before the loop below, which merges every record not named "config"
    // into the configuration and would otherwise mix the versions into it.
    if (files.contains("versions")) {
        assets->setVersions(files["versions"]);
        files.erase("versions");
    }
    // The main file is the base. Without one, or when it is not a record, the fold starts from an
    // empty object and the other files still count.
    Json merged = files.contains("config") && files["config"].is_object() ? files["config"] : Json::object();
    for (const auto& [name, record] : files.items()) {
        if (name != "config" && record.is_object()) ObjectUtils::extend(true, merged, record);
    }
    ObjectUtils::extend(true, merged, preset);
    m_config = formatConfig(std::move(merged));
    log().info("init: config", m_config);

    const std::string staticUrl = textOf(m_config, "staticUrl");
    if (!staticUrl.empty() && assetFolder) {
        // Follows the fallbacks to the end of the chain and changes that folder alone; the ones
        // before it keep their own urls. A chain of one folder gets the url itself. This precedes
        // the boot paths, whose loads go through the folders.
        AssetFolder* last = assetFolder.get();
        while (last->fallback()) last = last->fallback();
        last->setUrl(staticUrl);
    }
    initServer();
    if (FacebookAPI* social = m_external->facebook.get()) {
        // An empty or absent setting leaves the value the social API already has.
        if (auto id = textOf(m_config, "fbAppId"); !id.empty()) social->appId = id;
        if (auto name = textOf(m_config, "fbAppName"); !name.empty()) social->appName = name;
        if (auto prefix = textOf(m_config, "fbGraphPrefix"); !prefix.empty()) social->graphPrefix = prefix;
    }
    if (m_external->ads && m_config.contains("ads")) m_external->ads->init(m_config["ads"]);
    if (payments) payments->init();
    if (facebook) facebook->init();
    // Whether an account is already held decides the path. The promise returned here is the one
    // init waits for before it hides the splash.
    return m_member ? bootCached() : bootLogin();
}

// Boots with the account already held, so nothing is asked of the player. The first stage settles
// whatever the connection does, which lets a cached account start without the server.
Promise MiniGame::bootCached() {
    std::weak_ptr<bool> alive = m_alive;
    // Written before connection() is called below, so the connection starts with the flag matching
    // the account.
    m_config["facebookConnect"] = account().hasFacebookId();
    const std::string configured = textOf(m_config, "lang");
    // The configured language comes first, then the account's, then "en". With "de" configured and
    // "fr" in the account, the display is set up in "de" and the second stage changes it to "fr".
    const std::string first = configured.empty() ? account().language.value_or("en") : configured;
    return allSettled({loadLang(first), assets->loadStart(), assets->loadGame(), server->connection()})
        .then([this, alive](const Value&) -> Value {
            if (alive.expired()) return Value();
            if (sounds && assets->displayRoot()) sounds->setupDisplay(*assets->displayRoot());
            if (ui) ui->setupDisplay();
            // The account is read again here because the connection may have changed its language.
            // If that language is already loaded, loadLang returns at once.
            return Value(allSettled({loadLang(account().language.value_or("en")), assets->loadConnected()}));
        });
}

// Boots without an account. The game files start loading straight away, beside the login screen,
// while `connected` holds the second stage back until the connection is settled.
Promise MiniGame::bootLogin() {
    std::weak_ptr<bool> alive = m_alive;
    // Shared, because the callbacks that settle it run long after this method returns, possibly
    // after several login attempts.
    auto connected = std::make_shared<Deferred>();
    const std::string configured = textOf(m_config, "lang");
    const bool inFacebook = m_config.value("inFacebook", false) == true;
    // This chain is not part of the returned promise. It reaches the boot through `connected`,
    // which the connection or the login screen settles.
    allSettled({loadLang(configured.empty() ? Lang::deviceLanguage() : configured), assets->loadStart()})
        .then([this, alive, connected, inFacebook](const Value&) -> Value {
            if (alive.expired()) return Value();
            if (sounds && assets->displayRoot()) sounds->setupDisplay(*assets->displayRoot());
            if (ui) ui->setupDisplay();
            if (inFacebook) {
                m_config["facebookConnect"] = true;
                server->connection().then(
                    [connected](const Value& v) -> Value {
                        connected->resolve(v);
                        return Value();
                    },
                    [this, alive, connected](const Value& e) -> Value {
                        // In the canvas there is no login screen to come back to: the error is all.
                        if (!alive.expired()) handleError(e, lang->t(std::string(shell_texts::kLoginFailed)));
                        connected->reject(e);
                        return Value();
                    });
            } else {
                showLogin(connected);
            }
            return Value();
        });
    return allSettled({assets->loadGame(), connected->promise()}).then([this, alive](const Value&) -> Value {
        if (alive.expired()) return Value();
        // Read after the connection has settled, when the account is the one the player logged in
        // to.
        if (m_external->ads) m_external->ads->isPayer = account().isPayer;
        return Value(allSettled({loadLang(account().language.value_or("en")), assets->loadConnected()}));
    });
}

// Shows the login choice and connects with it. A failed attempt calls this method again with the
// same Deferred, so bootLogin keeps waiting through any number of tries and goes on at the first
// success.
void MiniGame::showLogin(const std::shared_ptr<Deferred>& connected) {
    if (!ui) return;
    std::weak_ptr<bool> alive = m_alive;
    ui->showHome([this, alive, connected](bool social) {
        if (alive.expired()) return;
        if (social && !(m_external->facebook && m_external->facebook->isAvailable())) {
            // No social network on this device: say so and keep the login choice up, rather
            // than playing on as a guest the player did not choose.
            log().info("login: no social network on this device");
            ui->showNotAvailable();
            return;
        }
        ui->showSplash();
        ui->hideHome();
        // Set before connection(), since the player's choice decides whether this login goes
        // through the social network.
        m_config["facebookConnect"] = social;
        server->connection().then(
            [connected](const Value& value) -> Value {
                connected->resolve(value);
                return Value();
            },
            [this, alive, connected](const Value& error) -> Value {
                if (alive.expired()) return Value();
                handleError(error, lang->t(std::string(shell_texts::kLoginFailed)));
                // Besides showing the choice again, this call hides the splash that was put up for
                // the failed attempt.
                showLogin(connected);
                return Value();
            });
    });
    ui->hideSplash();
}

// The splash stays up as the error screen. Until a language is loaded there is no translated
// title, so a plain word takes its place.
void MiniGame::failBoot(const Value& reason) {
    log().error("init: failed", reason);
    if (ui) ui->showSplash(m_langLoaded ? lang->t("lib.error.title") : std::string("error"));
}

// ---- language ----

Promise MiniGame::loadLang(std::string code) {
    // An unknown code becomes "en" before it is put into the file path below. The returned promise
    // is fulfilled even when the load fails, so a missing language does not stop the boot.
    if (!isValidLang(code)) code = "en";
    if (m_langLoaded && lang->language() == code) return Promise::resolvedWith(true);
    if (!assets) return Promise::resolvedWith(true);
    std::weak_ptr<bool> alive = m_alive;
    return assets->load("lang/" + code + ".json")
        .then(
            [this, alive, code](const Value& content) -> Value {
                if (alive.expired()) return true;
                if (!content.isJson() || !content.json().is_object()) {
                    log().warn("loadLang: failed", code, "(not a record)");
                    // A first load that fails still gives lang a language, with no texts in it. A
                    // later failure keeps the texts already in use, since an empty record would
                    // wipe them.
                    if (!m_langLoaded) lang->change(code, Json::object());
                    m_langLoaded = true;
                    return true;
                }
                lang->change(code, content.json());
                m_langLoaded = true;
                return true;
            },
            [this, alive, code](const Value& reason) -> Value {
                if (alive.expired()) return true;
                log().warn("loadLang: failed", code, reason);
                if (m_langLoaded) {
                    log().info("loadLang: not changing on fail");
                } else {
                    lang->change(code, Json::object());
                    m_langLoaded = true;
                }
                return true;
            });
}

// ---- uncaught errors ----

void MiniGame::listenError(const Value& error) {
    // Once an error has been reported, later ones open no further dialog and send no second
    // report.
    if (reported) return;
    if (ui && assets && assets->displayRoot()) {
        if (auto* dialog = ui->showError(error)) {
            std::weak_ptr<bool> alive = m_alive;
            // The reboot waits until the player closes the dialog, while the report below goes out
            // at once. Without a dialog the error is reported and no reboot follows from here.
            dialog->signalClosed.addOnce([this, alive] {
                if (alive.expired()) return;
                // On the next tick, outside the dialog's own handlers.
                if (auto* loop = &platform::EventLoop::current()) {
                    loop->setTimeout(0, [this, alive] {
                        if (!alive.expired()) reboot();
                    });
                } else {
                    reboot();
                }
            });
        }
    }
    reportError(true);
}

void MiniGame::rebootOnce() {
    // Several error dialogs closing, or a logout during one, reboot once.
    if (m_rebooting) return;
    // Set before shutdown(), so that a reboot asked for while things are being closed returns at
    // the check above. The boot handler comes last, and no member is touched after it.
    m_rebooting = true;
    shutdown();
    bootHandler();
}

// ---- links ----

void MiniGame::goUrl(const std::string& url) {
    log().info("goUrl:", url);
    if (openUrl) openUrl(url);
}

// Opens the support page, with the configured url first and a built-in one when it is empty, and
// sends a report before leaving.
void MiniGame::goSupport() {
    std::string url = textOf(m_config, "supportUrl");
    if (url.empty()) url = "https://support.zelmo.example/";
    if (m_member && m_member->c && !m_member->c->empty()) {
        // A url that already has a query gets "&", another gets "?": "help?x=1" becomes
        // "help?x=1&c=..." and "help" becomes "help?c=...". The value is percent-encoded so that a
        // "&" in it does not start a new parameter.
        url += (url.find('?') == std::string::npos ? "?" : "&");
        url += "c=" + StringUtils::encodeURIComponent(*m_member->c);
    }
    reportError(false);
    const bool app = m_external->device && m_external->device->isApp();
    auto* loop = &platform::EventLoop::current();
    if (app && loop) {
        std::weak_ptr<bool> alive = m_alive;
        // In an app the page opens half a second after the report is asked for, elsewhere at once.
        // The url is captured by value because this method has returned by then.
        loop->setTimeout(500, [this, alive, url] {
            if (!alive.expired()) goUrl(url);
        });
    } else {
        goUrl(url);
    }
}

void MiniGame::goFacebookPage() {
    std::string url = textOf(m_config, "fbPageUrl");
    if (url.empty()) url = "https://www.facebook.com/zelmo.example";
    goUrl(url);
}

// ---- logout ----

void MiniGame::logout() {
    // Logging out goes through three steps: save what is unsent, ask a guest to confirm, then
    // finish. They are lambdas so that each can be called directly or from a promise.
    std::weak_ptr<bool> alive = m_alive;
    auto finish = [this, alive] {
        if (alive.expired()) return;
        // The social session and the server connection are closed before the reboot, which shuts
        // this game down and boots anew.
        if (m_external->facebook) m_external->facebook->logout();
        if (server) server->disconnection();
        reboot();
    };
    auto afterSaving = [this, alive, finish] {
        if (alive.expired()) return;
        // An account with no social id counts as a guest. The question needs a running game to be
        // shown over; without one the logout goes straight on.
        const bool guest = !m_member || !m_member->hasFacebookId();
        if (guest && ui && ui->game()) {
            // A guest account cannot come back once dropped: ask first.
            ui->showConfirm(lang->t(std::string(shell_texts::kLoginGuestDropConfirm)))
                .then(
                    [finish](const Value&) -> Value {
                        finish();
                        return Value();
                    },
                    [](const Value&) -> Value { return Value(); });
            return;
        }
        finish();
    };
    // What is unsent goes first; the logout goes on whatever the answer.
    const bool unsent = m_member && m_member->actions.is_array() && !m_member->actions.empty();
    if (unsent && server && clientReady()) {
        server->save().then(
            [afterSaving](const Value&) -> Value {
                afterSaving();
                return Value();
            },
            [afterSaving](const Value&) -> Value {
                afterSaving();
                return Value();
            });
        return;
    }
    afterSaving();
}

}
