#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/portal/member.hpp"
#include "lib/utils/json.hpp"

namespace platform {
class Bitmap;
}

namespace game {

class CUI;
class CSound;
class CTutorial;
class CFacebook;
class CAssets;

// The framework's game object as the run sees it (G.game). The game's concrete class (CMain)
// derives from it; this base is also the null service the registry starts with.
//
// `config` is the merged configuration record: readers take a value at the moment of use, so a
// downloaded configuration applies to the next read. The service fields are not owned.
//
// The services hub and the server client are not reached directly yet: the few operations the
// run needs of them are hooks here, whose defaults are those of a desktop without services
// (not tactile, full quality, no analytics, no server queue).
class MiniGame {
public:
    MiniGame() = default;
    virtual ~MiniGame() = default;
    MiniGame(const MiniGame&) = delete;
    MiniGame& operator=(const MiniGame&) = delete;

    lib::Json config = lib::Json::object();
    std::string build;
    // The account record, made and kept up to date by the server client; a guest account with
    // empty data until it connects.
    std::shared_ptr<lib::Member> member = std::make_shared<lib::Member>();

    // The packaged 640x960 background picture, kept by the boot for the splash and login
    // screens' theme; empty until then.
    std::shared_ptr<platform::Bitmap> backgroundBitmapData;

    CAssets* assets = nullptr;
    CUI* ui = nullptr;
    CSound* sounds = nullptr;
    CFacebook* facebook = nullptr;
    // Empty until the registry fill sets it to G.ctutorial.
    CTutorial* tutorial = nullptr;

    // Runs once per boot after start-up; the game overrides it to fill G.
    virtual void ready();

    // The account record's saved data (the game profile's stored form), and saving it:
    // `save` stores locally and sends "/save", `localSave` stores locally only.
    virtual lib::Json load() { return lib::Json(); }
    virtual void save(const lib::Json& data = lib::Json()) { (void)data; }
    virtual void localSave(const lib::Json& data = lib::Json()) { (void)data; }

    // Queues a server action; it goes out with the next server request.
    virtual void addAction(const std::string& action, const lib::Json& data = lib::Json()) {
        (void)action;
        (void)data;
    }
    // Pays `quantity` premium currency; false (and the premium shop opens) when short.
    virtual bool consumePremium(int quantity, const std::string& type, const lib::Json& opt = lib::Json()) {
        (void)quantity;
        (void)type;
        (void)opt;
        return false;
    }

    // ---- what the run asks of the services hub ----
    // The device service's isTactile: touch screen (swipes) rather than arrow keys.
    virtual bool isTactile() const { return false; }
    // The device service's quality level: below 2 is a low or medium device.
    virtual int quality() const { return 2; }
    // The analytics service's event report; never fails toward the caller.
    virtual void trackEvent(const std::string& category, const std::string& name,
                            const lib::Json& data = lib::Json()) {
        (void)category;
        (void)name;
        (void)data;
    }
    // The achievements service: a step of an achievement, and a leaderboard score. Each is
    // forwarded only when it improves on what was reported before.
    virtual void achievement(const std::string& id, double progress = 1) {
        (void)id;
        (void)progress;
    }
    virtual void highscore(const std::string& id, std::int32_t score) {
        (void)id;
        (void)score;
    }
};

}  // namespace game
