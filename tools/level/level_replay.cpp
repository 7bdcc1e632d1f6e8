#include "level/level_replay.hpp"

#include "game/model/map/elements/main_player.hpp"
#include "support/game/run_world.hpp"

namespace tools {

namespace {

// A player who never takes the continue offer: a fall ends the run.
struct NoContinue : testing_support::FakeCUI {
    lib::Promise showContinueDialog() override { return lib::Promise::rejectedWith("cancelled"); }
};

}  // namespace

Replay replayWay(std::uint32_t id, const std::vector<Move>& way, bool touch) {
    testing_support::RunWorld world;
    NoContinue cui;
    world.registry.game.ui = &cui;
    world.registry.game.tactile = touch;
    game::G::cui = &cui;
    world.member.unlockedLevel = 200;
    world.powerup->list.clear();  // no boots or magnets to change the runner's pace

    Replay replay;
    world.crun->startLevel(id);
    world.loop.drain();
    for (int tick = 0; tick < 60 * 300; ++tick) {
        game::MainPlayer* runner = game::G::mainplayer;
        if (!runner) break;
        while (replay.inputsGiven < way.size() && runner->z >= way[replay.inputsGiven].z - 1e-6) {
            world.input.triggerInput(way[replay.inputsGiven++].input);
        }
        world.frame();
        runner = game::G::mainplayer;
        if (runner && runner->isDead) {
            replay.fellAt = runner->z;
            break;
        }
        if (runner && runner->shooting) {
            replay.reachedGoal = true;
            break;
        }
    }
    return replay;
}

}  // namespace tools
