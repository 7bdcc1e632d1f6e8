/*
 * Switches a defender between standing on guard and running, by how far the target is off its
 * line, then moves and turns it accordingly. The state is settled first because both the aim and
 * the step depend on it.
 */
#include "game/model/map/behaviours/behaviour_defender_block.hpp"

#include <cmath>
#include <numbers>

#include "game/model/map/elements/defender.hpp"

namespace game {

void BehaviourDefenderBlock::update(double elapsed) {
    if (!m_target) return;
    constexpr double pi = std::numbers::pi;
    Bearing b = bearingTo(*m_target, kLead);
    const std::string& state = m_defender.state();
    if (state.empty()) {
        // Between 10 and 20 degrees the current state holds, so a target near one limit does not
        // make the defender flicker between animations.
        m_defender.setState(ANIMATION_BLOCKING, false, true);
    } else if (state == ANIMATION_BLOCKING && std::abs(b.bearing) > pi / 9) {
        m_defender.setState(ANIMATION_RUNNING, false, true);
    } else if (state == ANIMATION_RUNNING && std::abs(b.bearing) < pi / 18) {
        m_defender.setState(ANIMATION_BLOCKING, false, true);
    }

    double aim = b.bearing;
    if (m_defender.state() == ANIMATION_RUNNING) {
        if (b.dz < 0) {
            aim = b.bearing > 0 ? pi / 2 : -pi / 2;
        } else {
            // Half a turn can be pi or -pi; the sign of the current angle gives the shorter way.
            // From 1.5, pi is 1.64 away and -pi 4.64.
            aim = m_defender.angle > 0 ? pi : -pi;
        }
        moveAlongYaw(m_defender, elapsed);
    }
    easeYaw(m_defender, aim, elapsed);
}

}
