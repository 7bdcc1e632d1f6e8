/*
 * Builds the square button and keeps its icon centred across whenever the icon is added or the
 * width changes.
 */
#include "game/view/ui/main/v_tab_button.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/widgets/controls/i_button_background.hpp"

namespace game {

VTabButton::VTabButton(Theme& theme) : lib::Button(theme.context().fonts) {
    if (theme.tabButtonSettings.background) addBackground(theme.tabButtonSettings.background->clone());
    setW(kSide);
    setH(kSide);
}

void VTabButton::addTabIcon(std::shared_ptr<const platform::Texture> texture) {
    addIconImage(std::move(texture));
    // The button's own placement comes first, then centreIcon replaces its x.
    placeIcon();
    centreIcon();
}

void VTabButton::setW(float value) {
    lib::Button::setW(value);
    centreIcon();
}

void VTabButton::centreIcon() {
    // The constructor sets the width before there is an icon, hence the check. An icon 60 wide in
    // a button of 100 goes to x 20.
    if (icon()) icon()->setX(static_cast<float>(lib::halfDown(w() - icon()->width())));
}

VBackButton::VBackButton(Theme& theme) : VTabButton(theme) { addTabIcon(theme.picture(ui_assets::kIconBack)); }

}
