/*
 * Gathers toggles and further items in one list and links the two toggles to callbacks. addList
 * has to run first, because the other add methods hand their item straight to that list.
 */
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"

#include "lib/widgets/containers/finite_list.hpp"
#include "lib/widgets/controls/button_toggle.hpp"

namespace lib {

FiniteList* VMiniGameOptionsDialog::addList(std::unique_ptr<FiniteList> list) {
    m_list = addChild(std::move(list));
    return m_list;
}

// The raw pointer is taken before ownership moves to the list. The handler reads soundFxFn on each
// toggle, so the callback may be set or replaced later.
ButtonToggle* VMiniGameOptionsDialog::addSoundFx(std::unique_ptr<ButtonToggle> toggle) {
    m_soundFx = toggle.get();
    m_soundFx->signalToggled.add([this] {
        if (soundFxFn) soundFxFn(m_soundFx->selected());
    });
    m_list->addItem(std::move(toggle));
    return m_soundFx;
}

ButtonToggle* VMiniGameOptionsDialog::addSoundBg(std::unique_ptr<ButtonToggle> toggle) {
    m_soundBg = toggle.get();
    m_soundBg->signalToggled.add([this] {
        if (soundBgFn) soundBgFn(m_soundBg->selected());
    });
    m_list->addItem(std::move(toggle));
    return m_soundBg;
}

Container* VMiniGameOptionsDialog::addItem(std::unique_ptr<Container> item) { return m_list->addItem(std::move(item)); }

void VMiniGameOptionsDialog::setup(const Json& data) {
    VMiniGameDialog::setup(data);
    // Writing `selected` fires no toggled signal, so neither handler runs here.
    auto flag = [&data](const char* key) {
        // Non-object data, a missing key and a non-boolean value all count as off: with only
        // soundFxEnabled true, effects show on and music off, and the number 1 would show off.
        if (!data.is_object()) return false;
        auto it = data.find(key);
        return it != data.end() && it->is_boolean() && it->get<bool>();
    };
    if (m_soundFx) m_soundFx->setSelected(flag("soundFxEnabled"));
    if (m_soundBg) m_soundBg->setSelected(flag("soundBgEnabled"));
}

void VMiniGameOptionsDialog::resize(float width, float height) {
    VMiniGameDialog::resize(width, height);
    if (!m_list) return;
    m_list->setPosition(innerL(), innerT());
    m_list->resize(innerW(), innerH());
}

}
