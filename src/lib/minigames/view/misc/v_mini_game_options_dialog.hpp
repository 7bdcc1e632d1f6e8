#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace lib {

class ButtonToggle;
class FiniteList;

// The options dialog: a list filling the inner area with the sound-effects and music toggles
// first, then the buttons the UI controller adds. setup() shows the current settings without
// running either handler; a tap on a toggle hands its new position to soundFxFn / soundBgFn.
class VMiniGameOptionsDialog : public VMiniGameDialog {
public:
    FiniteList* addList(std::unique_ptr<FiniteList> list);
    ButtonToggle* addSoundFx(std::unique_ptr<ButtonToggle> toggle);
    ButtonToggle* addSoundBg(std::unique_ptr<ButtonToggle> toggle);
    // Adds a further item (a button) to the list.
    Container* addItem(std::unique_ptr<Container> item);

    void setup(const Json& data) override;
    void resize(float width, float height) override;

    FiniteList* list() const { return m_list; }
    ButtonToggle* soundFx() const { return m_soundFx; }
    ButtonToggle* soundBg() const { return m_soundBg; }
    std::function<void(bool)> soundFxFn, soundBgFn;

private:
    FiniteList* m_list = nullptr;  // child; owns the toggles
    ButtonToggle* m_soundFx = nullptr;
    ButtonToggle* m_soundBg = nullptr;
};

}
