/*
 * Turns the defender a quarter turn to one side or the other when made, with even odds, and starts
 * its one looping animation at the first update. The target is stored but plays no part.
 */
#include "game/model/map/behaviours/behaviour_defender_injured.hpp"

#include <numbers>

#include "game/model/map/elements/defender.hpp"
#include "game/model/map/runtime_random.hpp"

namespace game {

BehaviourDefenderInjured::BehaviourDefenderInjured(Defender& defender, Element* target)
    : BehaviourDefender(defender, target) {
    m_defender.apparels.emplace_back(NO_SHADOW);
    m_defender.angle = std::numbers::pi * (RuntimeRandom::random() < 0.5 ? -0.5 : 0.5);
}

void BehaviourDefenderInjured::update(double elapsed) {
    (void)elapsed;
    if (m_defender.state().empty()) m_defender.setState(ANIMATION_INJURED, false, true);
}

}
