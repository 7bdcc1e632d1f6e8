/*
 * Shows the menu hints and teaches the four moves of level 0 by making the run wait for each move.
 * startLevel clears the lessons' progress, then update turns the distance into a lesson, whose
 * step starts the wait when it is shown. inputEnd clears the overlay once the wait is fulfilled,
 * and inputCancel makes the awaited move for the player. The refill hint is limited by a count on
 * the profile instead.
 */
#include "game/controller/c_tutorial.hpp"

#include <numbers>

#include "game/controller/c_input.hpp"
#include "game/controller/c_run.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "game/view/ui/tutorial/v_tutorial.hpp"
#include "game/view/ui/tutorial/v_tutorial_key.hpp"
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"

namespace game {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

const std::array<CTutorial::Lesson, 4>& CTutorial::lessons() {
    // Angles turn clockwise from pointing right, and the key index is the angle in quarter turns:
    // left is half a turn, so key 2; jump is three quarters, so key 3. left(), right(), jump() and
    // slide() rely on this order.
    static const std::array<Lesson, 4> kLessons = {{{"left", RunnerCommand::Left, kPi, 2, 800},
                                                    {"right", RunnerCommand::Right, 0, 0, 2000},
                                                    {"jump", RunnerCommand::Up, 3 * kPi / 2, 3, 3600},
                                                    {"slide", RunnerCommand::Down, kPi / 2, 1, 4600}}};
    return kLessons;
}

CTutorial::CTutorial(lib::MiniGameUI& ui, const lib::Lang* lang, bool testing)
    : lib::MiniGameTutorial(
          ui, lang, [](const std::string& category, const std::string& name) { G::game->trackEvent(category, name); },
          testing),
      tactile(G::game->isTactile()) {}

VTutorial* CTutorial::vtutorial() const { return dynamic_cast<VTutorial*>(m_ui.tutorial()); }

// ---- menu hints ----

void CTutorial::home(platform::DisplayObject* worldCupButton) {
    lib::MiniGameTutorialStep step;
    step.target = worldCupButton;
    trigger("home", step);
}

void CTutorial::worldcup(platform::DisplayObject* match) {
    lib::MiniGameTutorialStep step;
    step.target = match;
    trigger("worldcup", step);
}

// Starts at most livesRefilling times per profile: with 1 allowed, the first call finds 0, stores
// 1 and returns true; the next finds 1 and returns false, as it does without a profile.
bool CTutorial::balls(lib::Button* livesButton) {
    Member* member = G::member;
    if (!member) return false;
    const double allowed = G::tuning->livesRefilling;
    if (!(member->tutoLivesRefill < allowed)) return false;
    ++member->tutoLivesRefill;

    lib::MiniGameTutorialStep refill;
    refill.target = livesButton;
    refill.trigger = "button";
    refill.complete = false;
    // The lives are given when this second step is shown, not when the hint starts.
    refill.show = [] { G::member->addLife(Member::MAX_LIVES()); };
    refill.next = [this, livesButton] {
        if (livesButton) livesButton->setEnabled(true);
        hide();
    };

    lib::MiniGameTutorialStep empty;
    empty.target = livesButton;
    empty.trigger = "button";
    empty.complete = false;
    // The button is off from the first step until the refill step's next switches it on again.
    empty.show = [livesButton] {
        if (livesButton) livesButton->setEnabled(false);
    };
    empty.next = [this, refill] { show("refill", refill); };
    show("balls", empty);
    return true;
}

// ---- run lessons ----

void CTutorial::startLevel(std::uint32_t levelId) {
    if (levelId != 0) return;
    for (const Lesson& l : lessons()) uncomplete(std::string(l.id));
    G::crun->setTutoMode(true);
}

void CTutorial::update(std::int32_t levelId, double distance) {
    if (levelId != 0) return;
    for (std::size_t i = 0; i < lessons().size(); ++i) {
        const Lesson& l = lessons()[i];
        // Both bounds are excluded, so the left lesson runs between 800 and 850. Each tick inside
        // the window calls lesson again.
        if (distance > l.from && distance < l.from + kLessonWindow) lesson(i);
    }
}

void CTutorial::lesson(std::size_t index) {
    const Lesson& l = lessons()[index];
    const std::string id(l.id);
    lib::MiniGameTutorialStep step;
    step.text = m_lang ? m_lang->t(ui_texts::tutorialLesson(l.id, tactile)) : ui_texts::tutorialLesson(l.id, tactile);
    step.trigger = "none";
    step.delayMs = kLessonDelayMs;
    step.next = [this] { inputCancel(); };
    // The lesson points at what the player is to use: the key it asks for on the key cluster,
    // or the swipe gesture on a touch screen.
    if (!isComplete(id)) {
        // The target is needed before the step is shown, when vtutorial() can still be null, so
        // the overlay is fetched through tutorialOverlay().
        if (auto* overlay = dynamic_cast<VTutorial*>(m_ui.tutorialOverlay())) {
            if (tactile) step.target = overlay->gesture();
            else if (overlay->keys()) step.target = overlay->keys()->keys()[static_cast<std::size_t>(l.key)];
        }
    }
    // Index and id are captured by value, since the step can be shown after this method has
    // returned.
    step.show = [this, index, id] {
        const Lesson& shown = lessons()[index];
        if (VTutorial* overlay = vtutorial()) {
            if (tactile) overlay->setGesture(shown.angle);
            else overlay->setKey(shown.key);
        }
        G::crun->waitForInput(shown.input).then([this](const lib::Value&) { inputEnd(); });
        complete(id);
    };
    trigger(id, step);
}

void CTutorial::inputEnd() {
    if (VTutorial* overlay = vtutorial()) {
        overlay->noGesture();
        overlay->noKey();
    }
    hide();
}

void CTutorial::inputCancel() {
    // The awaited move is made before the wait is cancelled; without a runner or an awaited move
    // only the cancel happens.
    if (const MainPlayer* runner = G::runner(); runner && runner->tutoWantedInput)
        G::cinput->triggerInput(*runner->tutoWantedInput);
    G::crun->cancelWaitForInput();
}

}
