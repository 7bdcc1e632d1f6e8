#pragma once
#include "game/model/map/behaviours/behaviour_defender.hpp"

namespace game {

// Type "injured": lies across the pitch without a shadow and never moves.
class BehaviourDefenderInjured final : public BehaviourDefender {
public:
    static constexpr const char* ANIMATION_INJURED = "wounded";
    static constexpr const char* NO_SHADOW = "-Shadow_Player";

    BehaviourDefenderInjured(Defender& defender, Element* target = nullptr);
    void update(double elapsed) override;
};

}
