/*
 * Shows a ranked friend with position, name and score, or an invitation when there is no friend to
 * show. setData fills the row and may be called again with other data, so both of its branches set
 * the picture and both texts. It ends in place, as setW and setH do, which shares the width
 * between the parts.
 */
#include "game/view/ui/v_friend_score_row.hpp"

#include <algorithm>

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {
constexpr float kMargin = 18;
constexpr float kGap = 12;
constexpr float kIconGap = 8;
}

VFriendScoreRow::VFriendScoreRow(const lib::ButtonSettings& skin, std::string_view scoreIcon)
    : lib::Button(look::theme().context().fonts) {
    Theme& theme = look::theme();
    // Cloned so that the settings keep their background for further rows.
    if (skin.background) addBackground(skin.background->clone());
    m_picture = addChild(theme.createFacebookPicture());
    m_username = addChild(theme.createTextArcadeName());
    m_score = addChild(theme.createTextArcadeName());
    m_score->setHAlign(platform::HAlign::Right);
    // Without an icon name m_scoreIcon stays null, and setData and place both test for that.
    if (!scoreIcon.empty()) m_scoreIcon = addChild(look::image(scoreIcon));
}

void VFriendScoreRow::setData(const lib::Value& value) {
    auto entry = value.as<lib::FacebookRankingItem>();
    // An entry without a friend record is treated like no entry at all and becomes an invitation.
    const bool filled = entry && entry->friendRecord;
    if (filled) {
        m_picture->setFriend(entry->friendRecord);
        // Names come from the social network: plain text, cut to a length the row can hold.
        m_username->setText(std::to_string(entry->position) + ". " + lib::shownName(entry->friendRecord->name));
        m_score->setText(scoreText(*entry));
    } else {
        // Clears the friend left from an earlier call, so that an old picture does not stay beside
        // the invitation.
        m_picture->setFriend(nullptr);
        m_username->setText(look::text(ui_texts::kInvite));
        m_score->setText("");
    }
    m_score->setVisible(filled);
    if (m_scoreIcon) m_scoreIcon->setVisible(filled);
    place();
}

void VFriendScoreRow::setW(float value) {
    lib::Button::setW(value);
    place();
}

void VFriendScoreRow::setH(float value) {
    lib::Button::setH(value);
    place();
}

// Picture at the left, the icon (if any) against the right edge, the score right-aligned up to
// it; the name takes the left half of what remains and the score the right half.
void VFriendScoreRow::place() {
    const float width = w(), height = h();
    // The setters run one at a time, so nothing is placed until both sizes are known.
    if (width <= 0 || height <= 0) return;
    m_picture->setPosition(kMargin, static_cast<float>(lib::halfDown(height - m_picture->height())));
    float right = width - kMargin;
    if (m_scoreIcon) {
        m_scoreIcon->setPosition(width - kMargin - m_scoreIcon->width(),
                                 static_cast<float>(lib::halfDown(height - m_scoreIcon->height())));
        // With a 40 wide icon in a row 600 wide, the icon starts at 542 and the score ends at 534.
        right = m_scoreIcon->x() - kIconGap;
    }
    const float left = kMargin + m_picture->width() + kGap;
    // Without an icon, a row 600 wide with an 80 wide picture has 110 to 582 left, so each text
    // gets 236: the name from 110 and the score from 346. The clamp keeps the width from going
    // negative in a very narrow row.
    const float half = std::max(0.0f, static_cast<float>(lib::halfDown(right - left)));
    m_username->setWidth(half);
    m_username->setPosition(left, static_cast<float>(lib::halfDown(height - m_username->height())));
    m_score->setWidth(half);
    // The score takes the name's y, so the two texts start at the same height.
    m_score->setPosition(right - half, m_username->y());
}

}
