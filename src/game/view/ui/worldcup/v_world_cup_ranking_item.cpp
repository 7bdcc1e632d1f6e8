#include "game/view/ui/worldcup/v_world_cup_ranking_item.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {

VWorldCupRankingItem::VWorldCupRankingItem() : lib::Button(look::theme().context().fonts) {
    Theme& theme = look::theme();
    if (theme.listItemButtonSettings.background) addBackground(theme.listItemButtonSettings.background->clone());
    m_picture = addChild(theme.createFacebookPicture());
    m_username = addChild(theme.createTextArcadeName());
    m_score = addChild(theme.createTextArcadeName());
    m_score->setHAlign(platform::HAlign::Right);
}

void VWorldCupRankingItem::setData(const lib::Value& value) {
    auto entry = value.as<lib::FacebookRankingItem>();
    if (entry && entry->friendRecord) {
        m_picture->setFriend(entry->friendRecord);
        m_username->setText(std::to_string(entry->position) + ". " + lib::shownName(entry->friendRecord->name));
        m_score->setText(look::text(ui_texts::kLevel) + " " + look::number(entry->score + 1));
        m_score->setVisible(true);
    } else {
        m_picture->setFriend(nullptr);
        m_username->setText(look::text(ui_texts::kInvite));
        m_score->setText("");
        m_score->setVisible(false);
    }
    place();
}

void VWorldCupRankingItem::setW(float value) {
    lib::Button::setW(value);
    place();
}

void VWorldCupRankingItem::setH(float value) {
    lib::Button::setH(value);
    place();
}

void VWorldCupRankingItem::place() {
    const float width = w(), height = h();
    if (width <= 0 || height <= 0) return;
    m_picture->setPosition(18, static_cast<float>(lib::halfDown(height - m_picture->height())));
    const float left = 18 + m_picture->width() + 12;
    const float half = std::max(0.0f, static_cast<float>(lib::halfDown(width - left - 18)));
    m_username->setWidth(half);
    m_username->setPosition(left, static_cast<float>(lib::halfDown(height - m_username->height())));
    m_score->setWidth(half);
    m_score->setPosition(left + half, m_username->y());
}

}  // namespace game
