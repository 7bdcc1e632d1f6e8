// The game's tutorial over a headless level-0 run and the game's overlay: lessons by distance,
// the wait for the one move, the next button after 10 s, replays, the menu hints and the free
// refill of lives. The overlay is tapped through the stage.
#include "game/controller/c_tutorial.hpp"

#include <gtest/gtest.h>

#include "lib/log/log.hpp"

#include <numbers>

#include "game/model/map/behaviours/behaviour_main_player.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/view/ui/tutorial/v_tutorial.hpp"
#include "game/view/ui/tutorial/v_tutorial_key.hpp"
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/minigames/server_fixture.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_world.hpp"
#include "support/game/ui_world.hpp"

namespace {

using namespace game;

// Runs each lesson test twice, with true for a touch device and false for a keyboard. The tests
// move the run and the interface together frame by frame, or call update() directly with a level
// and a distance.
struct TutorialTest : ::testing::TestWithParam<bool> {
    testing_support::GameUIWorld ui;
    testing_support::TempStorage storage;
    testing_support::RunWorld world;  // made last: its loop is the current one
    // Declared last, so it is destroyed before the interface and the run world it works with.
    std::unique_ptr<CTutorial> tutorial;

    void SetUp() override {
        ASSERT_TRUE(testing_support::loadPackagedLevels());
        // The device kind is set before the tutorial is constructed, and the same parameter later
        // selects the expected texts and pictures.
        world.registry.game.tactile = GetParam();
        tutorial = std::make_unique<CTutorial>(ui.ui, &ui.lang, true);
        G::tutorial = tutorial.get();
    }
    void TearDown() override { testing_support::loadPackagedLevels(); }

    // One frame of the run and of the interface.
    void frame(double ms = 1000.0 / 60) {
        // The run takes milliseconds and the interface seconds, hence the division. Draining
        // afterwards runs the work the frame queued, so a test sees its results.
        world.frame(ms);
        ui.frame(ms / 1000);
        world.loop.drain();
    }
    void seconds(double s) {
        // Counts in frames of 1/60 s and drops a fraction: 9.5 s is 570 frames, 0.25 s is 15.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
    }
    VTutorial* overlay() { return tutorial->vtutorial(); }
    bool shown() { return overlay() && overlay()->visible(); }
    // Starts level 0 and runs until the run stops for a lesson (or 20 s pass).
    void runToLesson() {
        for (int i = 0; i < 20 * 60 && !world.crun->paused(); ++i) frame();
    }
    void startLevel0() {
        world.crun->startLevel(0);
        // The queued work of the start has to run, and one frame pass, before a test reads the
        // state of the run.
        world.loop.drain();
        frame();
    }
    void tapNext() {
        // Bounds without a reference object are handed to the tap as they are, and the tap lands
        // on the centre of the button.
        const platform::Rectangle b = overlay()->nextButton()->bounds(nullptr);
        ui.tap({b.x + b.width / 2, b.y + b.height / 2});
        world.loop.drain();
    }
    std::string lessonText(std::string_view lesson) { return ui.lang.t(ui_texts::tutorialLesson(lesson, GetParam())); }
};

TEST_P(TutorialTest, LessonWindowsByDistance) {
    startLevel0();
    ASSERT_TRUE(world.crun->tutoMode()) << "level 0 turns the run's tutorial mode on";
    // The ends of a window are exclusive. The left lesson is absent at 800, shown at 801 and
    // 849.5, and absent again at 850; right is absent at 2000 and shown at 2001; slide is shown at
    // 4649 and gone at 4650. 1200 falls between two windows.
    struct Case {
        double distance;
        const char* starts;
    } cases[] = {{800, nullptr},  {801, "left"},    {849.5, "left"}, {850, nullptr},  {2000, nullptr},
                 {2001, "right"}, {3600.5, "jump"}, {4649, "slide"}, {4650, nullptr}, {1200, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // A lesson shows once per run, so each distance needs a fresh run; otherwise 849.5 would
        // show nothing after 801 had shown the left lesson.
        startLevel0();
        tutorial->update(0, c.distance);
        EXPECT_EQ(shown(), c.starts != nullptr);
        if (c.starts) {
            EXPECT_EQ(overlay()->label()->text(), lessonText(c.starts));
            EXPECT_TRUE(world.crun->paused());
            // Cancelling ends the lesson and hides the overlay, so the next case does not find it
            // still open.
            tutorial->inputCancel();
            world.loop.drain();
            EXPECT_FALSE(shown());
        }
    }
    // Uses a distance that did show a lesson on level 0, so the level number alone makes the
    // difference.
    tutorial->update(3, 801);
    EXPECT_FALSE(shown()) << "only level 0 teaches";
}

// How many times the log holds `line`.
std::size_t logged(std::string_view line) {
    const std::string& text = lib::Log::logText();
    std::size_t n = 0;
    // The search resumes one character after each hit, not after the whole line, so overlapping
    // matches would count as well.
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST_P(TutorialTest, LeftLessonWaitsForTheMoveAndIgnoresOthers) {
    startLevel0();
    // The log may already hold this line from earlier work, so the test compares counts instead of
    // expecting none.
    const std::size_t noTarget = logged("pixelZone: no target");
    runToLesson();
    // The hole and the arrow are on what the lesson asks for: the swipe, or its key.
    platform::DisplayObject* asked =
        GetParam() ? static_cast<platform::DisplayObject*>(overlay()->gesture()) : overlay()->keys()->keys()[2];
    EXPECT_EQ(overlay()->target(), asked);
    const platform::Rectangle zone = overlay()->getPixelZone();
    // Measured relative to the overlay, to be in the same coordinates as the zone it is compared
    // with.
    const platform::Rectangle bounds = asked->bounds(overlay());
    EXPECT_GT(zone.width, 0);
    EXPECT_NEAR(zone.x, bounds.x, 0.5);
    EXPECT_NEAR(zone.y, bounds.y, 0.5);
    EXPECT_NEAR(zone.width, bounds.width, 0.5);
    EXPECT_EQ(logged("pixelZone: no target"), noTarget) << "the lesson's target is found";
    MainPlayer* runner = G::runner();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(shown());
    // The run must have stopped inside the left lesson's window, after 800 and before 850.
    EXPECT_GT(runner->z, 800);
    EXPECT_LT(runner->z, 850);
    EXPECT_EQ(runner->tutoWantedInput, std::optional(game::RunnerCommand::Left));
    EXPECT_EQ(overlay()->label()->text(), lessonText("left"));
    if (GetParam()) {
        EXPECT_TRUE(overlay()->gesture()->visible());
        EXPECT_TRUE(overlay()->finger()->visible());
        // The swipe picture is turned by half a circle to point left.
        EXPECT_FLOAT_EQ(overlay()->gesture()->rotation(), std::numbers::pi_v<float>);
        EXPECT_FALSE(overlay()->keys()->visible());
    } else {
        EXPECT_TRUE(overlay()->keys()->visible());
        EXPECT_EQ(overlay()->keys()->index(), 2);
        EXPECT_FALSE(overlay()->gesture()->visible());
        // The current key is pressed for the first half of each 1.25 s sweep, released after.
        seconds(0.25);
        EXPECT_EQ(overlay()->keys()->keys()[2]->state(), lib::Button::STATE_SELECTED);
        // 0.25 s lies in the pressed half of the sweep, which ends at 0.625 s; another 0.5 s makes
        // 0.75 s, in the released half.
        seconds(0.5);
        EXPECT_EQ(overlay()->keys()->keys()[2]->state(), lib::Button::STATE_UP);
    }

    // Kept to show that the runner does not move while the lesson waits, even through a full
    // second of frames and two wrong inputs.
    const float zAtStop = runner->z;
    world.input.triggerInput(game::RunnerCommand::Right);
    world.input.triggerInput(game::RunnerCommand::Up);
    seconds(1);
    EXPECT_TRUE(world.crun->paused()) << "a wrong move is ignored";
    EXPECT_EQ(runner->mainBehaviour()->lane(), 0);
    EXPECT_FLOAT_EQ(runner->z, zAtStop);
    EXPECT_TRUE(shown());

    world.input.triggerInput(game::RunnerCommand::Left);
    // The input is followed by a drain and a frame before checking: the run has to resume and the
    // runner go from lane 0 to lane -1.
    world.loop.drain();
    frame();
    EXPECT_FALSE(world.crun->paused());
    EXPECT_EQ(runner->mainBehaviour()->lane(), -1);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(overlay()->keys()->visible());
    EXPECT_FALSE(overlay()->gesture()->visible());
    EXPECT_TRUE(tutorial->isComplete("left"));
}

TEST_P(TutorialTest, NextButtonAfterTenSecondsMakesTheMove) {
    startLevel0();
    runToLesson();
    ASSERT_TRUE(shown());
    // Stops just short of the 10 s mark; the extra second below brings the wait to 10.5 s and the
    // button has to appear.
    seconds(9.5);
    EXPECT_FALSE(overlay()->nextButton()->visible());
    seconds(1);
    ASSERT_TRUE(overlay()->nextButton()->visible());
    tapNext();
    frame();
    EXPECT_EQ(G::runner()->mainBehaviour()->lane(), -1) << "the runner made the awaited move";
    EXPECT_FALSE(world.crun->paused());
    EXPECT_FALSE(shown());

    // The next lessons follow as the runner passes them, each once per run.
    runToLesson();
    ASSERT_TRUE(shown());
    EXPECT_EQ(overlay()->label()->text(), lessonText("right"));
    EXPECT_GT(G::runner()->z, 2000);
    // Still inside the right lesson's window while that lesson is open. After the cancel, 2020 is
    // inside it too, so silence there comes from the lesson having been shown and not from the
    // distance.
    tutorial->update(0, 2010);
    tutorial->inputCancel();
    world.loop.drain();
    frame();
    EXPECT_FALSE(shown());
    tutorial->update(0, 2020);
    EXPECT_FALSE(shown()) << "a lesson shows once per run";

    // A replay of level 0 shows them all again.
    startLevel0();
    // The left lesson was completed earlier in this test, yet a restarted level shows it again:
    // completion does not block a replay.
    tutorial->update(0, 801);
    EXPECT_TRUE(shown());
    tutorial->inputCancel();
    world.loop.drain();
}

INSTANTIATE_TEST_SUITE_P(Device, TutorialTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Keyboard"; });

// ---- menu hints and the free refill ----

struct MenuHintsTest : ::testing::Test {
    testing_support::GameUIWorld ui;
    testing_support::TempStorage storage;
    testing_support::RunWorld world;
    std::unique_ptr<CTutorial> tutorial;
    lib::Button button{ui.WidgetWorld::fonts};

    // No run is started here, as the hints are called directly. The view layer gets some content,
    // and the button a size and a place of its own.
    MenuHintsTest() {
        tutorial = std::make_unique<CTutorial>(ui.ui, &ui.lang, true);
        ui.root->layerViews->addChild(std::make_unique<platform::Quad>(10, 10));
        button.setW(200);
        button.setH(80);
        button.setPosition(100, 300);
    }
    VTutorial* overlay() { return tutorial->vtutorial(); }
    bool shown() { return overlay() && overlay()->visible(); }
    void tap(platform::DisplayObject& o) {
        const platform::Rectangle b = o.bounds(nullptr);
        ui.tap({b.x + b.width / 2, b.y + b.height / 2});
        world.loop.drain();
    }
};

TEST_F(MenuHintsTest, HomeHintGoesOnByATapOnTheButtonAndCompletes) {
    auto* wc = ui.root->layerViews->addChild(std::make_unique<lib::Button>(ui.WidgetWorld::fonts));
    wc->addChild(std::make_unique<platform::Quad>(600, 100));
    wc->setW(600);
    wc->setH(100);
    wc->setPosition(20, 700);
    tutorial->home(wc);
    ASSERT_TRUE(shown());
    EXPECT_EQ(overlay()->label()->text(), ui.lang.t("tutorial.home"));
    EXPECT_EQ(overlay()->target(), wc);
    EXPECT_FALSE(overlay()->keys()->visible()) << "no key cluster on a menu hint";
    tap(*wc);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(tutorial->isComplete("home"));
    // Unlike the lessons of a replayed level, a completed home hint stays away when it is asked
    // for again.
    tutorial->home(wc);
    EXPECT_FALSE(shown());
}

TEST_F(MenuHintsTest, FreeRefillOnlyWhileTheConfigurationAllowsIt) {
    Member& member = world.member;
    member.lives = 0;
    // The timer starts at the current time, so no waiting time has built up that could count
    // towards a life.
    member.liveTimerStart = world.loop.clock.epochMs();
    EXPECT_FALSE(tutorial->balls(&button)) << "the packaged configuration gives no refill";
    EXPECT_FALSE(shown());

    world.registry.game.config["livesRefilling"] = 1;
    world.registry.game.config["maxLives"] = 7;
    // The changed configuration has to be read again before the tutorial can act on it.
    world.retune();
    ASSERT_TRUE(tutorial->balls(&button));
    ASSERT_TRUE(shown());
    EXPECT_EQ(overlay()->label()->text(), ui.lang.t("tutorial.balls"));
    // The button handed in is disabled while the hint is open, and is enabled again below once the
    // second step is closed.
    EXPECT_FALSE(button.enabled());
    EXPECT_TRUE(overlay()->nextButton()->visible()) << "the next button at once";
    tap(*overlay()->nextButton());
    ASSERT_TRUE(shown());
    EXPECT_EQ(overlay()->label()->text(), ui.lang.t("tutorial.refill"));
    // The lives are already full, at the configured 7, when the refill text appears, not first
    // when it is closed.
    EXPECT_EQ(member.lives, 7u);
    tap(*overlay()->nextButton());
    EXPECT_FALSE(shown());
    EXPECT_TRUE(button.enabled());
    EXPECT_EQ(member.tutoLivesRefill, 1u);
    // The refill is counted on the member instead of being marked complete like the home hint.
    EXPECT_FALSE(tutorial->isComplete("balls"));

    // Lives are back at 0 and the configuration still allows refills, so the refusal comes from
    // the refill already given.
    member.lives = 0;
    EXPECT_FALSE(tutorial->balls(&button)) << "the second time the screen flow offers lives";
}

}
