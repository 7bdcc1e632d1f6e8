/*
 * Shows which friends have helped with an episode and lets the player ask more. init creates the
 * three slots and the ask button and points their clicks at invite(), which calls whatever
 * inviteFn the latest setup brought. setup copies the episode's three friends into the slots, and
 * resize places the row as one block, since the slots keep their positions inside their own
 * container.
 */
#include "game/view/ui/worldcup/v_world_cup_gate_friends_dialog.hpp"

#include <algorithm>

#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui/worldcup/v_friend.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {
constexpr float kSlotGap = 10;
constexpr float kPartGap = 20;
}

void VWorldCupGateFriendsDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    m_text = addChild(theme.createTextGrey());
    m_friendList = addChild(std::make_unique<lib::Container>());
    for (std::size_t i = 0; i < m_friends.size(); ++i) {
        m_friends[i] = m_friendList->addChild(std::make_unique<VFriend>());
        // Positions are relative to the row's container: 0, 170 and 340.
        m_friends[i]->setX(static_cast<float>(i) * (VFriend::kSide + kSlotGap));
        m_friends[i]->click = [this] { invite(); };
    }
    m_ask = addChild(
        theme.createDialogButtonMainBig(std::string(ui_texts::kAskFriends), look::picture(ui_assets::kIconFacebook)));
    m_ask->setW(440);
    m_ask->click = [this] { invite(); };
}

void VWorldCupGateFriendsDialog::invite() {
    // After cleanup the callback is empty and a tap does nothing.
    if (m_setup.inviteFn) m_setup.inviteFn();
}

void VWorldCupGateFriendsDialog::setup(Setup data) {
    m_setup = std::move(data);
    title()->setText(look::text(ui_texts::kUnlockFriendsTitle));
    m_text->setText(look::text(ui_texts::kUnlockFriendsText));
    // A plain pointer is enough, as m_setup holds the shared episode. Each slot is set even when
    // it has no friend, which clears a friend left from an earlier showing.
    const WorldCupEpisode* e = m_setup.episode.get();
    m_friends[0]->setUser(e ? e->friend1 : std::nullopt);
    m_friends[1]->setUser(e ? e->friend2 : std::nullopt);
    m_friends[2]->setUser(e ? e->friend3 : std::nullopt);
}

void VWorldCupGateFriendsDialog::cleanup() {
    m_setup = Setup();
    lib::VMiniGameDialog::cleanup();
}

// From the bottom up: the button on the inner area's bottom, the slots above it, and the
// message in what is left under the title, so that everything stays inside the frame.
void VWorldCupGateFriendsDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    if (!m_text) return;
    const float centre = static_cast<float>(lib::halfDown(width));
    m_ask->setPosition(centre - static_cast<float>(lib::halfDown(m_ask->w())), innerB() - m_ask->h());
    // Three slots of 160 and two gaps of 10 make 500, so in a dialog 640 wide the row starts at
    // 70.
    const float rowW = 3 * VFriend::kSide + 2 * kSlotGap;
    const float slotsY = m_ask->y() - kPartGap - VFriend::kSide;
    m_friendList->setPosition(centre - static_cast<float>(lib::halfDown(rowW)), slotsY);
    const float top = innerT();
    m_text->setWidth(innerW());
    // The message gets the height that remains above the slots, less a gap of 20; in a low dialog
    // that could fall below zero, hence the clamp.
    m_text->setHeight(std::max(0.0f, slotsY - kPartGap - top));
    m_text->setPosition(innerL(), top);
}

}
