/*
 * Runs a defender from guard to chase to slide, driven by its animation state, the distance to the
 * target and whether the runner is dead. Each update first settles the state, then moves and turns
 * the defender.
 */
#include "game/model/map/behaviours/behaviour_defender_tackle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/main_player.hpp"

namespace game {

void BehaviourDefenderTackle::update(double elapsed) {
    if (!m_target) return;
    constexpr double pi = std::numbers::pi;
    const Player* runner = targetPlayer();
    // The lead grows with the runner's speed, so the tackler aims ahead of it.
    double lead = runner ? std::trunc(runner->speed) / 5 : 0;
    // A runner speed of 612.7 gives a lead of 122.4, so the chase starts when the runner is about
    // 722 units short of the defender.
    Bearing b = bearingTo(*m_target, lead);
    // Doubling the bearing closes the sideways gap sooner: 30 degrees off aims at 60, and beyond
    // 45 the aim stays at 90, so it never points back up the pitch.
    double aim = std::clamp(2 * b.bearing, -pi / 2, pi / 2);
    // isDead exists on MainPlayer, so the class is checked before the cast.
    bool dead =
        m_target->elementClass() == ElementClass::MainPlayer && static_cast<const MainPlayer*>(m_target)->isDead;

    const std::string& state = m_defender.state();
    if (state.empty()) {
        m_defender.setState(ANIMATION_WAITING, false, true);
    } else if (state == ANIMATION_WAITING) {
        if (std::abs(b.dz) < START_RUNNING_DISTANCE && !dead) {
            m_stop = false;
            m_defender.setState(ANIMATION_RUNNING, false, true);
        }
    } else if (state == ANIMATION_RUNNING) {
        if (dead) {
            // The two animations are requested once per fall, not on each frame the defender is
            // still running; the next chase clears the flag.
            if (!m_stop) {
                m_stop = true;
                m_defender.setState(ANIMATION_RUNNING, true, true);
                m_defender.setState(ANIMATION_WAITING, true, true);
            }
        } else if (m_defender.distance(*m_target) < 100 && std::abs(b.dx) < 80) {
            m_defender.setState(ANIMATION_TACKLE, false, false);
        }
    }

    const std::string& now = m_defender.state();
    bool tackling = now == ANIMATION_TACKLE;
    if (now == ANIMATION_RUNNING || tackling) moveAlongYaw(m_defender, elapsed);
    // A tackle keeps its direction.
    if (!tackling) easeYaw(m_defender, aim, elapsed);
}

}
