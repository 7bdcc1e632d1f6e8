#pragma once
#include <optional>

#include "game/controller/runner_input.hpp"
#include "game/model/runner_command.hpp"

namespace game {

// Touch swipes: one finger stroke gives one input, a change of direction within the stroke
// another at once, and going on in the same direction repeats only after a gap of more than
// 0.2 s between counting moves. The stage's touch events are handed to `touch`.
class SwipeInput final : public RunnerInput {
public:
    enum class Phase { Began, Moved, Ended, Other };
    // The smallest move, in 2D stage units, that counts as a swipe.
    static constexpr double MOUSE_SENSITIVITY = 5;
    static constexpr double kRepeatGapSeconds = 0.2;

    // One touch event: (dx, dy) is the step since the touch's previous position, `timeSeconds`
    // the event's time stamp. Answers the input sent, if any (also when stopped: nothing sent).
    std::optional<RunnerCommand> touch(Phase phase, double dx, double dy, double timeSeconds);

    // The direction of one step: horizontal when |dx| > |dy|, a tie counts as vertical; none for
    // a step of MOUSE_SENSITIVITY or less.
    static std::optional<RunnerCommand> direction(double dx, double dy);

private:
    std::optional<RunnerCommand> m_lastInput;
    std::optional<double> m_lastMouseMoveTime;
};

}
