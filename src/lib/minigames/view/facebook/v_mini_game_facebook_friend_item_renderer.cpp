/*
 * Arranges a picture, a name and a check in a tile and refills them from the list's data.
 * Horizontal places are fixed as parts are added, so the picture has to come before the name and
 * check; vertical places follow in setH.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_friend_item_renderer.hpp"

#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

VMiniGameFacebookPicture* VMiniGameFacebookFriendItemRenderer::addPicture(
    std::unique_ptr<VMiniGameFacebookPicture> picture) {
    m_picture = addChild(std::move(picture));
    m_picture->setX(innerL());
    return m_picture;
}

Text* VMiniGameFacebookFriendItemRenderer::addUsername(std::unique_ptr<Text> text) {
    m_username = addChild(std::move(text));
    // A picture at x 10, 50 wide, with gap 8 puts the name at 68.
    m_username->setX(m_picture ? m_picture->x() + m_picture->width() + static_cast<float>(gap) : innerL());
    return m_username;
}

Button* VMiniGameFacebookFriendItemRenderer::addCheck(std::unique_ptr<Button> button) {
    m_check = addChild(std::move(button));
    // The check is a mere indicator, so touches are left to the tile.
    m_check->setTouchable(false);
    const float left = m_picture ? m_picture->x() : innerL();
    m_check->setX(left - static_cast<float>(gap / 4));
    return m_check;
}

void VMiniGameFacebookFriendItemRenderer::setData(const Value& item) {
    auto who = item.as<FacebookFriend>();
    // An item of another type, or a tile without a list, keeps its previous content.
    if (!who || !m_list) return;
    m_friend = who;
    if (m_picture) m_picture->setFriend(who);
    if (m_username) m_username->setText(shownName(who->name));
    if (m_check) m_check->setSelected(m_list->isSelected(item));
}

void VMiniGameFacebookFriendItemRenderer::setW(float value) {
    Button::setW(value);
    // Width 200, gap 8 and a name at x 68 leave 124; a tile too narrow gives 0.
    if (m_username) m_username->setWidth(std::max(0.0f, value - static_cast<float>(gap) - m_username->x()));
}

void VMiniGameFacebookFriendItemRenderer::setH(float value) {
    Button::setH(value);
    if (m_picture) {
        m_picture->setY(static_cast<float>(halfDown(value - m_picture->height())));
        if (m_username) {
            m_username->setY(m_picture->y());
            m_username->setHeight(m_picture->height());
        }
    }
    if (m_check) {
        // The check hangs a quarter gap below the picture, matching its shift to the left.
        const float bottom = m_picture ? m_picture->y() + m_picture->height() + static_cast<float>(gap / 4)
                                       : value - static_cast<float>(gap / 2);
        m_check->setY(bottom - m_check->h());
    }
}

}
