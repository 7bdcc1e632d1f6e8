#include "game/g.hpp"

#include "game/controller/c_camera.hpp"
#include "game/controller/c_input.hpp"
#include "game/controller/c_level.hpp"
#include "game/controller/c_map.hpp"
#include "game/controller/c_powerup.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_shop.hpp"
#include "game/controller/c_sound.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/controller/run_scene.hpp"
#include "game/model/level/level_store.hpp"
#include "game/model/map/elements/element_view.hpp"
#include "game/model/map/map.hpp"
#include "game/model/member.hpp"
#include "game/model/model_signals.hpp"
#include "game/model/run_tuning.hpp"
#include "game/registry_snapshot.hpp"
#include "game/services/c3d.hpp"
#include "game/services/game_object.hpp"
#include "game/services/game_social.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "game/view/theme.hpp"
#include "lib/localization/lang.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "platform/scene/camera.hpp"

namespace game {

namespace {
// Null services: every long-lived slot of the registry holds one from the start. Each does
// nothing and keeps nothing, so no caller tests a slot and no test leaks state through one.
RunScreens s_nullUI;
CSound s_nullSound;
ITutorial s_nullTutorial;
GameSocial s_nullFacebook;
ModelSignals s_nullSignals;
// The headless 3D glue: the run assets are there at once, the menu scene only resets the run.
C3D s_nullC3D;
// An empty pitch nobody adds to, and the null view and scene the null controllers stand on.
Map s_nullMap;
MapView s_nullMapView;
RunScene s_nullScene;
platform::scene::Camera s_nullCamera;
// No language and no table: the run's texts stay their keys.
const lib::Lang s_nullLang{""};

struct NullShop : CShop {
    void setup(Member*, ShirtPreview*) override {}
    void buySkin(std::uint32_t) override {}
    void upgradePowerup(const std::string&) override {}
    bool buyTokens(const std::string&) override { return false; }
    bool buyLives() override { return false; }
};
NullShop s_nullShop;

struct NullWorldCup : CWorldCup {
    const std::vector<WorldCupItem>& generateWorldCupItems() override { return items(); }
    std::shared_ptr<WorldCupEpisode> generateEpisode() override { return nullptr; }
    void setCurrentLevelId(std::int32_t) override {}
};
NullWorldCup s_nullWorldCup;

struct NullRun : CRun {
    NullRun() : CRun(s_nullScene, Idle{}) {}
    void stop() override {}
    void startArcade() override {}
    void startLevel(std::uint32_t) override {}
    void pauseGame(bool) override {}
    void setTutoMode(bool) override {}
    // No run to wait in: the wait is over at once.
    lib::Promise waitForInput(std::optional<RunnerCommand>) override { return lib::Promise::resolvedWith(); }
    void cancelWaitForInput() override {}
    void resumeAtNormalSpeed() override {}
    void update() override {}
};
NullRun s_nullRun;

struct NullMap : CMap {
    NullMap() : CMap(s_nullMap, s_nullMapView, Idle{}) {}
    Element* retrieve(ElementClass) override { return nullptr; }
    void add(Element&) override {}
    void remove(Element&) override {}
    void update(double) override {}
    void reset() override {}
    void recycle(Element&) override {}
};
NullMap s_nullCMap;

struct NullInput : CInput {
    void start() override {}
    void stop() override {}
    void triggerInput(RunnerCommand) override {}
    void setInput(const void*, Handler) override {}
    void clearInput(const void*) override {}
    void addSource(RunnerInput&) override {}
    void removeSource(RunnerInput&) override {}
    void listen(platform::Stage&, bool) override {}
    void listenKeys(platform::Signal<int, bool>&) override {}
    void unlisten() override {}
};
NullInput s_nullInput;

struct NullLevel : CLevel {
    void setup(Level&) override {}
    void update(double) override {}
    void add(const LevelElement&) override {}
    void addGoal(double) override {}
};
NullLevel s_nullLevel;

struct NullCamera : CCamera {
    NullCamera() : CCamera(s_nullCamera, Idle{}) {}
    void setDefaultPosition() override {}
    void setup(Player*) override {}
    void setMenuPosition() override {}
    void update(double) override {}
};
NullCamera s_nullCCamera;

struct NullPowerup : CPowerup {
    NullPowerup() : CPowerup(Idle{}) {}
    void setup(std::vector<std::shared_ptr<Powerup>>&) override {}
    Hashmap getHashmap() const override { return {}; }
};
NullPowerup s_nullPowerup;

// A theme that was never given its display: nothing may be built from it before the UI's.
Theme s_nullTheme{lib::MiniGameTheme::Context{}};

// The null game object: an empty configuration and a guest account, over no services.
GameObject s_nullGame;
// The shared sequence exists from the start (seed 0), as ready() makes it.
lib::MathPseudoRandom s_ran(0);
// The boot's level tables, empty until the run assets load them.
LevelStore s_levels;
}

GameObject* G::game = &s_nullGame;
lib::MathPseudoRandom* G::ran = &s_ran;
ModelSignals* G::signals = &s_nullSignals;
Map* G::map = &s_nullMap;
MainPlayer* G::mainplayer = nullptr;
RunScreens* G::screens = &s_nullUI;
C3D* G::c3d = &s_nullC3D;
CMap* G::cmap = &s_nullCMap;
CRun* G::crun = &s_nullRun;
CInput* G::cinput = &s_nullInput;
CLevel* G::clevel = &s_nullLevel;
CCamera* G::ccamera = &s_nullCCamera;
GameSocial* G::social = &s_nullFacebook;
CPowerup* G::cpowerup = &s_nullPowerup;
CShop* G::cshop = &s_nullShop;
CSound* G::csound = &s_nullSound;
ITutorial* G::tutorial = &s_nullTutorial;
CWorldCup* G::cworldcup = &s_nullWorldCup;
Theme* G::theme = &s_nullTheme;
const lib::Lang* G::lang = &s_nullLang;
RunScene* G::scene = &s_nullScene;
LevelStore* G::levels = &s_levels;
const RunTuning* G::tuning = &RunTuning::packaged();
// After the tuning, which a profile's defaults come from.
Member* G::member = [] {
    static Member guest{Member::Guest{}};
    return &guest;
}();
double G::worldZ = 0;
double G::width = 640;
double G::height = 960;

namespace {
// Taken once every slot above has its start value.
const RegistrySnapshot s_initial;
}

const RegistrySnapshot& RegistrySnapshot::initial() { return s_initial; }

}
