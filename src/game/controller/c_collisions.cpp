/*
 * Turns every overlap between the runner and a map element into points, a pickup, a shot or a
 * fall. Rewards are applied inside the loop as each element is met, while a fall is only noted
 * there and carried out once after the loop. What must outlast one call is kept on the elements: a
 * caught flag, a character's state name, or a y of 1 for something already jumped over. Those
 * marks are what keep an overlap lasting several ticks from paying more than once.
 */
#include "game/controller/c_collisions.hpp"

#include <cmath>

#include "game/controller/c_sound.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/goal.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/powerup.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "game/services/run_screens.hpp"

namespace game {

namespace {

// Points of the tuning's `score` record, as whole points.
std::int32_t scorePoints(double RunTuning::Score::*points) {
    // The cast drops the fraction, so a tuned 49.9 pays 49.
    return static_cast<std::int32_t>(G::tuning->score.*points);
}

// A stretcher is left out: it can be jumped for points but not tackled.
bool isCharacter(ElementClass c) {
    return c == ElementClass::Defender || c == ElementClass::Referee || c == ElementClass::Streaker;
}

// A slide tackle knocks the character over; one already down gives nothing.
void tackle(MainPlayer& runner, Player& character) {
    if (character.state().starts_with("fail")) return;
    switch (character.elementClass()) {
        case ElementClass::Referee: runner.addPoints(scorePoints(&RunTuning::Score::tackleReferee)); break;
        case ElementClass::Streaker: runner.addPoints(scorePoints(&RunTuning::Score::tackleStreaker)); break;
        default: runner.addPoints(scorePoints(&RunTuning::Score::tackleDefender)); break;
    }
    // Both names start with "fail", which is what the guard above looks for on a later tick.
    character.setState("fail_2_begin", false, false);
    character.setState("fail_2_loop", true, true);
}

}

void CCollisions::update(MainPlayer& runner, const std::vector<Element*>& elements) {
    // During a shot the whole pass is skipped, so nothing is collected and nothing knocks the
    // runner over.
    if (runner.shooting) return;
    const std::string& runnerState = runner.state();
    const unsigned slideFrame = runner.animator().currentAnimationFrame();
    // Both ends count: frames 5 and 31 of the slide protect, frames 4 and 32 do not. The value is
    // taken once and holds for the whole list.
    const bool exposed = !(runnerState == "tacle" && slideFrame >= kSlideFirstFrame && slideFrame <= kSlideLastFrame);
    const bool low = runner.y < kLowHeight;
    // Zero means no fall. A wheel met at y 20 sets 3, and a "wall" defender later in the list
    // changes it to 2, which is what die receives.
    std::uint32_t fall = 0;

    for (std::size_t i = 0; i < elements.size(); ++i) {
        Element* e = elements[i];
        if (!e || e == &runner || !runner.hit(*e)) continue;
        const ElementClass cls = e->elementClass();
        const double dy = runner.y - e->y;

        // Without boots, a runner 85 above an obstacle skips this block and still meets the
        // obstacle's rule below, since 85 is within reach.
        if (dy > kHighJumpHeight && runner.hasPowerup(Powerup::BOOTS)) {
            const bool jumpable = cls == ElementClass::Obstacle || isCharacter(cls) || cls == ElementClass::Stretcher;
            if (!jumpable) continue;    // nothing is collected from that height
            bool passOver = e->y == 1;  // jumped already
            if (cls == ElementClass::Obstacle) passOver = passOver || static_cast<Obstacle*>(e)->type == "plot";
            if (cls == ElementClass::Defender) {
                const std::string& s = static_cast<Player*>(e)->state();
                passOver = passOver || s == "tacle" || s == "wounded";
            }
            if (!passOver) {
                e->y = 1;
                runner.addPoints(scorePoints(&RunTuning::Score::highJump));
            }
            // Leaves even when no points were due, so nothing under a boots jump can set a fall.
            continue;
        }
        if (std::abs(dy) >= kReachHeight) continue;

        switch (cls) {
            case ElementClass::Goal: {
                auto* goal = static_cast<Goal*>(e);
                goal->target = &runner;
                runner.goOnMiddleLane();
                if (runner.distance(*goal) < kShootDistance) runner.shoot();
                break;
            }
            case ElementClass::Coin: {
                auto* coin = static_cast<Coin*>(e);
                // A coin 80 below the runner is in reach but stays uncaught, and can still be
                // taken on a later tick once the gap is under 70.
                if (std::abs(dy) < kHighJumpHeight && !coin->caught) {
                    runner.addCoin();
                    coin->caught = true;
                    G::csound->playCoin();
                }
                break;
            }
            case ElementClass::Bonus: {
                auto* bonus = static_cast<Bonus*>(e);
                if (!bonus->caught) {
                    bonus->caught = true;
                    runner.enablePowerup(bonus->type);
                    G::csound->playPowerup(bonus->type);
                    G::screens->showUIEvent("powerup", lib::Value(bonus->type));
                }
                break;
            }
            case ElementClass::Obstacle: {
                const std::string& type = static_cast<Obstacle*>(e)->type;
                if (type == "plot") {
                    // A runner at y 10 or more clears a plot unharmed. A wheel has no such gap: y
                    // 4 gives 2 and y 25 gives 3.
                    if (low) fall = 3;
                } else if (type == "wheel") {
                    fall = low ? 2 : 3;
                } else {
                    fall = 2;
                }
                break;
            }
            case ElementClass::Defender:
            case ElementClass::Referee:
            case ElementClass::Streaker: {
                auto* character = static_cast<Player*>(e);
                const std::string& s = character->state();
                // These states are tested before the runner's own slide, so a low runner falls
                // over such a character even while protected. "wall" comes next for the same
                // reason: a slide does not get through it.
                if (s == "tacle" || s == "wounded") {
                    if (low) fall = 3;
                } else if (s == "wall") {
                    fall = 2;
                } else if (exposed) {
                    fall = low ? 2 : 3;
                } else {
                    tackle(runner, *character);
                }
                break;
            }
            case ElementClass::Stretcher:
                if (exposed) {
                    fall = low ? 2 : 3;
                } else if (std::abs(e->x - runner.x) > kStretcherMiddle) {
                    fall = 2;
                }
                break;
            default: break;
        }
    }

    if (fall != 0 && !runner.isDead) {
        runner.die(fall);  // nothing while invincible, but the fall is still heard
        G::csound->playFall();
    }
}

}
