/*
 * Draws one clickable shop row with a level tag, a title and a price. setup stores the data, fills
 * the texts, sets whether the row can be clicked and hands over to setupPrice, which ends in
 * place. Size changes through setW and setH end there too, so the positions follow both the data
 * and the size.
 */
#include "game/view/ui/shop/v_shop_item_renderer.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/textures/scale3_textures.hpp"

namespace game {
namespace {

constexpr float kRowH = 120;
constexpr float kLevelTagW = 110;

// The up and down pictures are cut with the same cap sizes, so both need the same cap layout.
std::shared_ptr<const lib::Scale3Textures> shopSkin(std::string_view name) {
    return std::make_shared<lib::Scale3Textures>(look::picture(name, ui_assets::kAtlasShop),
                                                 static_cast<float>(ui_assets::kShopButtonCaps.left),
                                                 static_cast<float>(ui_assets::kShopButtonCaps.middle), false);
}

}

VShopItemRenderer::VShopItemRenderer(const std::string& type, Setup data) : lib::Button(look::theme().context().fonts) {
    Theme& theme = look::theme();
    addBackground(std::make_unique<lib::ButtonBackgroundScale3Image>(shopSkin(ui_assets::kShopButtonUp),
                                                                     shopSkin(ui_assets::kShopButtonDown)));
    addIconImage(look::picture(ui_assets::shopRowIcon(type), ui_assets::kAtlasShop));
    paddingL = 16;
    m_levelTag = addChild(theme.createTextGrey());
    m_levelTag->setWidth(kLevelTagW);
    m_levelTag->setHeight(80);
    m_title = addChild(theme.createTextGrey());
    m_title->setHAlign(platform::HAlign::Right);
    m_priceTag = addChild(theme.createIconLabelImage(look::picture("icon_tokens", ui_assets::kAtlasShop),
                                                     &theme.textSettingsGrey, 6, true));
    // Sizing waits until the children exist, because place returns early without the price tag.
    // setup comes last since it writes into all three of them.
    setH(kRowH);
    setup(std::move(data));
}

void VShopItemRenderer::setup(Setup data) {
    m_setup = std::move(data);
    // Level 0 still counts as a level and shows its number.
    m_levelTag->setText(m_setup.level >= 0 ? look::text(ui_texts::kLvl) + "\n" + std::to_string(m_setup.level)
                                           : look::text(ui_texts::kPurchase));
    m_title->setText(m_setup.title);
    setEnabled(!m_setup.maxLevel);
    setupPrice();
}

void VShopItemRenderer::setupPrice() {
    if (m_setup.maxLevel) {
        m_priceTag->setText(look::text(ui_texts::kPowerupMaxLevel));
        // Only the icon is hidden here. The other branch must show it again, because setup can
        // turn a row at the maximum level back into a priced one.
        if (m_priceTag->icon()) m_priceTag->icon()->setVisible(false);
    } else {
        if (auto* icon = m_priceTag->iconImage()) {
            icon->setTexture(look::picture(ui_assets::shopRowIcon(m_setup.priceType), ui_assets::kAtlasShop));
            icon->setVisible(true);
        }
        m_priceTag->setText(look::number(m_setup.price));
    }
    // The price tag is placed from its bottom edge, so its position is worked out again after its
    // text changes.
    place();
}

void VShopItemRenderer::setW(float value) {
    lib::Button::setW(value);
    place();
}

void VShopItemRenderer::setH(float value) {
    lib::Button::setH(value);
    place();
}

void VShopItemRenderer::place() {
    const float width = w(), height = h();
    // The setters run place after each single change, so it waits until both sizes are known.
    if (width <= 0 || height <= 0 || !m_priceTag) return;
    m_levelTag->setPosition(width - 16 - kLevelTagW, static_cast<float>(lib::halfDown(height - m_levelTag->height())));
    const float right = m_levelTag->x() - 10;
    const float left = 140;
    // At width 500 the level tag starts at 374, the texts end at 364 and get 224 from x 140. Below
    // width 276 nothing is left, and the clamp keeps the width from going negative.
    const float textW = std::max(0.0f, right - left);
    m_title->setWidth(textW);
    m_title->setPosition(left, 14);
    m_priceTag->setW(textW);
    m_priceTag->setPosition(left, height - 14 - m_priceTag->h());
}

}
