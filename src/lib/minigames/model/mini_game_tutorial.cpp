/*
 * Decides whether a tutorial step may appear, hands it to the UI overlay and records its
 * completion. trigger checks the step and calls show, whose callback later calls complete, so a
 * step counts as done when the overlay moves on, not when it appears. Completion is kept twice, in
 * memory for decisions and in the store for later boots.
 */
#include "lib/minigames/model/mini_game_tutorial.hpp"

#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

namespace {
constexpr const char* kStoreName = "tutorial";
constexpr const char* kCompleted = "completed";
}

MiniGameTutorial::MiniGameTutorial(MiniGameUI& ui, const Lang* lang, Analytics analytics, bool testing)
    : m_ui(ui), m_lang(lang), m_analytics(std::move(analytics)), m_store(std::make_unique<LocalData>(kStoreName)) {
    Json& data = m_store->data;
    if (testing || !data.is_object() || !data.contains(kCompleted) || !data[kCompleted].is_object()) {
        data = Json::object();
        data[kCompleted] = Json::object();
    }
    // A copy, not a reference: uncomplete can erase from it while the stored record keeps the id.
    m_completed = data[kCompleted];
}

MiniGameTutorial::~MiniGameTutorial() = default;

void MiniGameTutorial::complete(const std::string& id) {
    if (isComplete(id)) return;
    m_completed[id] = true;
    Json& stored = m_store->data[kCompleted];
    // Reached when a step was completed, uncompleted and completed again: the store still has the
    // id, so neither the event nor the save is repeated.
    if (stored.contains(id)) return;
    stored[id] = true;
    if (m_analytics) m_analytics("tutorial", id);
    if (!m_store->save()) Log::use("MiniGameTutorial").warn("complete: the tutorial store could not be written");
}

void MiniGameTutorial::uncomplete(const std::string& id) { m_completed.erase(id); }

bool MiniGameTutorial::isComplete(const std::string& id) const {
    auto it = m_completed.find(id);
    return it != m_completed.end() && it->is_boolean() && it->get<bool>();
}

bool MiniGameTutorial::isValid(const std::string&, const MiniGameTutorialStep& step) const {
    for (const std::string& required : step.requires_) {
        if (!isComplete(required)) return false;
    }
    return true;
}

// A step whose requirements are missing is dropped, not queued; the caller has to trigger it again
// later.
void MiniGameTutorial::trigger(const std::string& id, const MiniGameTutorialStep& step) {
    if (isComplete(id)) return;
    if (isValid(id, step)) show(id, step);
}

void MiniGameTutorial::show(const std::string& id, const MiniGameTutorialStep& step) {
    MiniGameUI::TutorialStep shown;
    shown.text = step.text ? *step.text : (m_lang ? m_lang->t("tutorial." + id, step.textParams) : "tutorial." + id);
    shown.target = step.target;
    shown.targetZone = step.targetZone;
    shown.trigger = step.trigger;
    shown.show = step.show;
    shown.wait = step.wait;
    shown.delayMs = step.delayMs;
    // Completion comes before next, so a following step that requires this id finds it done. The
    // callback holds a plain this, so the tutorial must outlive the overlay's use of it.
    shown.next = [this, id, complete = step.complete, next = step.next] {
        if (complete) this->complete(id);
        if (next) next();
        else hide();
    };
    m_ui.showTutorial(shown);
}

// Records no completion and does not hide the overlay afterwards; that is left to next.
void MiniGameTutorial::wait(std::function<void()> next, const std::string& position) {
    MiniGameUI::TutorialStep shown;
    shown.trigger = "button";
    shown.wait = position;
    shown.next = std::move(next);
    m_ui.showTutorial(shown);
}

void MiniGameTutorial::hide() { m_ui.hideTutorial(); }

}
