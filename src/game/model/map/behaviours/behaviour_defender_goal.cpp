/*
 * Strips the defender's hitbox and dresses it when made, then keeps it facing the target and picks
 * its animation by distance until the dive. The dive happens once per behaviour.
 */
#include "game/model/map/behaviours/behaviour_defender_goal.hpp"

#include "game/model/map/elements/defender.hpp"

namespace game {

BehaviourDefenderGoal::BehaviourDefenderGoal(Defender& defender, Element* target)
    : BehaviourDefender(defender, target) {
    m_defender.hitbox.reset();
    m_defender.apparels.emplace_back(NO_SHADOW);
    for (const char* glove : GLOVES) m_defender.apparels.emplace_back(glove);
}

void BehaviourDefenderGoal::update(double elapsed) {
    (void)elapsed;
    if (!m_target) return;
    Bearing b = bearingTo(*m_target, kLead);
    m_defender.angle = b.bearing;
    // Once set, the flag stops the choices below from replacing the dive with an idle or guard
    // animation.
    if (m_diveStarted) return;
    const Player* runner = targetPlayer();
    // The comparison is strict, so the dive starts from frame 41.
    if (runner && runner->state() == "victory_shoot" && runner->animator().currentAnimationFrame() > kDiveFrame) {
        m_diveStarted = true;
        m_defender.angle = 0;
        // The lead counts in dz: with kLead 20, the keeper idles while the target is more than 720
        // units short of it.
        m_defender.setState(ANIMATION_DIVING, false, false);
    } else if (b.dz < -kIdleDistance) {
        m_defender.setState(ANIMATION_IDLE, false, true);
    } else {
        m_defender.setState(ANIMATION_WAITING, false, true);
    }
}

}
