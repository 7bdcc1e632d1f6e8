#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/utils/json.hpp"

namespace lib {
class Member;
class MiniGame;
}

namespace game {

// What the run and the profile ask of the game (G.game): the merged configuration, the account
// record, saving, the server queue, the premium currency and the few answers of the device,
// analytics and achievements services. One class, answered by forwarding to the services of the
// framework's game object it stands on: the game's CMain owns one over itself, tests and tools
// build one over a game object with recording or headless services. Without a game object (the
// registry's start value) it has an empty configuration and a guest account whose saves stay in
// it: no server, nothing paid, not tactile, full quality, no reports.
//
// `config` is the game object's own configuration record (bound, not a copy). Its numbers are
// read once per set-up into the run's tuning record (G.tuning); the tables (shirts, token
// packs) are read where they are used.
class GameObject {
public:
    // Over no services, with `configRecord` as its configuration.
    explicit GameObject(lib::Json configRecord = lib::Json::object());
    // Over the framework's game object and its services, for as long as it lives.
    explicit GameObject(lib::MiniGame& shell);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    lib::Json& config;

    // The game object it forwards to; null over no services.
    lib::MiniGame* shell() const { return m_shell; }

    // The player's account (one owner: the game object); its `data` hold the saved profile.
    lib::Member& account();

    // The account's saved data, and saving them: `save` stores locally and sends "/save",
    // `localSave` stores locally only.
    lib::Json load();
    void save(const lib::Json& data);
    void localSave(const lib::Json& data);

    // Queues a server action; it goes out with the next server request.
    void addAction(const std::string& action, const lib::Json& data = lib::Json());
    // Pays `quantity` premium currency; false (and the premium shop opens) when short.
    bool consumePremium(int quantity, const std::string& type, const lib::Json& opt = lib::Json());

    // The device service's isTactile: touch screen (swipes) rather than arrow keys.
    bool isTactile() const;
    // The device service's quality level: below 2 is a low or medium device.
    int quality() const;
    // The analytics service's event report; never fails toward the caller.
    void trackEvent(const std::string& category, const std::string& name, const lib::Json& data = lib::Json());
    // The achievements service: a step of an achievement, and a leaderboard score.
    void achievement(const std::string& id, double progress = 1);
    void highscore(const std::string& id, std::int32_t score);

private:
    lib::MiniGame* m_shell = nullptr;
    // Over no services: the configuration and the guest account it keeps itself.
    lib::Json m_ownConfig;
    std::unique_ptr<lib::Member> m_guest;
};

}
