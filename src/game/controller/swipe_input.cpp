/*
 * Turns touch steps into run commands, remembering the last direction and the time of the last
 * counting move so that one stroke is not sent many times.
 */
#include "game/controller/swipe_input.hpp"

#include <cmath>

#include "game/controller/c_input.hpp"

namespace game {

std::optional<RunnerCommand> SwipeInput::direction(double dx, double dy) {
    const double ax = std::abs(dx), ay = std::abs(dy);
    // A step of (-8, 3) gives LEFT, (6, 6) gives DOWN and (4, -5) none, as 5 is not above the
    // limit.
    if (!(std::max(ax, ay) > MOUSE_SENSITIVITY)) return std::nullopt;
    if (ax > ay) return dx < 0 ? CInput::LEFT : CInput::RIGHT;
    return dy < 0 ? CInput::UP : CInput::DOWN;
}

std::optional<RunnerCommand> SwipeInput::touch(Phase phase, double dx, double dy, double timeSeconds) {
    if (!started()) return std::nullopt;
    if (phase == Phase::Began || phase == Phase::Ended) {
        m_lastInput.reset();  // a new stroke starts afresh
        return std::nullopt;
    }
    if (phase != Phase::Moved) return std::nullopt;
    auto dir = direction(dx, dy);
    if (!dir) return std::nullopt;
    std::optional<RunnerCommand> sent;
    if (dir != m_lastInput || !m_lastMouseMoveTime || timeSeconds - *m_lastMouseMoveTime > kRepeatGapSeconds) {
        m_lastInput = dir;
        sent = dir;
    }
    // Set for unsent moves too: moves to the left at 1.0, 1.15 and 1.3 s send once, since each gap
    // is 0.15 s.
    m_lastMouseMoveTime = timeSeconds;
    if (sent) m_input->triggerInput(*sent);
    return sent;
}

}
