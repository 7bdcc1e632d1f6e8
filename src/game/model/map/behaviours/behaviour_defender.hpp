#pragma once
#include "game/model/map/behaviours/behaviour.hpp"

namespace game {

class Defender;
class Player;

// Base of the defenders' behaviours; on its own (a defender without a known type) it stands
// still. Holds the defender and its target, the runner given by the level streamer (not owned).
// The helpers give the bearing to the target and the eased turning every defender shares.
class BehaviourDefender : public Behaviour {
public:
    BehaviourDefender(Defender& defender, Element* target = nullptr);

    Element* target() const { return m_target; }
    void setTarget(Element* target) { m_target = target; }

protected:
    struct Bearing {
        double dx;
        double dz;       // negative while the target has not reached the defender
        double bearing;  // 0 when the target comes straight at the defender
    };
    // Toward the target, with `lead` added to the target's z.
    Bearing bearingTo(const Element& target, double lead) const;
    // The target when it is a character, for its state and speed; else null.
    const Player* targetPlayer() const;

    Defender& m_defender;
    Element* m_target;
};

// A player advances by speed * elapsed along its yaw: x falls by sin(yaw), z by cos(yaw).
void moveAlongYaw(Player& player, double elapsed);
// Eased turning: yaw += (aim - yaw) * elapsed * pi.
void easeYaw(Element& element, double aim, double elapsed);

}
