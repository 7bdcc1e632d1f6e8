/*
 * Builds error and warning callbacks that may be called after the game object is gone: each
 * carries a weak reference to its life flag and does nothing once that has expired.
 */
#include <memory>

#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"

namespace lib {

std::function<void(const Value&)> MiniGame::getHandleError(const std::string& text) {
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, text](const Value& error) {
        if (!alive.expired()) handleError(error, text);
    };
}

std::function<void(const Value&)> MiniGame::getHandleWarning(const std::string& text) {
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, text](const Value& error) {
        if (!alive.expired()) handleWarning(error, text);
    };
}

void MiniGame::close(const std::string& text) {
    if (ui) ui->showSplash(text);
}

}
