/*
 * Builds a back button in the theme's tab style and hands its ownership to the caller.
 */
#include "game/view/ui/ui_buttons.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "lib/widgets/controls/button.hpp"

namespace game {

std::unique_ptr<lib::Button> makeBackButton() {
    Theme& theme = look::theme();
    auto button = std::make_unique<lib::Button>(theme.context().fonts);
    // The background is cloned because the theme keeps its own for other buttons.
    if (theme.tabButtonSettings.background) button->addBackground(theme.tabButtonSettings.background->clone());
    button->addIconImage(look::picture(ui_assets::kIconBack));
    button->setW(100);
    button->setH(100);
    return button;
}

}  // namespace game
