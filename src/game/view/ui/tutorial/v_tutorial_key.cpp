/*
 * Builds a key button from an up and a down picture and shifts its arrow whenever the button's
 * state changes. The constructor takes the size from the up picture and calls onStateChanged
 * itself to give the arrow its first position.
 */
#include "game/view/ui/tutorial/v_tutorial_key.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/display/image.hpp"
#include "platform/display/texture.hpp"

namespace game {

namespace ui = ui_assets;

VTutorialKey::VTutorialKey(Theme& theme, float angle) : lib::Button(theme.context().fonts) {
    auto up = theme.picture(ui::kKeyboardKeyUp, ui::kAtlasGame);
    auto down = theme.picture(ui::kKeyboardKeyDown, ui::kAtlasGame);
    // The size is read now because the next statement moves the up picture away.
    const float w = up->width(), h = up->height();
    addBackground(std::make_unique<lib::ButtonBackgroundImage>(std::move(up), down, nullptr, down));
    // A plain child rather than the button's icon, so the button's layout never moves it.
    auto arrow = std::make_unique<lib::Image>(theme.picture(ui::kKeyboardArrow, ui::kAtlasGame));
    arrow->centerPivot();
    arrow->setRotation(angle);
    arrow->setTouchable(false);
    m_arrow = addChild(std::move(arrow));
    setW(w);
    setH(h);
    onStateChanged();
}

void VTutorialKey::onStateChanged() {
    lib::Button::onStateChanged();
    // A state change that comes before the arrow exists has nothing to shift.
    if (!m_arrow) return;
    const bool pressed = state() == STATE_DOWN || state() == STATE_SELECTED;
    m_arrow->setPosition(pressed ? kPressedX : kArrowX, pressed ? kPressedY : kArrowY);
}

}
