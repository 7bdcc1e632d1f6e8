#pragma once
#include "game/model/map/behaviours/behaviour_defender.hpp"

namespace game {

// Type "goal": the goalkeeper. Cannot be hit; faces the runner, idles while it is far, stands
// on guard as it comes, and dives once the runner's shot is under way.
class BehaviourDefenderGoal final : public BehaviourDefender {
public:
    static constexpr const char* ANIMATION_IDLE = "idle_loop";
    static constexpr const char* ANIMATION_WAITING = "goal_defense";
    static constexpr const char* ANIMATION_DIVING = "goal_fail";
    static constexpr const char* NO_SHADOW = "-Shadow_Player";
    static constexpr const char* GLOVES[2] = {"Glove_Left", "Glove_Right"};
    static constexpr double kLead = 20;
    // Frame of the runner's shot at which the keeper dives.
    static constexpr unsigned kDiveFrame = 40;
    static constexpr double kIdleDistance = 700;

    BehaviourDefenderGoal(Defender& defender, Element* target = nullptr);
    void update(double elapsed) override;

private:
    bool m_diveStarted = false;
};

}
