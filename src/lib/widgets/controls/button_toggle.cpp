/*
 * Keeps the icon, the label text and the signals in step with the selected flag, which a tap flips
 * through setSelected.
 */
#include "lib/widgets/controls/button_toggle.hpp"

#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

ButtonToggle::ButtonToggle(std::shared_ptr<const platform::Texture> uncheckedTexture,
                           std::shared_ptr<const platform::Texture> checkedTexture,
                           std::shared_ptr<platform::FontRegistry> fonts)
    : Button(std::move(fonts)),
      textureUnchecked(std::move(uncheckedTexture)),
      textureChecked(std::move(checkedTexture)) {
    addIconImage(textureUnchecked);
}

void ButtonToggle::setSelected(bool value) {
    // An unchanged value dispatches nothing.
    if (value == selected()) return;
    // The base stores the flag first, so listeners of signalChanged already read the new value.
    Button::setSelected(value);
    if (Image* image = iconImage()) image->setTexture(value ? textureChecked : textureUnchecked);
    // The label changes only when both texts are given; with one missing it keeps its text.
    if (label() && textSelected && textUnSelected) label()->setText(value ? *textSelected : *textUnSelected);
    signalChanged.dispatch();
}

void ButtonToggle::onClick() {
    setSelected(!selected());
    signalToggled.dispatch();
    Button::onClick();
}

}
