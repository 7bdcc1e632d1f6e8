/*
 * Assembles a header counter from the theme's shared purchase settings and the icon that belongs
 * to its type; the text is left for the button's user to fill in.
 */
#include "game/view/ui/main/v_purchase_button.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/widgets/controls/i_button_background.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"

namespace game {

VPurchaseButton::VPurchaseButton(Theme& theme, std::string type)
    : lib::Button(theme.context().fonts), m_theme(theme), m_type(std::move(type)) {
    const lib::ButtonSettings& settings = theme.purchaseButtonSettings;
    // The settings serve several buttons, so each takes its own copy of the background.
    if (settings.background) addBackground(settings.background->clone());
    paddingL = 0;
    paddingR = kPaddingRight;
    gap = settings.gap;
    auto label = theme.createText(settings.textSettings ? &*settings.textSettings : nullptr);
    label->setHAlign(platform::HAlign::Right);
    addLabel(std::move(label));
    // Reads m_type because the type parameter has already been moved from.
    addIconImage(theme.picture(ui_assets::headerIcon(m_type)));
    setW(kWidth);
    setH(theme.picture(ui_assets::kButtonPurchaseUp)->height());
}

}
