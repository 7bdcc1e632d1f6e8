#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/map/behaviours/behaviour.hpp"
#include "game/model/runner_command.hpp"

namespace game {

class MainPlayer;

// The runner's controls: turns the moves up, down, left and right into jumps, slides
// and eased lane changes, and moves the runner every frame (forward motion, the fall's push,
// gravity, speed growth). Installs itself as the input controller's handler when made and
// removes itself when dropped (at the next set-up, or when the runner shoots).
//
// Frame order (update): jump clock, first animation, kept input replay, then (when time moves)
// forward step, height, lane change, facing, speed growth, gravity and landing.
class BehaviourMainPlayer final : public Behaviour {
public:
    static constexpr double TURN_SPEED = 0.3;
    static constexpr const char* ANIMATION_RUNNING = "run_loop";
    static constexpr const char* ANIMATION_TACKLE = "tacle";
    static constexpr const char* ANIMATION_TACKLE_END = "tacle_end";
    // A kept input is replayed on landing only when it came this recently (real clock).
    static constexpr double kPendingInputMs = 250;

    explicit BehaviourMainPlayer(MainPlayer& player);
    ~BehaviourMainPlayer() override;

    // The input handler.
    void handleInput(RunnerCommand type);
    void turn(std::int32_t direction);
    // Take-off; answers the jump animation played.
    std::string_view jump();
    void slide();
    void goOnMiddleLane() { turn(-m_lane); }
    void update(double elapsed) override;

    bool inputEnabled = true;

    std::int32_t lane() const { return m_lane; }
    double turnRemainingTime() const { return m_turnRemainingTime; }
    double turnTime() const { return m_turnTime; }
    bool hasPendingInput() const { return m_pendingInput.has_value(); }
    double lastJumpTime() const { return m_lastJumpTime; }
    bool highJump() const { return m_highJump; }

private:
    struct PendingInput {
        double timeMs;
        RunnerCommand type;
    };
    void keep(RunnerCommand type);
    double fallFactor() const;

    MainPlayer& m_player;
    std::int32_t m_lane;
    double m_originLane;
    double m_turnTime = 0;
    double m_turnRemainingTime = 0;
    std::optional<PendingInput> m_pendingInput;
    double m_lastJumpTime;
    std::uint32_t m_airJumpCount = 0;
    bool m_highJump = false;
};

}
