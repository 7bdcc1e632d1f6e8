/*
 * Places the icon, count and multiplier once, at negative x from the right edge, then rewrites a
 * text only when its value differs from the last one written.
 */
#include "game/view/ui/game/v_gui_score.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {

VGUIScore::VGUIScore(std::string type) : m_type(std::move(type)) {
    Theme& theme = look::theme();
    m_icon = addChild(look::image(ui_assets::hudCounterIcon(m_type), ui_assets::kAtlasGame));
    const float iconW = m_icon->width();
    const float iconH = m_icon->height();
    m_icon->setX(-iconW);

    m_text = addChild(theme.createTextGameScore());
    m_text->setX(-iconW - kGap - kTextW);
    m_text->setY(static_cast<float>(lib::halfDown(iconH - m_text->height())));

    m_multiplier = addChild(theme.createTextGameScore());
    m_multiplier->setWidth(kMultiplierW);
    m_multiplier->setColor(kMultiplierColor);
    // With an icon 50 wide the icon starts at -50, the count at -370 and the multiplier at -490.
    m_multiplier->setX(-iconW - kGap - kTextW - kGap - kMultiplierW);
    m_multiplier->setY(static_cast<float>(lib::halfDown(iconH - m_multiplier->height())));
    setH(iconH);
}

void VGUIScore::setScore(double value) {
    // The stored value starts at -1, so a first score of 0 is still written.
    if (value == m_score) return;
    m_score = value;
    // The new text has to be in place before its bounds are read for the multiplier.
    m_text->setText(look::number(value));
    // The count is right-aligned: its drawn left edge says where the digits begin.
    m_multiplier->setX(m_text->x() + m_text->textBounds().x - kGap - m_multiplier->width());
}

void VGUIScore::setBonus(double value) {
    if (value == m_bonus) return;
    m_bonus = value;
    m_multiplier->setVisible(value != 0);
    if (value != 0) m_multiplier->setText("x" + lib::numberToString(value));
}

}
