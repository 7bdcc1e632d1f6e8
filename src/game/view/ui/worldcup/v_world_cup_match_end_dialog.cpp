/*
 * Shows the result of a level and, through play(), animates it. setup() decides by
 * levelScore.success which children are visible and how wide the buttons are, and then lays them
 * out again, since resize() depends on both. play() comes after that: it resets the animated parts
 * to their starting state and queues their tweens on one timeline, reading positions and sizes the
 * layout has left behind. The counters are driven by m_counter, a plain tween target whose value
 * showCounts() turns into text.
 */
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"

#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/tween/timeline.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {
namespace {

constexpr float kStarSpacing = 200;
constexpr float kMiddleLift = 40;
constexpr float kRewardGap = 20;
constexpr std::uint32_t kBonusColor = 0xFFEE2C;
constexpr std::uint32_t kBackdropTint = 0x444444;

// Bundles an ease and an optional completion callback; a caller needing more, such as onUpdate,
// adds it to the returned options.
platform::TweenOptions eased(platform::Ease ease, std::function<void()> onComplete = nullptr) {
    platform::TweenOptions o;
    o.ease = ease;
    o.onComplete = std::move(onComplete);
    return o;
}

}

void VWorldCupMatchEndDialog::init() {
    VWorldCupMatchRankingDialog::init();
    Theme& theme = look::theme();
    addImage(look::picture(ui_assets::kPlayerSuccess, ui_assets::kAtlasDialogs));
    m_goal = addChild(look::image(ui_assets::kGoal, ui_assets::kAtlasDialogs));
    m_goal->centerPivot();
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        // Indices 0 to 2 are the dim backdrops and 3 to 5 the gold stars. i % 3 gives both the
        // same picture and slot, so stars 1 and 4 both use the second picture.
        m_stars[i] = addChild(look::image(ui_assets::starBig(static_cast<int>(i % 3) + 1), ui_assets::kAtlasDialogs));
        m_stars[i]->centerPivot();
        if (i < 3) {
            m_stars[i]->setColor(kBackdropTint);
            m_stars[i]->setAlpha(0.5f);
        }
    }
    m_failure = addChild(theme.createTextGrey());
    m_failure->setHeight(80);
    // Tokens and score share a container so that they can be hidden, shown and centred as one row.
    m_rewards = addChild(std::make_unique<lib::Container>());
    m_tokens = m_rewards->addChild(theme.createIconLabelChrome("tokens"));
    m_score = m_rewards->addChild(theme.createIconLabelChrome("score"));
    m_tokensBonus = addChild(theme.createIconLabelChrome("tokens"));
    if (m_tokensBonus->label()) m_tokensBonus->label()->setColor(kBonusColor);
    m_replay = addChild(theme.createDialogButtonMainBig(std::string(ui_texts::kPlayAgain)));
    m_next = addChild(theme.createDialogButtonMainBig(std::string(ui_texts::kContinue)));
    m_replay->click = [this] {
        if (m_setup.replayFn) m_setup.replayFn();
    };
    m_next->click = [this] {
        if (m_setup.continueFn) m_setup.continueFn();
    };
}

void VWorldCupMatchEndDialog::setup(Setup data) {
    m_setup = std::move(data);
    setupBase(m_setup.inviteFn);
    const LevelScore& s = m_setup.levelScore;
    // The displayed number is the zero-based id plus one; 0 is passed to the text when there is no
    // level.
    const std::uint32_t levelNumber = m_setup.level ? m_setup.level->id + 1 : 0;
    const bool win = s.success;
    title()->setText(look::text(win ? ui_texts::kSuccess : ui_texts::kFailure, lib::Json{{"level", levelNumber}}));
    addImage(look::picture(win ? ui_assets::kPlayerSuccess : ui_assets::kPlayerDefeat, ui_assets::kAtlasDialogs));
    m_goal->setVisible(win);
    m_failure->setVisible(!win);
    m_failure->setText(win ? std::string() : look::text(ui_texts::kLost));
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        const bool gold = i >= 3;
        // A win shows every backdrop but only the earned gold stars. With 2 stars, indices 3 and 4
        // give 1 and 2 and are shown, while index 5 gives 3 and stays hidden.
        m_stars[i]->setVisible(win && (!gold || i - 3 + 1 <= s.stars));
    }
    m_rewards->setVisible(win);
    m_tokensBonus->setVisible(win);
    // The counters begin at zero and keep that text until play() runs them up.
    showCounts(0);
    m_tokensBonus->setText(look::text(ui_texts::kLevelBonus) + ": " + look::number(s.endBonusTokens));
    // A replayed level that was won offers both buttons at 260 each; a first win offers only
    // continuing and a defeat only replaying, at 500. resize() recognises these cases by the
    // buttons' visibility.
    if (win && m_setup.replaying) {
        m_replay->setVisible(true);
        m_replay->setW(260);
        m_next->setVisible(true);
        m_next->setW(260);
    } else if (win) {
        m_replay->setVisible(false);
        m_next->setVisible(true);
        m_next->setW(500);
    } else {
        m_next->setVisible(false);
        m_replay->setVisible(true);
        m_replay->setW(500);
    }
    // Button visibility, button widths and label texts have just changed, so positions from an
    // earlier layout no longer fit. Before the dialog has a width there is nothing to lay out.
    if (w() > 0) resize(w(), h());
}

void VWorldCupMatchEndDialog::showCounts(double f) {
    const LevelScore& s = m_setup.levelScore;
    // Rounding down keeps the counters whole and never ahead of the result: a score of 25 reads 12
    // at half way and exactly 25 at f = 1.
    m_score->setText(look::number(std::floor(f * s.score)));
    m_tokens->setText(look::number(std::floor(f * s.tokens)));
    centerRewards();
}

void VWorldCupMatchEndDialog::centerRewards() {
    // The labels' widths follow their texts, so this must run after each change of text. With
    // tokens 80 wide and score 120, the row is 80 + 20 + 120 = 220 and starts at x 210 in a dialog
    // 640 wide.
    m_score->setX(m_tokens->w() + kRewardGap);
    const float rowW = m_tokens->w() + kRewardGap + m_score->w();
    m_rewards->setX(static_cast<float>(lib::halfDown(w() - rowW)));
}

void VWorldCupMatchEndDialog::cleanup() {
    m_setup = Setup();
    VWorldCupMatchRankingDialog::cleanup();
}

void VWorldCupMatchEndDialog::killAnimations() {
    // Dropping the pointer alone is not relied on to stop anything: the timeline is killed first,
    // then the tweens of each animated part. Without a tween manager only the timeline part is
    // done.
    if (m_timeline) m_timeline->kill();
    m_timeline.reset();
    if (!tweens) return;
    tweens->killTweensOf(m_counter);
    for (platform::TweenTarget* part : std::initializer_list<platform::TweenTarget*>{image(), m_goal, m_tokensBonus}) {
        if (part) tweens->killTweensOf(*part);
    }
    for (lib::Image* star : m_stars) tweens->killTweensOf(*star);
}

std::shared_ptr<platform::Timeline> VWorldCupMatchEndDialog::play() {
    // A second call must not leave two animations writing to the same widgets.
    killAnimations();
    if (!tweens) return nullptr;
    const LevelScore& s = m_setup.levelScore;
    const bool win = s.success;
    if (image()) image()->setScale(0);
    m_tokensBonus->setScale(0);
    m_tokensBonus->setAlpha(1);
    // The pivot goes to the label's middle so that it grows and shrinks around its centre. It is
    // computed here because the size depends on the bonus text given in setup().
    m_tokensBonus->setPivotX(static_cast<float>(lib::halfDown(m_tokensBonus->w())));
    m_tokensBonus->setPivotY(static_cast<float>(lib::halfDown(m_tokensBonus->h())));
    m_tokensBonus->setPosition(static_cast<float>(lib::halfDown(w())), m_rewards->y() - 40);
    platform::TimelineOptions options;
    options.delaySeconds = 0.5;
    // Times passed to add() below count from the timeline's own start, so the half second of delay
    // is not included in them.
    m_timeline = tweens->timeline(std::move(options));
    using platform::Ease;
    using platform::Tween;
    if (image()) m_timeline->add(Tween::to(image(), 0.4, {{"scale", 1}}, eased(Ease::BackOut)), 0);
    // A defeat animates nothing but the picture; everything from here on belongs to a win.
    if (!win) return m_timeline;

    m_goal->setScale(3);
    m_goal->setAlpha(0);
    m_timeline->add(Tween::to(m_goal, 0.3, {{"scale", 1}, {"alpha", 1}}, eased(Ease::BackOut)), 0.4);
    // Start time of the next star. It advances only for visible ones, so two stars start at 0.7
    // and 1.0 and leave 1.3; three leave 1.6. The counters end at 0.7 + 1.0 = 1.7, which is
    // therefore the earliest time for the bonus.
    double at = 0.7;
    for (std::size_t j = 0; j < 3; ++j) {
        lib::Image* star = m_stars[3 + j];
        if (!star->visible()) continue;
        star->setScale(2);
        star->setAlpha(0);
        m_timeline->add(Tween::to(star, 0.3, {{"scale", 1}, {"alpha", 1}}, eased(Ease::BackOut)), at);
        at += 0.3;
    }
    m_counter.f = 0;
    platform::TweenOptions counting = eased(Ease::Linear);
    // Each tween step writes m_counter.f first, and this callback then turns it into the two
    // texts.
    counting.onUpdate = [this] { showCounts(m_counter.f); };
    m_timeline->add(Tween::to(&m_counter, 1.0, {{"f", 1}}, std::move(counting)), 0.7);
    // Step 5 waits for both the stars and the counters.
    const double bonusAt = std::max(at, 1.7);
    m_timeline->add(Tween::to(m_tokensBonus, 0.4, {{"scale", 1}}, eased(Ease::BackOut)), bonusAt);
    const std::uint32_t total = s.tokens + s.endBonusTokens;
    // Sets the finished sum instead of adding to the shown one, so running it at the end of both
    // the tween and the timeline gives the same text. 30 tokens and a bonus of 20 read 50 either
    // way.
    auto addBonus = [this, total] {
        m_tokens->setText(look::number(total));
        centerRewards();
    };
    // The bonus stays at full size for 0.7 s after its 0.4 s of growth. Its target y is read from
    // the row now, so a later resize() does not redirect the flight.
    m_timeline->add(
        Tween::to(m_tokensBonus, 0.4, {{"y", m_rewards->y() + 20}, {"scale", 0}}, eased(Ease::BackIn, addBonus)),
        bonusAt + 0.4 + 0.7);
    // The timeline's end as well: its last child may stop a rounding short of its own end.
    m_timeline->onComplete = addBonus;
    return m_timeline;
}

void VWorldCupMatchEndDialog::resize(float width, float height) {
    VWorldCupMatchRankingDialog::resize(width, height);
    // m_next is created last in init(), so the other children exist once it does.
    if (!m_next) return;
    const float centre = static_cast<float>(lib::halfDown(width));
    const float buttonsY = innerB() - 80;
    if (m_replay->visible() && m_next->visible()) {
        // With both buttons 260 wide, the left one ends at centre - 10 and the right one starts at
        // centre + 10, leaving a gap of 20.
        m_replay->setPosition(centre - 270, buttonsY);
        m_next->setPosition(centre + 10, buttonsY);
    } else {
        lib::Button* only = m_next->visible() ? m_next : m_replay;
        only->setPosition(centre - static_cast<float>(lib::halfDown(only->w())), buttonsY);
    }
    const float rewardsY = buttonsY - 30 - m_tokens->h();
    m_rewards->setY(rewardsY);
    centerRewards();
    m_failure->setWidth(innerW());
    m_failure->setPosition(innerL(), rewardsY);
    const float top = innerT();
    const float starsY = top + 70;
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        const int slot = static_cast<int>(i % 3);
        // Slots 0, 1 and 2 lie at -200, 0 and +200 from the centre, the middle one 40 higher. A
        // gold star lands exactly on its backdrop.
        m_stars[i]->setPosition(centre + static_cast<float>(slot - 1) * kStarSpacing,
                                starsY - (slot == 1 ? kMiddleLift : 0.0f));
    }
    // The midpoint between 70 below the star line and 80 above the rewards row. With starsY 170
    // and rewardsY 700 that is 240 + 190 = 430, halfway between 240 and 620.
    const float pictureY = starsY + 70 + static_cast<float>(lib::halfDown(rewardsY - 80 - starsY - 70));
    if (image()) image()->setPosition(centre, pictureY);
    m_goal->setPosition(centre, pictureY);
}

}
