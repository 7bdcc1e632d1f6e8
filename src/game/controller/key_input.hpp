#pragma once
#include <optional>

#include "game/controller/runner_input.hpp"
#include "game/model/runner_command.hpp"

namespace game {

// The arrow keys. A key held down repeats its press event; those repeats are ignored, so
// holding "right" changes one lane, not two or three.
class KeyInput final : public RunnerInput {
public:
    static constexpr int KEY_LEFT = 37;
    static constexpr int KEY_UP = 38;
    static constexpr int KEY_RIGHT = 39;
    static constexpr int KEY_DOWN = 40;

    // One key press from the stage; answers the input sent, if any.
    std::optional<RunnerCommand> keyDown(int keyCode, bool autoRepeat = false);

    static std::optional<RunnerCommand> inputForKey(int keyCode);
};

}
