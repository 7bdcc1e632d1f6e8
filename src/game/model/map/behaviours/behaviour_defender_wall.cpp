/*
 * Counts updates rather than time, both for the delayed start of the loop and for the chance of a
 * sneeze. A countdown of 0 or 1 starts the loop on the first update, 39 on the 39th.
 */
#include "game/model/map/behaviours/behaviour_defender_wall.hpp"

#include "game/model/map/elements/defender.hpp"
#include "game/model/map/runtime_random.hpp"

namespace game {

BehaviourDefenderWall::BehaviourDefenderWall(Defender& defender, Element* target)
    : BehaviourDefender(defender, target), m_countdown(static_cast<std::uint32_t>(RuntimeRandom::randomInt(0, 39))) {}

void BehaviourDefenderWall::update(double elapsed) {
    (void)elapsed;
    if (!m_started) {
        if (m_countdown > 0) --m_countdown;
        if (m_countdown == 0) {
            m_started = true;
            m_defender.setState(ANIMATION_WALL, false, true);
        }
    }
    // Drawn at each update: at 60 updates a second, a sneeze comes about every 83 seconds on
    // average.
    if (RuntimeRandom::randomInt(0, kSneezeOdds - 1) == 1) m_defender.setState(ANIMATION_SNEEZE, true, false);
}

}
