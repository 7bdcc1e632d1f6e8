#pragma once
#include "game/model/map/behaviours/behaviour_defender.hpp"

namespace game {

// Type "tackle": waits on guard, runs at the runner once it is within 600 units along the
// pitch, and slides into it when close. When the runner falls, it runs on for one more stride
// and goes back on guard.
class BehaviourDefenderTackle final : public BehaviourDefender {
public:
    static constexpr const char* ANIMATION_RUNNING = "run_loop";
    static constexpr const char* ANIMATION_WAITING = "goal_defense";
    static constexpr const char* ANIMATION_TACKLE = "tacle";
    static constexpr double START_RUNNING_DISTANCE = 600;

    using BehaviourDefender::BehaviourDefender;
    void update(double elapsed) override;

private:
    bool m_stop = false;
};

}
