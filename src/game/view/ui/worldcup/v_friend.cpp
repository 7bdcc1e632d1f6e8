/*
 * Builds one square friend slot and repaints it when its friend changes. The constructor places
 * the picture and the key once, against the fixed side, and finishes with an empty slot. After
 * that setUser touches just the picture's friend and the key's tint and opacity, never the layout.
 */
#include "game/view/ui/worldcup/v_friend.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/display/image.hpp"

namespace game {

VFriend::VFriend() : lib::Button(look::theme().context().fonts) {
    Theme& theme = look::theme();
    if (theme.tabButtonSettings.background) addBackground(theme.tabButtonSettings.background->clone());
    m_picture = addChild(theme.createFacebookPicture());
    // Scaled before the centring below, which works from the size read after this call.
    m_picture->setScale(2);
    m_picture->setPosition(static_cast<float>(lib::halfDown(kSide - m_picture->width())),
                           static_cast<float>(lib::halfDown(kSide - m_picture->height())));
    m_key = addChild(look::image(ui_assets::kFriendKey, ui_assets::kAtlasDialogs));
    m_key->setPosition(kSide - m_key->width() - 8, kSide - m_key->height() - 8);
    setW(kSide);
    setH(kSide);
    setUser(std::nullopt);
}

void VFriend::setUser(const std::optional<std::string>& id) {
    // An empty id counts as no friend, just like nullopt.
    m_filled = id.has_value() && !id->empty();
    if (m_filled) {
        auto who = std::make_shared<lib::FacebookFriend>();
        who->id = *id;
        m_picture->setFriend(who);
    } else {
        m_picture->setFriend(nullptr);
    }
    m_key->setColor(m_filled ? 0xFFFFFF : 0x000000);
    m_key->setAlpha(m_filled ? 1.0f : 0.7f);
}

}
