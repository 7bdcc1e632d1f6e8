/*
 * Lays out four arrow keys and presses one of them on request. setCurrent picks the key and toggle
 * then acts on that one.
 */
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"

#include <numbers>

#include "game/view/ui/tutorial/v_tutorial_key.hpp"

namespace game {

VTutorialKeys::VTutorialKeys(Theme& theme) {
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    for (int i = 0; i < 4; ++i) {
        // The arrow points up unturned, so key i is turned i + 1 quarters clockwise: 90, 180, 270
        // and 360 degrees.
        m_keys[static_cast<std::size_t>(i)] =
            addChild(std::make_unique<VTutorialKey>(theme, static_cast<float>(i) * kQuarter + kQuarter));
    }
    const float kw = m_keys[0]->w(), kh = m_keys[0]->h();
    for (int i = 0; i < 3; ++i)
        m_keys[static_cast<std::size_t>(i)]->setPosition(static_cast<float>(2 - i) * (kw + kGap), kh + kGap);
    m_keys[3]->setPosition(kw + kGap, 0);
    setTouchable(false);
    setW(3 * kw + 2 * kGap);
    setH(2 * kh + kGap);
}

void VTutorialKeys::setCurrent(int index) {
    for (VTutorialKey* key : m_keys) {
        key->setSelected(false);
        key->setState(lib::Button::STATE_UP);
    }
    // An index outside 0 to 3 falls back to 0, so toggle can index the array without a check.
    m_index = index < 0 || index > 3 ? 0 : index;
}

void VTutorialKeys::toggle(bool on) { m_keys[static_cast<std::size_t>(m_index)]->setSelected(on); }

}
