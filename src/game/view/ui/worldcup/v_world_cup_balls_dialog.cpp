/*
 * Offers ways to get lives back and runs the countdown to the next one. init makes the children
 * once; setup picks the mode, fills in texts and pictures, starts a new clock and lays the dialog
 * out again if it already has a size. resize reads the buy button's visibility, so the mode has to
 * be chosen before the layout. The clock writes into m_timerText and is replaced at each setup, so
 * stopTimer runs first there and again on hide, cleanup and destruction.
 */
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"

#include <algorithm>

#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"

namespace game {
namespace {
constexpr std::uint32_t kCountdownColor = 0xFF1111;
constexpr float kButtonW = 440;
}

VWorldCupBallsDialog::~VWorldCupBallsDialog() { stopTimer(); }

void VWorldCupBallsDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    m_picture = addChild(look::image(ui_assets::kBalls, ui_assets::kAtlasDialogs));
    m_picture->centerPivot();
    m_text = addChild(theme.createTextGrey());
    m_text->setHeight(100);
    m_timerText = addChild(theme.createTextChromeBig());
    m_timerText->setColor(kCountdownColor);
    m_ask = addChild(
        theme.createDialogButtonMainBig(std::string(ui_texts::kAskFriends), look::picture(ui_assets::kIconFacebook)));
    m_buy = addChild(theme.createDialogButtonMainBig(std::string(ui_texts::kPurchase)));
    m_buy->addTag(theme.createIconLabelChrome("bucks"));
    for (lib::Button* b : {m_ask, m_buy}) b->setW(kButtonW);
    // The callback is looked up in m_setup at the click, so the handler set once here follows each
    // later setup and does nothing after cleanup.
    m_ask->click = [this] {
        if (m_setup.inviteFn) m_setup.inviteFn();
    };
    m_buy->click = [this] {
        if (m_setup.buyFn) m_setup.buyFn();
    };
}

void VWorldCupBallsDialog::setup(Setup data) {
    // The old clock has to let go of the text field before a new one is built on it.
    stopTimer();
    m_setup = std::move(data);
    // One cached dialog serves the lives dialog and the free-lives offer: each opening starts
    // without the overlay and chooses for itself; an earlier opening's choice never carries over.
    modal = false;
    m_buy->setTextTag(look::number(G::tuning->premium.lives));
    const Member* member = m_setup.member;
    // Without a member the dialog reads as if no lives were left: the title for zero lives, and
    // the full maximum missing.
    const std::uint32_t lives = member ? member->lives : 0;
    const std::uint32_t maxLives = Member::MAX_LIVES();
    title()->setText(look::text(lives == 0 ? ui_texts::kBallsTitle : ui_texts::kBallsTitleMore));
    if (m_setup.shareMode) {
        m_picture->setTexture(look::picture(ui_assets::kPlayerDefeat, ui_assets::kAtlasDialogs));
        if (m_ask->label())
            m_ask->setTextLabel(look::text(m_setup.freeBalls == 1 ? ui_texts::kBallsFreeOne : ui_texts::kBallsFree,
                                           lib::Json{{"balls", m_setup.freeBalls}}));
        m_buy->setVisible(false);
    } else {
        m_picture->setTexture(look::picture(ui_assets::kBalls, ui_assets::kAtlasDialogs));
        m_ask->setTextLabel(look::text(ui_texts::kAskFriends));
        // The values are unsigned, so the comparison guards against wrapping: with a maximum of 5,
        // 3 lives leave 2 missing, while 7 lives give 0 and a disabled button.
        const std::uint32_t missing = maxLives > lives ? maxLives - lives : 0;
        m_buy->setVisible(true);
        m_buy->setEnabled(missing > 0);
        m_buy->setTextLabel(look::text(missing == 1 ? ui_texts::kBallsPurchaseOne : ui_texts::kBallsPurchase,
                                       lib::Json{{"balls", missing}}));
        if (m_buy->tag()) m_buy->tag()->setVisible(true);
    }
    // The new texture may differ in size from the last one, so the size is refreshed first and the
    // pivot centred on it after; resize places the picture by its middle.
    m_picture->readjustSize();
    m_picture->centerPivot();
    const std::string next = look::text(ui_texts::kBallsNext) + ":";
    m_text->setText(lives == 0 ? look::text(ui_texts::kBallsNone) + "\n" + next : next);
    // A clock counts from its field's next arrival on the stage: the field leaves and comes
    // back around the new clock, so a dialog already on the stack counts at once.
    const std::size_t at = childIndex(m_timerText).value_or(numChildren());
    // The index is noted before the removal so that the field returns to the same place among the
    // children. `field` owns it in between, which keeps m_timerText valid for the new timer.
    auto field = removeChild(m_timerText);
    m_timer = std::make_unique<lib::Timer>(*m_timerText);
    addChildAt(std::move(field), at);
    // With no member or with full lives there is nothing to wait for, and the clock is given 0.
    m_timer->setTime(member && lives < maxLives ? member->timeToNextLife() : 0, 0);
    signalHide.add([this] { stopTimer(); });
    if (w() > 0) resize(w(), h());
}

void VWorldCupBallsDialog::stopTimer() {
    // Having no timer is normal here, so repeated calls, such as a hide followed by cleanup, do no
    // harm.
    if (!m_timer) return;
    m_timer->dispose();
    m_timer.reset();
}

void VWorldCupBallsDialog::cleanup() {
    stopTimer();
    m_setup = Setup();
    lib::VMiniGameDialog::cleanup();
}

void VWorldCupBallsDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    // The buttons do not exist until init has made them; a resize before that reaches just the
    // base class.
    if (!m_ask) return;
    const float centre = static_cast<float>(lib::halfDown(width));
    // Stacks upwards from the inner bottom. With the bottom at 800 and buttons 100 high, buy sits
    // at 700 and ask at 580; when buy is hidden, ask takes 700 itself. The countdown and the
    // message then follow above the ask button.
    float y = innerB() - m_ask->h();
    if (m_buy->visible()) {
        m_buy->setPosition(centre - static_cast<float>(lib::halfDown(kButtonW)), y);
        y -= 20 + m_ask->h();
    }
    m_ask->setPosition(centre - static_cast<float>(lib::halfDown(kButtonW)), y);
    m_timerText->setWidth(innerW());
    m_timerText->setPosition(innerL(), y - 30 - m_timerText->height());
    m_text->setWidth(innerW());
    m_text->setPosition(innerL(), m_timerText->y() - m_text->height());
    const float top = innerT();
    // Centres the picture between the inner top and the message: with the top at 200 and the
    // message at 500, its middle lands at 350.
    m_picture->setPosition(centre, top + static_cast<float>(lib::halfDown(m_text->y() - top)));
}

}
