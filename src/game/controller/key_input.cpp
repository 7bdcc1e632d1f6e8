#include "game/controller/key_input.hpp"

#include "game/controller/c_input.hpp"

namespace game {

std::optional<std::string> KeyInput::inputForKey(int keyCode) {
    switch (keyCode) {
        case KEY_LEFT:
            return std::string(CInput::LEFT);
        case KEY_UP:
            return std::string(CInput::UP);
        case KEY_RIGHT:
            return std::string(CInput::RIGHT);
        case KEY_DOWN:
            return std::string(CInput::DOWN);
        default:
            return std::nullopt;
    }
}

std::optional<std::string> KeyInput::keyDown(int keyCode, bool autoRepeat) {
    if (!started() || autoRepeat) return std::nullopt;
    auto input = inputForKey(keyCode);
    if (input) m_input->triggerInput(*input);
    return input;
}

}  // namespace game
