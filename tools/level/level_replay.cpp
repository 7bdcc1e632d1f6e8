/*
 * Tests a computed way through a story level by playing it in the game itself. The search gets
 * speeds for one device and returns timed inputs; the replay feeds these to a headless run, frame
 * by frame, until the runner shoots, dies or is gone. Both steps must use the same level id and
 * touch flag, or the inputs come at the wrong places.
 */
#include "level/level_replay.hpp"

#include <cmath>

#include "game/model/level/level.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/run_tuning.hpp"
#include "game/model/runner_command.hpp"
#include "game/services/run_screens.hpp"
#include "headless/headless_run.hpp"
#include "lib/utils/number_text.hpp"

namespace tools {

namespace {

// A player who never takes the continue offer: a fall ends the run.
struct NoContinue : game::RunScreens {
    lib::Promise showContinueDialog() override { return lib::Promise::rejectedWith("cancelled"); }
};

}

RunnerSpeeds storySpeeds(std::uint32_t id, bool touch) {
    // The pace scales the acceleration too, so at any z a touch runner has the same fraction of
    // the desktop speed.
    const double pace = touch ? game::CRun::kTouchPace : 1;
    const game::RunTuning::StorySpeed& story = game::RunTuning::packaged().storySpeed;
    return {(story.minBase + story.minRate * id) * pace, (story.maxBase + story.maxRate * id) * pace,
            (story.accelerationBase + story.accelerationRate * id) * pace};
}

Replay replayWay(std::uint32_t id, const std::vector<Move>& way, bool touch) {
    NoContinue cui;
    game::RunOptions options;
    options.ui = &cui;
    HeadlessRun world(packagedConfig(ZLM_ASSETS_DIR), options);
    world.tactile = touch;
    world.member.unlockedLevel = 200;
    world.powerup->list.clear();  // no boots or magnets to change the runner's pace

    Replay replay;
    world.crun->startLevel(id);
    world.drain();
    // At 60 frames a second this allows 18000 frames, five minutes; after that reachedGoal stays
    // false.
    for (int tick = 0; tick < 60 * 300; ++tick) {
        game::MainPlayer* runner = game::G::runner();
        if (!runner) break;
        // Inputs go in before the frame, and several due at once share it. The tolerance absorbs
        // rounding: 12.4999999 counts as having reached 12.5, not one frame late.
        while (replay.inputsGiven < way.size() && runner->z >= way[replay.inputsGiven].z - 1e-6) {
            world.input.triggerInput(
                game::runnerCommandNamed(way[replay.inputsGiven++].input).value_or(game::RunnerCommand::None));
        }
        world.frame();
        // Fetched again because the runner may be gone after the frame.
        runner = game::G::runner();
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

std::string proveLevel(std::uint32_t id) {
    std::optional<game::Level> level = game::Level::getLevel(id);
    if (!level) return "no level " + std::to_string(id);
    for (bool touch : {false, true}) {
        const std::string device = touch ? " on a touch device" : " on a desktop";
        Passability way = LevelPassability(storySpeeds(id, touch)).check(level->elements, true);
        if (!way.passable) {
            return "no way through" + device + ": " + way.blockedBy + " at z " +
                   lib::numberToString(std::round(way.blockedZ));
        }
        Replay replay = replayWay(id, way.path, touch);
        if (!replay.reachedGoal) {
            return "the game's runner fell at z " + lib::numberToString(std::round(replay.fellAt)) + device +
                   " after " + std::to_string(replay.inputsGiven) + " of " + std::to_string(way.path.size()) +
                   " inputs";
        }
    }
    // Reached only when both devices passed; the first failure returns early.
    return {};
}

}
