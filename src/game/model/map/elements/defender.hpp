#pragma once
#include <string>

#include "game/model/map/elements/player.hpp"

namespace game {

class BehaviourDefender;

// An opposing player placed by the level: blocking, tackling, injured, wall or goalkeeper by
// its type; without a known type it stands still (the run's warm-up samples). Wears one of the
// three defender shirts at random unless the level gives one.
class Defender final : public Player {
public:
    static constexpr ElementClass kClass = ElementClass::Defender;
    static constexpr Hitbox HITBOX = {-20, -10, 41, 21};
    static constexpr Hitbox LARGE_HITBOX = {-40, -10, 81, 21};

    ElementClass elementClass() const override { return kClass; }

    // The player fields, the skin, the apparels, the hitbox by `type`, then a new behaviour for
    // `type` aimed at `target` (the behaviour may add apparels, turn it or drop the hitbox).
    void setup(const lib::Json& args) override;
    // As setup, with the target given directly: the level streamer passes the runner.
    void setup(const lib::Json& args, Element* target);

    Element* target() const;
    void setTarget(Element* target);
    const std::string& type() const { return m_type; }

private:
    BehaviourDefender* defenderBehaviour() const;
    std::string m_type;
};

}
