/*
 * Shows the player's lives as a number over the icon and a countdown on the label, both driven by
 * update. The lives signal, the end of the countdown and the peak of the pop all lead back to
 * update, which compares the shown _value with the member's lives and starts a pop when they
 * differ. The number on screen is _value, so it lags behind the member until the pop is at its
 * largest.
 */
#include "game/view/ui/main/v_purchase_balls_button.hpp"

#include "game/model/member.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {

namespace {
constexpr double kPopSeconds = 0.6;
constexpr double kPopScale = 1.4;
}

VPurchaseBallsButton::VPurchaseBallsButton(Theme& theme) : VPurchaseButton(theme, "balls") {
    auto balls = theme.createText(&theme.textSettingsBalls);
    balls->setTouchable(false);
    balls->setPivotX(static_cast<float>(lib::halfDown(balls->width())));
    balls->setPivotY(static_cast<float>(lib::halfDown(balls->height())));
    balls->setText("0");
    m_balls = addChild(std::move(balls));
    // The base constructor's call to setW can't reach this class's override, so the first
    // placement is made here.
    placeBalls();
    m_timer = std::make_unique<lib::Timer>(*label(), theme.t(std::string(ui_texts::kBallsFull)));
    // When the countdown ends, update lets the member recover lives and sets the time for the next
    // one.
    m_timer->signalComplete.add([this] { update(); });
}

VPurchaseBallsButton::~VPurchaseBallsButton() {
    // The pop's completion handler holds this, so it must not outlive the button.
    killTweens();
    if (m_member) m_member->signalLivesChanged.remove(m_livesConnection);
}

// With a null member the button follows nobody, and update leaves the number and label as they
// are.
void VPurchaseBallsButton::setup(Member* member) {
    if (m_member && m_member != member) m_member->signalLivesChanged.remove(m_livesConnection);
    m_member = member;
    lib::Container::setup(lib::Json::object());
    update();
    if (m_member) {
        m_member->signalLivesChanged.remove(m_livesConnection);
        m_livesConnection = m_member->signalLivesChanged.add([this] { update(); });
    }
}

void VPurchaseBallsButton::killTweens() {
    if (_anim) _anim->kill();
    if (m_shrink) m_shrink->kill();
    _anim.reset();
    m_shrink.reset();
}

void VPurchaseBallsButton::cleanup() {
    VPurchaseButton::cleanup();
    if (m_member) m_member->signalLivesChanged.remove(m_livesConnection);
    m_livesConnection = 0;
    m_member = nullptr;
    killTweens();
    // A pop killed halfway leaves the number enlarged, so its scale is put back. _value stays, and
    // the next set-up pops only if the lives differ from it.
    if (m_balls) {
        m_balls->setScaleX(1);
        m_balls->setScaleY(1);
    }
}

void VPurchaseBallsButton::dispose() {
    // The tweens act on the number, a child, so they stop before the base disposes of the button.
    killTweens();
    if (m_timer) m_timer->dispose();
    VPurchaseButton::dispose();
}

void VPurchaseBallsButton::setW(float value) {
    VPurchaseButton::setW(value);
    placeBalls();
}

// Centred over the icon, at half the button's height.
void VPurchaseBallsButton::placeBalls() {
    if (!m_balls || !icon()) return;
    m_balls->setX(icon()->x() + static_cast<float>(lib::halfDown(icon()->width())));
    m_balls->setY(static_cast<float>(lib::halfDown(h())));
}

void VPurchaseBallsButton::update() {
    if (!m_member) return;
    // A recovery fires the lives signal, which runs this first.
    m_member->recoverLives();
    // With _value 3 and 5 lives, the text stays 3 while it grows, then turns 5 at the peak. If the
    // lives drop to 4 meanwhile, the running _anim blocks a second pop and the peak takes 4
    // directly. _value starts at 0, so a first set-up with lives left pops too.
    if (_value != m_member->lives && !_anim) {
        platform::TweenManager& tweens = *m_theme.context().tweens;
        platform::TweenOptions grow;
        grow.ease = platform::Ease::BackIn;
        grow.onComplete = [this, &tweens] {
            _anim.reset();
            _value = m_member ? m_member->lives : _value;
            update();
            platform::TweenOptions shrink;
            shrink.ease = platform::Ease::BackInOut;
            m_shrink = tweens.to(m_balls, kPopSeconds, {{"scaleX", 1.0}, {"scaleY", 1.0}}, shrink);
        };
        // A shrink still running would write the same two scales as the new growth.
        if (m_shrink) m_shrink->kill();
        m_shrink.reset();
        _anim = tweens.to(m_balls, kPopSeconds, {{"scaleX", kPopScale}, {"scaleY", kPopScale}}, grow);
    }
    m_balls->setText(lib::numberToString(_value));
    // Uses the member's lives rather than _value, so the countdown doesn't wait for the pop.
    m_timer->setTime(m_member->lives < Member::MAX_LIVES() ? m_member->timeToNextLife() : 0);
}

}
