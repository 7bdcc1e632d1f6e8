#pragma once
#include "game/model/map/behaviours/behaviour_defender.hpp"

namespace game {

// Type "block": stands facing the runner while the runner is within 10 degrees of straight
// ahead, runs sideways to get back in line once it is more than 20 degrees off, and turns to
// run after the runner once passed.
class BehaviourDefenderBlock final : public BehaviourDefender {
public:
    static constexpr const char* ANIMATION_RUNNING = "run_loop";
    static constexpr const char* ANIMATION_BLOCKING = "goal_defense";
    static constexpr double kLead = 20;

    using BehaviourDefender::BehaviourDefender;
    void update(double elapsed) override;
};

}
