/*
 * Builds the offer's widgets once in init() and refills them in setup(), so the same dialog serves
 * many offers. The timer writes the countdown into the bar's own label, and its update signal
 * moves the bar. Every tap goes through a handler that pauses the timer and then calls the
 * matching callback from m_setup, which may be empty. init() has to come before setup(), since
 * setup() uses the two continue buttons without a check.
 */
#include "game/view/ui/game/v_game_over_dialog.hpp"

#include <algorithm>

#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/time_utils.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/progress_bar.hpp"
#include "lib/widgets/display/scale9_image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"

namespace game {
namespace {

constexpr int kBarPadding = 20;
constexpr float kBarShorter = 8;  // than the premium button
constexpr float kBarDown = 4;     // below the inner top
constexpr float kColumnGap = 20;  // between the bar and the premium button
constexpr float kButtonGap = 10;  // between the two continue buttons

// A button can come without a label, hence the check.
void leftAligned(lib::Button& button) {
    if (button.label()) button.label()->setHAlign(platform::HAlign::Left);
}

}

VGameOverDialog::VGameOverDialog() = default;

// The account is not owned and can outlive the dialog, while its listener captures this, so the
// listener has to go first. The timer writes to a label inside the bar and is ended while that
// child still exists.
VGameOverDialog::~VGameOverDialog() {
    disconnect();
    if (m_timer) m_timer->dispose();
}

void VGameOverDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    title()->setText(look::text(ui_texts::kGameOverTitle));

    m_premium = addChild(std::make_unique<VPurchaseButton>(theme, "bucks"));
    m_premium->click = [this] { onPremium(); };

    auto bar = std::make_unique<lib::ProgressBar>();
    bar->padding = kBarPadding;
    bar->addBackground(std::make_unique<lib::Scale9Image>(theme.progressBackgroundTextures));
    bar->addBar(std::make_unique<lib::Scale9Image>(theme.progressBarTextures));
    auto label = theme.createTextChromeBig();
    label->setHAlign(platform::HAlign::Left);
    bar->addLabel(std::move(label));
    // Needs m_premium to exist. With a premium button 60 high the bar is 52 high, and kBarDown
    // puts it 4 lower, which leaves 4 units free above and below.
    bar->setH(m_premium->h() - kBarShorter);
    m_progress = addChild(std::move(bar));

    m_timer = std::make_unique<lib::Timer>(*m_progress->label(), std::string(kTimeOverText));
    m_timer->format = [this](double time) { return timerFormat(time); };
    m_timer->signalComplete.add([this] { timeOver(); });
    m_timer->signalUpdate.add([this] { timeUpdate(); });

    auto playOn = theme.createButtonMain(std::string(ui_texts::kContinue));
    leftAligned(*playOn);
    m_iconLabel = playOn->addTag(theme.createIconLabelChrome("bucks"));
    playOn->setTextTag(look::number(G::tuning->premium.continueRun));
    playOn->setH(kPlayOnH);
    m_playOn = addChild(std::move(playOn));
    m_playOn->click = [this] { onContinue(); };

    auto video = theme.createButtonMain(std::string(ui_texts::kContinue));
    leftAligned(*video);
    // The button starts disabled with the search text; setVideoState() replaces both once a result
    // is known.
    video->setTextLabel(look::text(ui_texts::kContinue) + kSearchingVideo);
    video->setH(kPlayOnVideoH);
    video->setEnabled(false);
    m_playOnVideo = addChild(std::move(video));
    m_playOnVideo->click = [this] { onContinueVideo(); };
}

void VGameOverDialog::setup(Setup data) {
    // A second offer without a cleanup between keeps one balance listener, not two.
    disconnect();
    m_setup = std::move(data);
    if (m_timer) {
        // A negative length counts as 0. The unpause is needed because a tap during the previous
        // offer leaves the timer paused.
        m_timer->setTime(std::max(0.0, m_setup.time), 0);
        m_timer->unpause();
        timeUpdate();  // the bar is full from the first frame
    }
    // timeOver() may have switched this button off in the previous offer.
    m_playOn->setEnabled(true);
    m_playOnVideo->setEnabled(false);
    if (m_setup.portalMember) {
        m_listened = m_setup.portalMember;
        m_infoConnection = m_listened->signalInfoChanged.add([this] { infoChanged(); });
    }
    // The signal reports later changes only, so the current balance is written by hand.
    infoChanged();
    if (w() > 0) resize(w(), h());
}

// Works from m_listened, not from m_setup, so it finds the right account whatever m_setup holds by
// then. A second call does nothing.
void VGameOverDialog::disconnect() {
    if (m_listened) m_listened->signalInfoChanged.remove(m_infoConnection);
    m_listened = nullptr;
    m_infoConnection = 0;
}

void VGameOverDialog::cleanup() {
    lib::VMiniGameDialog::cleanup();
    disconnect();
    // Releases the callbacks with whatever they captured, and forgets the account.
    m_setup = Setup();
}

void VGameOverDialog::infoChanged() {
    // The plain balance here ("1500"); the header shows it grouped.
    const std::uint32_t premium = m_setup.portalMember ? m_setup.portalMember->premium : 0;
    m_premium->setTextLabel(lib::numberToString(premium));
}

void VGameOverDialog::setVideoState(std::string label, bool enabled) {
    m_playOnVideo->setTextLabel(std::move(label));
    m_playOnVideo->setEnabled(enabled);
}

// The pause comes before the callback in all three handlers: a callback may call setup() for a new
// offer, and pausing afterwards would stop that fresh countdown.
void VGameOverDialog::onPremium() {
    if (m_timer) m_timer->pause();
    if (m_setup.premiumFn) m_setup.premiumFn();
}

void VGameOverDialog::onContinue() {
    if (m_timer) m_timer->pause();
    if (m_setup.continueFn) m_setup.continueFn();
}

void VGameOverDialog::onContinueVideo() {
    if (m_timer) m_timer->pause();
    if (m_setup.continueVideoFn) m_setup.continueVideoFn();
}

std::string VGameOverDialog::timerFormat(double time) const {
    return lib::TimeUtils::clock(time, true, true, false, false, false);
}

// The button goes off before the callback, so a callback that sets up another offer leaves it
// enabled. The video button is not touched here.
void VGameOverDialog::timeOver() {
    timeUpdate();
    m_playOn->setEnabled(false);
    if (m_setup.timeOverFn) m_setup.timeOverFn();
}

void VGameOverDialog::timeUpdate() {
    if (m_timer) m_progress->setProgress(-m_timer->progress());
}

void VGameOverDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    // The base class can be resized before init() has made the children.
    if (!m_playOn) return;
    // With an inner width of 500 the bar and the premium button get (500 - 20) / 2 = 240 each, one
    // at either edge. An odd width drops the half unit, which widens the gap instead.
    const float half = static_cast<float>(lib::halfDown(innerW() - kColumnGap));
    m_progress->setW(half);
    m_premium->setW(half);
    m_progress->setPosition(innerL(), innerT() + kBarDown);
    m_premium->setPosition(innerR() - m_premium->w(), innerT());
    m_playOn->setW(innerW());
    // Stacked upwards from the inner bottom: the video button starts 70 above it and the premium
    // one 70 + 10 + 120 = 200 above it.
    m_playOn->setPosition(innerL(), innerB() - m_playOn->h() - kButtonGap - m_playOnVideo->h());
    m_playOnVideo->setW(innerW());
    m_playOnVideo->setPosition(innerL(), innerB() - m_playOnVideo->h());
}

}
