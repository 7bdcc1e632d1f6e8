/*
 * Waits for the target's winning shot to get far enough, then plays the net animation.
 */
#include "game/model/map/elements/goal.hpp"

#include "game/model/map/elements/player.hpp"

namespace game {

void Goal::setup(const lib::Json& args) {
    Element::setup(args);
    target = nullptr;
}

void Goal::update(double elapsed) {
    (void)elapsed;
    if (!target || target->state() != "victory_shoot") return;
    if (target->animator().currentAnimationFrame() > kNetFrame && m_animator.currentAnimation().empty()) {
        // Dropping the target keeps later frames of the same shot from starting the net again.
        target = nullptr;
        m_animator.playNow("goal");
    }
}

}
