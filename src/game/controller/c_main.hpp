#pragma once
#include <memory>
#include <string>

namespace platform {
class Bitmap;
}

#include "game/services/game_object.hpp"
#include "lib/minigames/mini_game.hpp"
#include "platform/signals/signal.hpp"

namespace game {

class CAssets;
class C3DScene;
class CFacebook;
class CShop;
class CSound;
class CTutorial;
class CUI;
class CWorldCup;
struct RegistrySnapshot;
class ModelCache;
class RunAssembly;
class VMap;
struct ViewContext;

// The game's own game object: the framework's MiniGame with the game's languages, sound list,
// screen flow (CUI), social controller, tutorial and configuration hook. It owns what the run
// asks of the game (gameObject(), which is G.game), answered by its own account record, server
// client, payments and services hub.
//
//   ready ─ G.game, lang, theme, screens, social, cshop, cworldcup, tutorial ─ RunAssembly (tuning,
//           ran, map, member, scene, crun, cinput, cmap, ccamera, clevel, cpowerup) ─ c3d
//         ─ profile load ─ cui.init ─ power-ups and shop on the profile ─ run files preloaded,
//           music ─ the menu ─ (once "home" is learnt) 2 s later: pending requests ─ ranking
//           check ─ [ranking dialog] ─ adverts started
// The registry as it stood before ready() is put back when the object goes.
class CMain : public lib::MiniGame {
public:
    static constexpr const char* kBuild = "1.5";

    CMain(std::string build, platform::AppStage& stage);
    ~CMain() override;

    void ready() override;
    // The run's input stops hearing the display's stage before the shutdown disposes it.
    void shutdown() override;
    // Developer tool, called by nothing in the game: the level-data lines of story levels 100 to
    // 199, each generated from a random place of the registry's sequence, without the entries
    // "l" and "r" that are 0; written to the debug output and returned.
    static std::string generate();
    // The run of this boot; null before ready().
    RunAssembly* run() const { return m_run.get(); }
    // The pitch view of this boot; null before ready() or without a 3D scene.
    VMap* vmap() const { return m_vmap.get(); }
    // The game's asset manager, made by the app's start-up (which knows the loop, the tweens
    // and the renderers) and handed over before init; the framework owns it as `assets`.
    void setGameAssets(std::unique_ptr<CAssets> gameAssets);
    CAssets* gameAssets() const { return m_assets; }
    // The 3D scene control of this boot; null before ready() or without an asset manager.
    C3DScene* c3d() const { return m_c3d.get(); }
    // The keyboard of the window the game runs in (the desktop's arrow keys steer the runner);
    // set by the app entry before ready(). None: touches only.
    void setKeys(platform::Signal<int, bool>* keys) { m_keys = keys; }
    // The game's screen flow (the framework's `ui`).
    CUI* cui() const { return m_cui; }
    // What the run and the profile ask of the game, over this object's services; G.game.
    GameObject& gameObject() { return m_gameObject; }

    // The packaged 640x960 background picture, kept by the boot for the splash and login
    // screens' theme; empty until then.
    std::shared_ptr<platform::Bitmap> backgroundBitmapData;
    // The packaged loading spinner, read beside the background (none: the shell's own).
    std::shared_ptr<platform::Bitmap> loadingBitmapData;
    // Seconds after ready() before the pending requests, the ranking check and the adverts.
    static constexpr double kDelayedChainSeconds = 2;

protected:
    // The configuration's `ads2` entry becomes its `ads` entry (the file's own `ads` goes).
    lib::Json formatConfig(lib::Json config) override;

private:
    void wireAssets();
    // The options dialog's switches and buttons: the sound settings, the support and fan pages
    // and the account reset.
    void wireOptions(CSound& csound);
    // Once "home" is learnt: pending requests, then the ranking check, then the adverts.
    void startDelayedChain();
    void startAds();

    // The framework's `assets` as the game's own class; the run and its views below go before
    // it (the framework's services are destroyed after this object's members).
    CAssets* m_assets = nullptr;
    // The game's own services as the framework owns them (`ui`, `sounds`, `facebook`,
    // `tutorial`); the tutorial is made by ready().
    CUI* m_cui = nullptr;
    CSound* m_sound = nullptr;
    CFacebook* m_facebook = nullptr;
    CTutorial* m_tutorial = nullptr;
    GameObject m_gameObject{*this};
    platform::Signal<int, bool>* m_keys = nullptr;  // the window's, not owned
    // The registry as it stood before this boot's ready(); put back when the object goes.
    std::unique_ptr<RegistrySnapshot> m_registryBefore;
    std::unique_ptr<ModelCache> m_models;
    std::unique_ptr<ViewContext> m_viewContext;
    std::unique_ptr<VMap> m_vmap;
    std::unique_ptr<C3DScene> m_c3d;
    std::unique_ptr<CShop> m_shop;
    std::unique_ptr<CWorldCup> m_worldCup;
    std::unique_ptr<RunAssembly> m_run;
    platform::SignalConnection m_sceneTick = 0;
    platform::SignalConnection m_statsKey = 0;  // on *m_keys: F toggles the statistics
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
