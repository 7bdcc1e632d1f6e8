/*
 * Feeds hand-made events into the input hub and compares the command names its handler receives
 * with an expected list. Swipes, keys, a timed script, a stage and a key signal all end in the one
 * handler given to setInput(). What the sources send passes only between start() and stop(), while
 * triggerInput() goes straight to the handler. Times are passed in or moved by a manual loop, so
 * gaps between strokes are exact and no test waits.
 */
#include "game/controller/c_input.hpp"

#include <gtest/gtest.h>

#include "game/controller/scripted_input.hpp"
#include "platform/display/stage.hpp"
#include "support/manual_loop.hpp"

namespace {

using game::CInput;
using game::KeyInput;
using game::ScriptedInput;
using game::SwipeInput;
using Phase = SwipeInput::Phase;

// Registers itself as the handler's owner and starts the input, so a test about the stopped state
// has to call stop() first. The handler captures `this`, so an instance must stay where it was
// built: a copy or move would leave the callback writing to the old object.
struct Recorded {
    CInput input;
    std::vector<std::string> got;
    Recorded() {
        input.setInput(this, [this](game::RunnerCommand t) { got.emplace_back(game::runnerCommandName(t)); });
        input.start();
    }
};

// The larger of the two offsets picks the axis, and a tie goes to the vertical one: (8, 8) gives
// "down". Positive dy means down. An offset of exactly 5 is still too small, 5.5 is enough.
TEST(SwipeInput, DirectionOfOneStep) {
    struct Case {
        const char* name;
        double dx, dy;
        const char* expected;  // null: no swipe
    } cases[] = {
        {"exactly 5 is not a swipe", 5, 0, nullptr},
        {"5.5 is", 5.5, 0, "right"},
        {"left", -6, 2, "left"},
        {"up", 1, -9, "up"},
        {"down", -3, 9, "down"},
        {"diagonal tie is vertical", 8, 8, "down"},
        {"diagonal tie upwards", -8, -8, "up"},
        {"tiny", 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = SwipeInput::direction(c.dx, c.dy);
        if (c.expected) {
            // Stops the test here when there is no direction, because the next line dereferences
            // the optional.
            ASSERT_TRUE(dir.has_value());
            EXPECT_EQ(game::runnerCommandName(*dir), c.expected);
        } else {
            EXPECT_FALSE(dir.has_value());
        }
    }
}

// A repeat in the same direction counts only after a pause, and the pause runs from the last move
// big enough to count, not from the last command sent. Moves at 0, 0.15 and 0.3 therefore give one
// "right", though 0 and 0.3 alone give two. A change of direction needs no pause, and neither does
// a new stroke: "up" at 0 and again at 0.07 both arrive.
TEST(SwipeInput, StrokesRepeatsAndChanges) {
    struct Move {
        Phase phase;
        double dx, dy, t;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::vector<std::string> expected;
    } cases[] = {
        {"one stroke, one input",
         {{Phase::Began, 0, 0, 0},
          {Phase::Moved, 10, 0, 0.01},
          {Phase::Moved, 10, 0, 0.02},
          {Phase::Ended, 0, 0, 0.03}},
         {"right"}},
        {"right then left at once", {{Phase::Moved, 10, 0, 0}, {Phase::Moved, -10, 0, 0.01}}, {"right", "left"}},
        {"right, right 0.1 s later", {{Phase::Moved, 10, 0, 0}, {Phase::Moved, 10, 0, 0.1}}, {"right"}},
        {"right, pause 0.3 s, right", {{Phase::Moved, 10, 0, 0}, {Phase::Moved, 10, 0, 0.3}}, {"right", "right"}},
        {"slow drag never swipes",
         {{Phase::Moved, 5, 0, 0}, {Phase::Moved, 4, 0, 0.1}, {Phase::Moved, 5, 0, 0.2}, {Phase::Moved, 3, 3, 0.3}},
         {}},
        {"counting moves keep the gap short",
         {{Phase::Moved, 10, 0, 0}, {Phase::Moved, 10, 0, 0.15}, {Phase::Moved, 10, 0, 0.3}},
         {"right"}},
        {"a new stroke starts afresh",
         {{Phase::Moved, 0, -10, 0},
          {Phase::Ended, 0, 0, 0.05},
          {Phase::Began, 0, 0, 0.06},
          {Phase::Moved, 0, -10, 0.07}},
         {"up", "up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input for each case, since the last direction and its time would otherwise carry
        // over into the next one.
        Recorded r;
        for (const auto& m : c.moves) r.input.swipes.touch(m.phase, m.dx, m.dy, m.t);
        EXPECT_EQ(r.got, c.expected);
    }
}

// Six presses give four commands: key 65 maps to nothing, and the second argument marks an
// auto-repeat.
TEST(KeyInput, ArrowKeysAndAutoRepeat) {
    Recorded r;
    r.input.keys.keyDown(KeyInput::KEY_LEFT);
    r.input.keys.keyDown(KeyInput::KEY_UP);
    r.input.keys.keyDown(KeyInput::KEY_RIGHT);
    r.input.keys.keyDown(KeyInput::KEY_DOWN);
    r.input.keys.keyDown(65);                         // 'A'
    r.input.keys.keyDown(KeyInput::KEY_RIGHT, true);  // held down: repeats are ignored
    EXPECT_EQ(r.got, (std::vector<std::string>{"left", "up", "right", "down"}));
}

TEST(CInput, NothingReachesTheRunnerWhileStoppedOrWithoutAHandler) {
    Recorded r;
    r.input.stop();
    r.input.keys.keyDown(KeyInput::KEY_LEFT);
    r.input.swipes.touch(Phase::Moved, 10, 0, 0);
    EXPECT_TRUE(r.got.empty());
    // Works although the input is still stopped. The key and the swipe above were dropped, not
    // queued, so "up" is the only entry.
    r.input.triggerInput(game::RunnerCommand::Up);  // the tutorial performs inputs itself
    EXPECT_EQ(r.got, (std::vector<std::string>{"up"}));

    CInput bare;
    bare.start();
    bare.triggerInput(game::RunnerCommand::Up);  // before any runner: nothing
    EXPECT_FALSE(bare.hasInput());
}

// The pointer passed to setInput() acts as the owner's token. A second setInput() replaces the
// first handler, and clearInput() does nothing unless its token matches the current owner, so a
// late clean-up by the old owner leaves the new handler in place.
TEST(CInput, ADroppedHandlerCannotClearItsSuccessor) {
    CInput input;
    int first = 0, second = 0;
    input.setInput(&first, [&](game::RunnerCommand) { ++first; });
    input.setInput(&second, [&](game::RunnerCommand) { ++second; });
    input.clearInput(&first);
    input.triggerInput(game::RunnerCommand::Up);
    EXPECT_EQ(second, 1);
    input.clearInput(&second);
    EXPECT_FALSE(input.hasInput());
}

// poll() takes the script's time and returns how many commands were delivered, not how many
// entries fell due. At 120 both entries for 100 go out in list order. The entry for 250 is used up
// while stopped and counts as 0, so after the restart only the one for 400 is left.
TEST(ScriptedInput, SendsDueEntriesInOrderOnlyWhileStarted) {
    Recorded r;
    ScriptedInput script({{100, game::RunnerCommand::Left},
                          {100, game::RunnerCommand::Up},
                          {250, game::RunnerCommand::Right},
                          {400, game::RunnerCommand::Down}});
    r.input.addSource(script);
    EXPECT_EQ(script.poll(50), 0u);
    EXPECT_EQ(script.poll(120), 2u);
    r.input.stop();
    EXPECT_EQ(script.poll(300), 0u);  // dropped, as keys outside a run
    r.input.start();
    EXPECT_EQ(script.poll(1000), 1u);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(r.got, (std::vector<std::string>{"left", "up", "down"}));
}

TEST(CInput, HearsTheStagesSwipesFromTheMouseOnTheDesktopAndFromFingersOnATouchDevice) {
    struct Case {
        const char* name;
        bool tactile;
        int touchId;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"desktop mouse", false, 0, {"right", "up"}},
        {"desktop ignores fingers", false, 1, {}},
        {"touch device finger", true, 1, {"right", "up"}},
        {"touch device ignores the mouse", true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ManualLoop loop;
        platform::Stage stage(640, 960);
        // Declared after the stage, so it is destroyed before the stage it listens to.
        Recorded r;
        r.input.listen(stage, c.tactile);
        // The first move is (30, 0), "right"; the second is (0, -40), "up", because stage y grows
        // downwards. Id 0 stands for the mouse and 1 for a finger.
        stage.touchBegan(c.touchId, {100, 500});
        stage.touchMoved(c.touchId, {130, 500});
        loop.advance(300);
        stage.touchMoved(c.touchId, {130, 460});
        stage.touchEnded(c.touchId, {130, 460});
        EXPECT_EQ(r.got, c.expected);
    }
}

TEST(CInput, HearsArrowKeysAndStopsListening) {
    platform::Signal<int, bool> keySignal;
    Recorded r;
    r.input.listenKeys(keySignal);
    // Here the flag means pressed, unlike the one of keyDown(), where true means a repeat. The
    // release that follows adds nothing.
    keySignal.dispatch(KeyInput::KEY_LEFT, true);
    keySignal.dispatch(KeyInput::KEY_LEFT, false);
    EXPECT_EQ(r.got, std::vector<std::string>{"left"});
    r.input.unlisten();
    keySignal.dispatch(KeyInput::KEY_LEFT, true);
    EXPECT_EQ(r.got.size(), 1u);
}

}
