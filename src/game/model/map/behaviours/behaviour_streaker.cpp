/*
 * Starts the invader's clip when it has no state and moves it along a fixed yaw only while that
 * clip is its state.
 */
#include "game/model/map/behaviours/behaviour_streaker.hpp"

#include <cmath>

#include "game/model/map/behaviours/behaviour_defender.hpp"
#include "game/model/map/elements/player.hpp"

namespace game {

BehaviourStreaker::BehaviourStreaker(Player& streaker) : Behaviour(streaker), m_streaker(streaker) {
    // The slant is x / 500: at x = 100, 200 / 1000 gives 0.2 sideways per unit of depth, which
    // uses up the 100 after 500.
    m_streaker.angle = std::atan2(2 * m_streaker.x, 1000);
}

void BehaviourStreaker::update(double elapsed) {
    const std::string& state = m_streaker.state();
    if (state == ANIMATION) {
        moveAlongYaw(m_streaker, elapsed);
    } else if (state.empty()) {
        m_streaker.setState(ANIMATION, false, true);
    }
}

}
