#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/utils/json.hpp"

namespace lib {

class Lang;
class LocalData;

// Options of a tutorial step; unset ones take the defaults.
struct MiniGameTutorialStep {
    std::optional<std::string> text;  // else the language text "tutorial.<id>"
    Json textParams = nullptr;
    platform::DisplayObject* target = nullptr;
    std::optional<platform::Rectangle> targetZone;
    std::string trigger;  // "none", "button", or anything else (a tap on the target)
    std::optional<std::string> wait;
    std::function<void()> show;
    std::function<void()> next;  // without one the overlay hides
    double delayMs = 5000;
    bool complete = true;
    std::vector<std::string> requires_;
};

// Which tutorial steps the player has completed (the local store "tutorial", kept for ever)
// and the showing of a step through the UI controller's overlay. The in-memory record is the
// one that counts: uncomplete() shows a step again in this boot without touching the store,
// and completing it again sends nothing. The game derives its own tutorial and triggers its
// hints where they belong.
class MiniGameTutorial {
public:
    // Reports a first completion ever (the analytics event "tutorial", id).
    using Analytics = std::function<void(const std::string& category, const std::string& name)>;

    MiniGameTutorial(MiniGameUI& ui, const Lang* lang, Analytics analytics, bool testing = false);
    virtual ~MiniGameTutorial();

    void complete(const std::string& id);
    void uncomplete(const std::string& id);
    bool isComplete(const std::string& id) const;
    bool isValid(const std::string& id, const MiniGameTutorialStep& step) const;
    // Shows the step unless it is complete or a step it requires is not.
    void trigger(const std::string& id, const MiniGameTutorialStep& step = MiniGameTutorialStep());
    virtual void show(const std::string& id, const MiniGameTutorialStep& step = MiniGameTutorialStep());
    void wait(std::function<void()> next, const std::string& position = "right");
    void hide();

protected:
    MiniGameUI& m_ui;    // not owned
    const Lang* m_lang;  // not owned

private:
    Analytics m_analytics;
    std::unique_ptr<LocalData> m_store;
    Json m_completed = Json::object();
};

}
