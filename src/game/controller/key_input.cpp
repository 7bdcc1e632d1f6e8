/*
 * Turns arrow key codes into run commands and hands them to the input controller while the source
 * is started; other keys give none.
 */
#include "game/controller/key_input.hpp"

#include "game/controller/c_input.hpp"

namespace game {

std::optional<RunnerCommand> KeyInput::inputForKey(int keyCode) {
    switch (keyCode) {
        case KEY_LEFT: return CInput::LEFT;
        case KEY_UP: return CInput::UP;
        case KEY_RIGHT: return CInput::RIGHT;
        case KEY_DOWN: return CInput::DOWN;
        default: return std::nullopt;
    }
}

std::optional<RunnerCommand> KeyInput::keyDown(int keyCode, bool autoRepeat) {
    // m_input is null until start, so this test must come before the call below.
    if (!started() || autoRepeat) return std::nullopt;
    auto input = inputForKey(keyCode);
    if (input) m_input->triggerInput(*input);
    return input;
}

}
