#include "game/controller/run_assembly.hpp"

#include "game/controller/c_camera.hpp"
#include "game/controller/model_listeners.hpp"
#include "game/g.hpp"
#include "game/model/map/runtime_random.hpp"
#include "game/registry_snapshot.hpp"
#include "game/services/game_object.hpp"

namespace game {

RunAssembly::RunAssembly(GameObject& game, Options options)
    : RunAssembly(game, RunTuning::read(game.config), std::move(options)) {}

RunAssembly::RunAssembly(GameObject& game, RunTuning readTuning, Options options)
    : tuning(std::move(readTuning)), farPlane(options.farPlane.value_or(CCamera::farPlane(game.quality(), tuning))) {
    G::game = &game;
    G::tuning = &tuning;
    listenToModel(signals);
    m_previousSignals = G::signals;
    G::signals = &signals;
    // randomize() has its own generator: the runtime source, which a replay seeds.
    ran.setRandomSource([] { return RuntimeRandom::random(); });
    G::ran = &ran;
    G::map = &map;
    G::member = &member;
    G::scene = &scene;
    if (options.ui) G::screens = options.ui;
    crun = std::make_unique<CRun>(scene);
    G::crun = crun.get();
    G::cinput = &input;
    cmap = std::make_unique<CMap>(map, options.view ? *options.view : m_nullView, std::move(options.createView));
    G::cmap = cmap.get();
    // Without a 3D camera the registry's null chase camera stays.
    if (options.camera) {
        camera = std::make_unique<CCamera>(*options.camera, farPlane);
        G::ccamera = camera.get();
    }
    G::clevel = &level;
    if (options.facebook) G::social = options.facebook;
    // Reads the configured power-up lists, so the configuration is in place by now.
    powerup = std::make_unique<CPowerup>();
    powerup->setup(member.powerups);
    G::cpowerup = powerup.get();
    if (options.sound) G::csound = options.sound;
    if (options.tutorial) G::tutorial = options.tutorial;
    G::worldZ = 0;
    G::mainplayer = nullptr;
}

RunAssembly::~RunAssembly() {
    const RegistrySnapshot& start = RegistrySnapshot::initial();
    // The run loop goes first (it may still reach the map), then the elements' controller,
    // which lets go of the runner.
    if (G::crun == crun.get()) G::crun = start.crun;
    crun.reset();
    if (G::cmap == cmap.get()) G::cmap = start.cmap;
    cmap.reset();
    G::mainplayer = nullptr;
    G::worldZ = 0;
    if (G::ccamera == camera.get()) G::ccamera = start.ccamera;
    camera.reset();
    if (G::cpowerup == powerup.get()) G::cpowerup = start.cpowerup;
    if (G::clevel == &level) G::clevel = start.clevel;
    if (G::cinput == &input) G::cinput = start.cinput;
    if (G::scene == &scene) G::scene = start.scene;
    if (G::member == &member) G::member = start.member;
    if (G::map == &map) G::map = start.map;
    if (G::signals == &signals) G::signals = m_previousSignals;
    if (G::ran == &ran) G::ran = start.ran;
    // `game` keeps pointing at the game object, which outlives its assembly.
    // The tuning goes back to the packaged record, which outlives every set-up.
    if (G::tuning == &tuning) G::tuning = &RunTuning::packaged();
}

}
