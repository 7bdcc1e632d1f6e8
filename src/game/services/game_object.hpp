#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/utils/json.hpp"

namespace lib {
class Member;
}

namespace platform {
class Bitmap;
}

namespace game {

class RunScreens;
class CSound;
class GameSocial;
class ITutorial;

// What the run and the profile ask of the game object (G.game): the merged configuration, the
// account record, saving, the server queue and the few services-hub answers. The game object
// CMain implements it over the framework's MiniGame and its services; headless tests put a
// recording fake in its place. The registry starts with a null one (no account data, no
// services: not tactile, full quality).
//
// `config` is the game object's own configuration record (bound at construction, not a copy):
// readers take a value at the moment of use, so a downloaded configuration applies to the next
// read.
class GameObject {
public:
    explicit GameObject(lib::Json& configRecord) : config(configRecord) {}
    virtual ~GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    lib::Json& config;
    // The game's screens, sounds, social controller and tutorial as the game object holds them
    // (not owned here); the registry's cui, csound, cfacebook and ctutorial are the same ones.
    RunScreens* ui = nullptr;
    CSound* sounds = nullptr;
    GameSocial* facebook = nullptr;
    ITutorial* tutorial = nullptr;

    // The packaged 640x960 background picture, kept by the boot for the splash and login
    // screens' theme; empty until then.
    std::shared_ptr<platform::Bitmap> backgroundBitmapData;
    // The packaged loading spinner, read beside the background (none: the shell's own).
    std::shared_ptr<platform::Bitmap> loadingBitmapData;

    // The player's account (one owner: the game object); its `data` hold the saved profile.
    virtual lib::Member& account() = 0;

    // The account's saved data, and saving them: `save` stores locally and sends "/save",
    // `localSave` stores locally only.
    virtual lib::Json load() = 0;
    virtual void save(const lib::Json& data) = 0;
    virtual void localSave(const lib::Json& data) = 0;

    // Queues a server action; it goes out with the next server request.
    virtual void addAction(const std::string& action, const lib::Json& data = lib::Json()) = 0;
    // Pays `quantity` premium currency; false (and the premium shop opens) when short.
    virtual bool consumePremium(int quantity, const std::string& type,
                                const lib::Json& opt = lib::Json()) = 0;

    // The device service's isTactile: touch screen (swipes) rather than arrow keys.
    virtual bool isTactile() const = 0;
    // The device service's quality level: below 2 is a low or medium device.
    virtual int quality() const = 0;
    // The analytics service's event report; never fails toward the caller.
    virtual void trackEvent(const std::string& category, const std::string& name,
                            const lib::Json& data = lib::Json()) = 0;
    // The achievements service: a step of an achievement, and a leaderboard score.
    virtual void achievement(const std::string& id, double progress = 1) = 0;
    virtual void highscore(const std::string& id, std::int32_t score) = 0;
};

}  // namespace game
