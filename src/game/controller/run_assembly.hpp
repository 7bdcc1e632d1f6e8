#pragma once
#include <memory>
#include <optional>

#include "game/controller/c_input.hpp"
#include "game/controller/c_level.hpp"
#include "game/controller/c_map.hpp"
#include "game/controller/c_powerup.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/run_scene.hpp"
#include "game/model/map/elements/element_view.hpp"
#include "game/model/map/map.hpp"
#include "game/model/member.hpp"
#include "game/model/model_signals.hpp"
#include "game/model/run_tuning.hpp"
#include "lib/utils/math_pseudo_random.hpp"

namespace platform::scene {
class Camera;
}

namespace game {

class CCamera;
class CSound;
class ITutorial;
class RunScreens;
class GameSocial;
class GameObject;

// What the caller of RunAssembly brings. A null service leaves the registry's current provider in place.
struct RunOptions {
    RunScreens* ui = nullptr;
    CSound* sound = nullptr;
    ITutorial* tutorial = nullptr;
    GameSocial* facebook = nullptr;
    // The pitch view and how element views are made; without them, no views at all.
    MapView* view = nullptr;
    CMap::ViewFactory createView;
    // The 3D camera the chase camera drives; without one, no chase camera.
    platform::scene::Camera* camera = nullptr;
    // The chase camera's far plane; none: the device's, by its quality level and the
    // configuration (CCamera::farPlane). The pitch view's tiles must reach the same one.
    std::optional<double> farPlane;
};

// The run's objects for one boot, built and put into the registry in the order G is filled:
// game, ran, map, member, [theme, lang], scene, screens, crun, cinput, cmap, ccamera,
// clevel, social, cpowerup, csound, tutorial; before them all, the tuning read once from
// the game object's configuration as it stands at set-up (G.tuning). CMain::ready builds one; tests, benchmarks
// and tools build the same one over their own game object and services. Owns what it builds;
// the registry only points at it. Destroyed in reverse, putting back what the registry held
// the registry's null service in each slot that still points at its objects (no runner, world
// offset 0).
class RunAssembly {
public:
    using Options = RunOptions;

    explicit RunAssembly(GameObject& game, Options options = {});
    // The same over a record of the game object's configuration its caller has read already
    // (the boot reads it once, for the pitch view's tiles and for the run alike).
    RunAssembly(GameObject& game, RunTuning tuning, Options options);
    ~RunAssembly();
    RunAssembly(const RunAssembly&) = delete;
    RunAssembly& operator=(const RunAssembly&) = delete;

    // Read first: the objects below may take their numbers from it as they are made.
    RunTuning tuning;
    // The chase camera's far plane: the options' or the device's.
    double farPlane;
    // What the model reports, heard by the registry's screens, sounds and social controls.
    ModelSignals signals;
    lib::MathPseudoRandom ran{0};
    Map map;
    Member member;
    RunScene scene;
    std::unique_ptr<CRun> crun;
    CInput input;
    std::unique_ptr<CMap> cmap;
    std::unique_ptr<CCamera> camera;
    CLevel level;
    std::unique_ptr<CPowerup> powerup;

private:
    MapView m_nullView;
    ModelSignals* m_previousSignals = nullptr;
};

}
