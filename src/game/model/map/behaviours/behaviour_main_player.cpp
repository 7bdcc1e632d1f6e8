/*
 * Turns move commands into animation, vertical speed and a target lane, which update then plays
 * out frame by frame. Commands reach handleInput through run_links or as a replay of a kept input.
 * Being on the ground means y is exactly 0, and being in a turn means the remaining turn time is
 * not 0; landing and the end of a turn restore those exact zeros.
 */
#include "game/model/map/behaviours/behaviour_main_player.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "game/c.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/runtime_random.hpp"
#include "game/model/model_signals.hpp"
#include "game/model/run_links.hpp"
#include "platform/runtime/event_loop.hpp"

namespace game {

namespace {

constexpr double kPi = std::numbers::pi;

double easeInOutSine(double t) { return 0.5 - std::cos(kPi * t) / 2; }

// Slow at first, then faster: 1 - sqrt(1 - t^2).
double easeIn(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }

double nowMs() { return platform::EventLoop::current().nowMs(); }

}

// The player's x must be set before this runs, as the lane is derived from it. The last jump time
// starts as NaN, which stays NaN when time is added and fails the "< 1" test, so the first jump is
// never a somersault.
BehaviourMainPlayer::BehaviourMainPlayer(MainPlayer& player)
    : Behaviour(player),
      m_player(player),
      m_lane(static_cast<std::int32_t>(std::trunc(player.x / C::LANE_WIDTH))),
      m_originLane(m_lane),
      m_lastJumpTime(std::numeric_limits<double>::quiet_NaN()) {
    run_links::listenToMoves(this, [this](RunnerCommand command) { handleInput(command); });
}

BehaviourMainPlayer::~BehaviourMainPlayer() {
    // The input controller outlives runners: never leave it calling a dropped behaviour.
    run_links::stopListeningToMoves(this);
}

// There is one slot, so a newer input replaces an older one.
void BehaviourMainPlayer::keep(RunnerCommand type) { m_pendingInput = PendingInput{nowMs(), type}; }

void BehaviourMainPlayer::handleInput(RunnerCommand type) {
    if (!inputEnabled) return;
    // While the tutorial waits for one move, the others are dropped, not kept.
    if (m_player.tutoWantedInput && type != *m_player.tutoWantedInput) return;
    const bool up = type == RunnerCommand::Up, down = type == RunnerCommand::Down;
    const bool left = type == RunnerCommand::Left, right = type == RunnerCommand::Right;
    if (!up && !down && !left && !right) return;

    const std::string& state = m_player.state();
    const bool onGround = m_player.y == 0;
    const bool running = onGround && state == ANIMATION_RUNNING;
    const bool mayJump =
        running || (!onGround && m_player.hasPowerup(Powerup::WINGS) && m_airJumpCount < Powerup::WINGS_MAX_FLAP);
    // Flaps are counted by jump() while y is above 0; a command received while running starts the
    // count again.
    if (running) m_airJumpCount = 0;

    if (up) {
        if (mayJump) {
            jump();
        } else if (onGround && state == ANIMATION_TACKLE) {
            // Rises at once while finishing the slide.
            std::string anim(jump());
            m_player.setState(ANIMATION_TACKLE_END, false, false);
            m_player.setState(anim, true, false);
        } else {
            keep(type);
        }
    } else if (down) {
        if (running) {
            slide();
        } else if (state != ANIMATION_TACKLE) {
            m_player.verticalSpeed = -0.7 * C::JUMP_POWER;  // a dive into the slide
            slide();
        } else {
            keep(type);
        }
    } else if (left) {
        // The lane limits are checked here because turn() itself does not check them.
        if (m_lane > C::FIRST_LANE) turn(-1);
    } else if (m_lane < C::LAST_LANE) {
        turn(1);
    }
    // Sent for a kept input and for a turn blocked at the edge too, and again when a kept input is
    // replayed.
    m_player.signalInput.dispatch(type);
}

// m_lane is the lane being headed for and changes at once, while x follows in update. The origin
// may be a fraction of a lane, since a turn the other way starts from wherever the runner is.
void BehaviourMainPlayer::turn(std::int32_t direction) {
    if (direction == 0) return;
    const double position = m_player.x / C::LANE_WIDTH;
    const double span = m_lane - m_originLane;
    if (m_turnRemainingTime != 0 && span != 0 && (span > 0) == (direction > 0)) {
        // Lengthen the turn from the same origin, so the eased curve to the new target passes
        // through where the runner is now.
        m_turnTime += TURN_SPEED;
        const double v = 1 - (position - m_originLane) / (m_lane + direction - m_originLane);
        // Inverts the easing to find the time left. Halfway from lane -1 to 0, a second move right
        // gives v = 1 - 0.5 / 2 = 0.75 and acos(-0.5) / pi = 2/3, so 0.4 of the new 0.6 remains.
        // The clamp keeps rounding from pushing acos out of its domain.
        m_turnRemainingTime = m_turnTime * (std::acos(std::clamp(1 - 2 * v, -1.0, 1.0)) / kPi);
    } else {
        m_originLane = position;
        m_turnTime = m_turnRemainingTime = TURN_SPEED;
    }
    m_lane += direction;
}

std::string_view BehaviourMainPlayer::jump() {
    std::string_view anim;
    // A somersault leaves the clock running, so the time counts from the last plain jump: with
    // jumps at 0, 0.8 and 1.2, only the second is a somersault.
    if (m_lastJumpTime < 1) {
        anim = "jump_salto";
    } else {
        static constexpr std::string_view kJumps[3] = {"jump_1", "jump_2", "jump_3"};
        anim = kJumps[RuntimeRandom::randomInt(0, 2)];
        m_lastJumpTime = 0;
    }
    m_player.setState(anim, false, false);
    // Remembered until landing, so losing the boots in mid-air does not change the gravity of this
    // jump. The factor scales both take-off speed and gravity, which multiplies the height by it
    // and leaves the air time unchanged.
    m_highJump = m_player.hasPowerup(Powerup::BOOTS);
    m_player.verticalSpeed = C::JUMP_POWER * (m_highJump ? Powerup::BOOTS_JUMP_FACTOR : 1);
    if (m_player.y > 0) ++m_airJumpCount;
    G::signals->signalJumped.dispatch();
    return anim;
}

void BehaviourMainPlayer::slide() {
    m_player.setState(ANIMATION_TACKLE, false, false);
    G::signals->signalSlid.dispatch();
}

// Share of the normal forward step to apply during a fall; 1 outside one, negative when moving
// backward.
double BehaviourMainPlayer::fallFactor() const {
    // Fall states are "fail_" + kind digit + "_" + phase.
    const std::string& state = m_player.state();
    if (state.size() < 8 || !state.starts_with("fail_") || state[6] != '_') return 1;
    const char kind = state[5];
    const std::string_view phase = std::string_view(state).substr(7);
    const double p = m_player.animator().currentAnimationProgress();
    if (phase == "begin") {
        // From -1/3 at the start to 0 at the end; at p 0.6, easeIn is 0.2 and the factor about
        // -0.27.
        if (kind == '2') return (easeIn(p) - 1) / 3;  // thrown back, slower and slower
        return 1 - easeIn(std::min(1.0, 2 * p));      // skids to a stop
    }
    if (phase == "loop") return 0;
    if (phase == "end") return easeIn(p);
    return 1;
}

void BehaviourMainPlayer::update(double elapsed) {
    m_lastJumpTime += elapsed;
    if (m_player.state().empty()) m_player.setState(ANIMATION_RUNNING);

    if (m_pendingInput && m_player.y == 0 && m_player.state() == ANIMATION_RUNNING) {
        PendingInput pending = std::move(*m_pendingInput);
        // Emptied before the age check, so an input is tried once and a stale one is dropped.
        m_pendingInput.reset();
        if (nowMs() - pending.timeMs < kPendingInputMs) handleInput(pending.type);
    }
    // A frame without elapsed time still gets its first animation and the replay above, but no
    // movement.
    if (elapsed == 0) return;

    // The boots scale the step, not the stored speed, so the pace drops back as soon as they are
    // gone.
    const double step =
        m_player.speed * elapsed * (m_player.hasPowerup(Powerup::BOOTS) ? Powerup::BOOTS_SPEED_FACTOR : 1);
    m_player.z += step * fallFactor();
    m_player.y += m_player.verticalSpeed * elapsed;

    if (m_turnRemainingTime != 0) {
        m_turnRemainingTime -= elapsed;
        const double t = 1 - m_turnRemainingTime / m_turnTime;
        const double position = m_originLane + (m_lane - m_originLane) * easeInOutSine(t);
        const double newX = position * C::LANE_WIDTH;
        m_player.angle = std::atan2(-(newX - m_player.x), -step);  // leans into the turn
        m_player.x = newX;
    }
    // Overshoot ends here with x exactly on the lane. This also runs on frames without a turn, so
    // an x or angle set from outside is overwritten.
    if (m_turnRemainingTime <= 0) {
        m_turnRemainingTime = 0;
        m_player.angle = kPi;
        m_player.x = static_cast<double>(m_lane) * C::LANE_WIDTH;
    }

    // Closes a share of the gap to maxSpeed: from 600 toward 1000 with acceleration 0.5 and
    // elapsed 0.02, it adds 4.
    if (!m_player.isDead) m_player.speed += (m_player.maxSpeed - m_player.speed) * elapsed * m_player.acceleration;

    if (m_player.verticalSpeed != 0 || m_player.y != 0) {
        m_player.verticalSpeed -= C::GRAVITY * elapsed * (m_highJump ? Powerup::BOOTS_JUMP_FACTOR : 1);
        if (m_player.y < 0) {
            // Height must be reset to exactly 0, since jumping, sliding and the replay of a kept
            // input all test for it.
            m_player.y = 0;
            m_player.verticalSpeed = 0;
            m_highJump = false;
        }
    }
}

}
