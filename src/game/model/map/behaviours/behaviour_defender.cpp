/*
 * Gives the defenders' behaviours their shared geometry: where the target lies, how to step along
 * a yaw and how to turn gradually. Yaw and bearing use the same convention, so a defender whose
 * angle equals the bearing walks toward the target.
 */
#include "game/model/map/behaviours/behaviour_defender.hpp"

#include <cmath>
#include <numbers>

#include "game/model/map/elements/defender.hpp"

namespace game {

BehaviourDefender::BehaviourDefender(Defender& defender, Element* target)
    : Behaviour(defender), m_defender(defender), m_target(target) {}

BehaviourDefender::Bearing BehaviourDefender::bearingTo(const Element& target, double lead) const {
    Bearing b;
    b.dx = target.x - m_defender.x;
    b.dz = target.z + lead - m_defender.z;
    // A target at dx 100, dz -100 gives -pi/4; moveAlongYaw with that yaw raises x and lowers z.
    b.bearing = std::atan2(-b.dx, -b.dz);
    return b;
}

const Player* BehaviourDefender::targetPlayer() const {
    if (!m_target) return nullptr;
    switch (m_target->elementClass()) {
        case ElementClass::Element:
        case ElementClass::Coin:
        case ElementClass::Bonus:
        case ElementClass::Obstacle:
        case ElementClass::Goal: return nullptr;
        // Classes not listed above are cast to Player, so a new element class that is not a
        // character must join the list.
        default: return static_cast<const Player*>(m_target);
    }
}

void moveAlongYaw(Player& player, double elapsed) {
    double step = player.speed * elapsed;
    player.x -= step * std::sin(player.angle);
    player.z -= step * std::cos(player.angle);
}

void easeYaw(Element& element, double aim, double elapsed) {
    // At elapsed 0.1 about 31% of the gap closes. The difference is not wrapped at a full turn, so
    // callers pick the aim on the near side.
    element.angle += (aim - element.angle) * elapsed * std::numbers::pi;
}

}
