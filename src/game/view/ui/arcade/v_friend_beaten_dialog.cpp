/*
 * Shows a beaten friend with both players' pictures and an animation that drops the winner in and
 * swings the loser's picture. init() builds the children, setup() fills in texts and friends, and
 * play() runs the timeline. killAnimations() comes before each new setup, play or cleanup, so an
 * old animation never moves pictures that have been set anew. showEnd() holds the final pose, used
 * both when the timeline completes and when there is no tween manager.
 */
#include "game/view/ui/arcade/v_friend_beaten_dialog.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/minigames/view/theme/shell_texts.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/tween/timeline.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {
namespace {

constexpr float kWinnerDx = -180, kWinnerDy = -100;  // the winner's centre from the icon's
constexpr float kLoserDx = 160, kLoserDy = -20;      // the loser's top-left corner from the icon's centre
constexpr float kMessageW = 500, kMessageH = 100;
constexpr float kShareW = 500;
constexpr std::string_view kShareType = "friendBeaten";

// Sets the easing only; the other tween options keep their defaults.
platform::TweenOptions eased(platform::Ease ease) {
    platform::TweenOptions o;
    o.ease = ease;
    return o;
}

}

// Only the timeline, which the dialog holds: the tween manager may already be gone.
VFriendBeatenDialog::~VFriendBeatenDialog() {
    // The timeline's completion callback captures this dialog and its tweens point at the
    // pictures, so it must not run on after them.
    if (m_timeline) m_timeline->kill();
}

void VFriendBeatenDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    addIcon(look::image(ui_assets::kPlayerBeat, ui_assets::kAtlasDialogs));
    auto message = theme.createText(&theme.dialogTextSettings);
    message->setWidth(kMessageW);
    message->setHeight(kMessageH);
    addMessage(std::move(message));
    m_winnerPicture = addChild(theme.createFacebookPicture());
    // The pivot in the middle makes the winner scale around its centre, and makes setPosition() in
    // resize() place that centre. The loser keeps its corner pivot, so it turns as if pinned
    // there.
    m_winnerPicture->setPivotX(static_cast<float>(lib::halfDown(m_winnerPicture->width())));
    m_winnerPicture->setPivotY(static_cast<float>(lib::halfDown(m_winnerPicture->height())));
    m_loserPicture = addChild(theme.createFacebookPicture());  // pivot at its top-left corner
    auto share =
        theme.createDialogButtonMainBig(std::string(ui_texts::kShare), look::picture(ui_assets::kIconFacebook));
    share->setW(kShareW);
    share->click = [this] {
        // The callback is read when clicked and may be empty, as it is after cleanup().
        if (m_setup.shareFn) m_setup.shareFn();
    };
    m_share = addButton(std::move(share));
}

void VFriendBeatenDialog::setup(Setup data) {
    killAnimations();
    m_setup = std::move(data);
    title()->setText(look::text(lib::shell_texts::shareDialogTitle(kShareType)));
    // The loser's name is the friend's own record: shown as plain text and cut short.
    const std::string loser = m_setup.loser ? lib::shownName(m_setup.loser->name) : std::string();
    message()->setText(look::text(lib::shell_texts::shareDialogText(kShareType), lib::Json{{"loser", loser}}));
    m_winnerPicture->setFriend(m_setup.winner);
    m_loserPicture->setFriend(m_setup.loser);
    signalHide.add([this] { killAnimations(); });
    // New texts and pictures are laid out at once if the dialog already has a size; before the
    // first resize() there is nothing to lay out against.
    if (w() > 0) resize(w(), h());
}

void VFriendBeatenDialog::cleanup() {
    killAnimations();
    m_setup = Setup();
    lib::VMiniGameDialog::cleanup();
}

// The timeline is killed before it is released, because play() also hands it to the caller, who
// may keep it alive. The tweens of the pictures are then ended separately, if there is a manager
// to ask.
void VFriendBeatenDialog::killAnimations() {
    if (m_timeline) m_timeline->kill();
    m_timeline.reset();
    if (!tweens) return;
    if (m_winnerPicture) tweens->killTweensOf(*m_winnerPicture);
    if (m_loserPicture) tweens->killTweensOf(*m_loserPicture);
}

// What the animation ends on.
void VFriendBeatenDialog::showEnd() {
    m_winnerPicture->setScale(1);
    m_winnerPicture->setAlpha(1);
    m_loserPicture->setRotation(static_cast<float>(kTurnRadians));
}

std::shared_ptr<platform::Timeline> VFriendBeatenDialog::play() {
    killAnimations();
    // The tweens give only their end values, so the start is set here: three times the size,
    // invisible and not turned. With alpha at 0 the winner stays unseen during the delay.
    m_winnerPicture->setScale(3);
    m_winnerPicture->setAlpha(0);
    m_loserPicture->setRotation(0);
    if (!tweens) {
        // Without a tween manager the dialog goes straight to the final pose, and the caller must
        // expect a null timeline.
        showEnd();
        return nullptr;
    }
    platform::TimelineOptions options;
    options.delaySeconds = kDelaySeconds;
    m_timeline = tweens->timeline(std::move(options));
    using platform::Ease;
    using platform::Tween;
    // The winner shrinks from 3 to 1 while fading in, starting at 0 on the timeline. The loser's
    // turn begins only after that and a pause, and both easings run past their target before
    // settling.
    m_timeline->add(Tween::to(m_winnerPicture, kGrowSeconds, {{"scale", 1}, {"alpha", 1}}, eased(Ease::BackOut)), 0);
    m_timeline->add(Tween::to(m_loserPicture, kTurnSeconds, {{"rotation", kTurnRadians}}, eased(Ease::ElasticOut)),
                    kGrowSeconds + kPauseSeconds);
    // The timeline's end as well: its last child may stop a rounding short of its own end.
    m_timeline->onComplete = [this] { showEnd(); };
    return m_timeline;
}

void VFriendBeatenDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    // A resize can come before init(), when there are no pictures yet. The loser's is created
    // last, so testing it covers the winner's too.
    if (!m_loserPicture || !icon()) return;
    const float cx = icon()->x(), cy = icon()->y();
    // Placed after the base class has laid out the icon. With the icon at (300, 400) the winner's
    // centre is at (120, 300) and the loser's corner at (460, 380).
    m_winnerPicture->setPosition(cx + kWinnerDx, cy + kWinnerDy);
    m_loserPicture->setPosition(cx + kLoserDx, cy + kLoserDy);
}

}
