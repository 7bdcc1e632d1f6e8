/*
 * Turns a level record into an opponent by choosing its look, hitbox and behaviour from the type.
 * The target is not kept here: its getter and setter pass through to the behaviour, so both have
 * an effect only after setup has made one.
 */
#include "game/model/map/elements/defender.hpp"

#include "game/model/map/behaviours/behaviour_defender.hpp"
#include "game/model/map/behaviours/behaviour_defender_block.hpp"
#include "game/model/map/behaviours/behaviour_defender_goal.hpp"
#include "game/model/map/behaviours/behaviour_defender_injured.hpp"
#include "game/model/map/behaviours/behaviour_defender_tackle.hpp"
#include "game/model/map/behaviours/behaviour_defender_wall.hpp"
#include "game/model/map/runtime_random.hpp"

namespace game {

void Defender::setup(const lib::Json& args) { setup(args, nullptr); }

void Defender::setup(const lib::Json& args, Element* target) {
    Player::setup(args);
    double givenSkin = jsonNumber(args, "skin");
    // Replaces what Player::setup read: a missing, zero or negative skin becomes 100, 101 or 102.
    skin = givenSkin > 0 ? static_cast<std::uint32_t>(givenSkin)
                         : 100 + static_cast<std::uint32_t>(RuntimeRandom::randomInt(0, 2));
    apparels = {"-player_body", "ennemy_body"};
    m_type = jsonString(args, "type");
    // Apparels and hitbox are set before the behaviour is made, since it may add to the one or
    // drop the other; in the reverse order its changes would be overwritten.
    hitbox = m_type == "injured" ? LARGE_HITBOX : HITBOX;

    if (m_type == "injured") {
        m_behaviour = std::make_unique<BehaviourDefenderInjured>(*this, target);
    } else if (m_type == "wall") {
        m_behaviour = std::make_unique<BehaviourDefenderWall>(*this, target);
    } else if (m_type == "block") {
        m_behaviour = std::make_unique<BehaviourDefenderBlock>(*this, target);
    } else if (m_type == "tackle") {
        m_behaviour = std::make_unique<BehaviourDefenderTackle>(*this, target);
    } else if (m_type == "goal") {
        m_behaviour = std::make_unique<BehaviourDefenderGoal>(*this, target);
    } else {
        // A missing or unknown type ends here with the base behaviour, so there is one after every
        // setup.
        m_behaviour = std::make_unique<BehaviourDefender>(*this, target);
    }
}

// The unchecked cast relies on setup storing only defender behaviours; before the first setup the
// result is null.
BehaviourDefender* Defender::defenderBehaviour() const { return static_cast<BehaviourDefender*>(m_behaviour.get()); }

Element* Defender::target() const {
    auto* b = defenderBehaviour();
    return b ? b->target() : nullptr;
}

void Defender::setTarget(Element* target) {
    if (auto* b = defenderBehaviour()) b->setTarget(target);
}

}
