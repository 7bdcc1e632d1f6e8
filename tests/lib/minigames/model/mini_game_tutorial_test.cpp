/*
 * Runs the tutorial over a headless UI, recording its events and keeping its progress in a
 * temporary store. Triggering a step shows the overlay unless the step is done or lacks a
 * requirement; pressing next hides it and normally marks the step complete. Completed steps live
 * in the store, so a second tutorial object made in the same world behaves like a later boot.
 */
#include <gtest/gtest.h>

#include "../server_fixture.hpp"
#include "../view/ui_fixture.hpp"
#include "lib/minigames/model/mini_game_tutorial.hpp"
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/utils/local_data.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"

using namespace lib;

namespace {
// `tutorial` comes last because its initialiser calls `make`, which needs the UI, the store and
// `events` in place. Each event is logged as its two parts joined by a colon, as in
// "tutorial:home".
struct TutorialWorld : testing_support::UIWorld {
    testing_support::TempStorage storage;
    std::vector<std::string> events;
    std::unique_ptr<MiniGameTutorial> tutorial = make();
    std::unique_ptr<MiniGameTutorial> make(bool testing = false) {
        return std::make_unique<MiniGameTutorial>(
            ui, &lang, [this](const std::string& c, const std::string& n) { events.push_back(c + ":" + n); }, testing);
    }
    // The overlay may not exist before a step is first shown, so the pointer is tested before its
    // visibility.
    bool shown() const { return ui.tutorial() && ui.tutorial()->visible(); }
};
}

TEST(MiniGameTutorial, TriggerSkipsCompletedStepsAndUnmetRequirements) {
    TutorialWorld w;
    w.tutorial->complete("home");
    w.tutorial->trigger("home");
    EXPECT_FALSE(w.shown());
    MiniGameTutorialStep step;
    // "shop" was never completed, so this trigger is dropped without marking "worldcup" as done;
    // the plain trigger below can still show it.
    step.requires_ = {"shop"};
    w.tutorial->trigger("worldcup", step);
    EXPECT_FALSE(w.shown());
    w.tutorial->trigger("worldcup");
    EXPECT_TRUE(w.shown());
    EXPECT_EQ(w.ui.tutorial()->label()->text(), "!{tutorial.worldcup}") << "a missing text shows its key";
}

TEST(MiniGameTutorial, FirstCompletionEverIsReportedAndStoredOnce) {
    TutorialWorld w;
    w.tutorial->complete("home");
    // Uncompleting clears the step but not the fact that it was once reported, so completing it
    // again adds no second event.
    w.tutorial->uncomplete("home");
    EXPECT_FALSE(w.tutorial->isComplete("home"));
    w.tutorial->complete("home");
    EXPECT_EQ(w.events, (std::vector<std::string>{"tutorial:home"}));
    EXPECT_EQ(LocalData("tutorial").data["completed"]["home"], true);
    EXPECT_TRUE(w.make()->isComplete("home")) << "kept across boots";
    EXPECT_FALSE(w.make(true)->isComplete("home")) << "a testing store starts empty";
}

TEST(MiniGameTutorial, GoingOnCompletesUnlessToldNotTo) {
    TutorialWorld w;
    MiniGameTutorialStep again;
    again.complete = false;
    again.trigger = "button";
    w.tutorial->trigger("balls", again);
    ASSERT_TRUE(w.shown());
    EXPECT_TRUE(w.ui.tutorial()->nextButton()->visible()) << "\"button\" shows next at once";
    w.ui.tutorial()->nextButton()->click();
    EXPECT_FALSE(w.shown()) << "no next: the overlay hides";
    EXPECT_FALSE(w.tutorial->isComplete("balls"));
    w.tutorial->trigger("balls", again);
    EXPECT_TRUE(w.shown()) << "a step with complete false shows again";

    MiniGameTutorialStep later;
    // With "none" the next button starts hidden and the delay brings it up: 101 frames carry the
    // clock past 10000 ms. `complete` is left at its default, so pressing next marks the step
    // done, unlike "balls" above.
    later.trigger = "none";
    later.delayMs = 10000;
    w.tutorial->trigger("refill", later);
    EXPECT_FALSE(w.ui.tutorial()->nextButton()->visible());
    w.frames(101);
    EXPECT_TRUE(w.ui.tutorial()->nextButton()->visible());
    w.ui.tutorial()->nextButton()->click();
    EXPECT_TRUE(w.tutorial->isComplete("refill"));
}
