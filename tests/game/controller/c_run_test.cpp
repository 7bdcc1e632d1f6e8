/*
 * Plays runs from the start call through loading, running, and a fall or a shot back to the menu,
 * on a clock and an event loop that the test moves by hand. A start call only queues the work:
 * draining the loop builds the run, and frames() then ticks it. The scripted screens keep their
 * dialog promises open, so the test chooses when a prompt is answered, and the outcome is checked
 * after the next drain. Results are read from the run's phase, the member profile and the call
 * logs of the fakes. Several tests leave or replace a run while delayed calls or dialogs are open,
 * to show that nothing from the old run touches the next.
 */
#include "game/controller/c_run.hpp"

#include <gtest/gtest.h>

#include "game/registry_snapshot.hpp"

#include "game/model/map/behaviours/behaviour_main_player.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/services/c3d.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;
using Phase = CRun::RunPhase;

// A screen controller whose continue offer and prompts the test settles by hand.
struct ScriptedCUI : testing_support::FakeCUI {
    // Empty until the dialog is first asked for. Each new request replaces the stored value, so
    // settling it answers the latest dialog.
    std::optional<lib::Deferred> offer;
    std::optional<lib::Deferred> confirm;
    int menus = 0;
    lib::Promise showContinueDialog() override {
        log.record("showContinueDialog");
        offer.emplace();
        return offer->promise();
    }
    lib::Promise showConfirm(const std::string& text) override {
        log.record("showConfirm " + text);
        confirm.emplace();
        return confirm->promise();
    }
    // Resolves at once, so going back to the menu does not wait for the test. Calls are counted in
    // menus and not written to the log.
    lib::Promise showMenu() override {
        ++menus;
        return lib::Promise::resolvedWith();
    }
    void closeRunDialogs() override { log.record("closeRunDialogs"); }
    // Matches the whole logged text, so a prompt must be given with its full message, as in
    // "showConfirm lib.general.ready?".
    int count(const std::string& call) const {
        return static_cast<int>(std::count(log.calls.begin(), log.calls.end(), call));
    }
};

struct CRunTest : ::testing::Test {
    testing_support::RunWorld world;
    ScriptedCUI cui;
    CRun& run() { return *world.crun; }

    void SetUp() override {
        G::screens = &cui;
        ASSERT_TRUE(testing_support::loadPackagedLevels());
        // Levels 0 to 12, each a short explicit list.
        lib::Json levels = lib::Json::object();
        for (int id = 0; id <= 12; ++id) levels[std::to_string(id)] = {{"patterns", {{{"n", "plotCoinLineShort"}}}}};
        Level::onLoad(levels);
    }
    // The level table is loaded through a static call and outlives the fixture, so the packaged
    // levels are put back for the tests that follow.
    void TearDown() override { testing_support::loadPackagedLevels(); }

    // At the default step 60 frames make one second, so 61 frames get past a one-second delay.
    void frames(int n, double ms = 1000.0 / 60) {
        for (int i = 0; i < n; ++i) world.frame(ms);
    }
    // Starts and builds a run, then lets it tick once.
    void startArcade() {
        run().startArcade();
        world.loop.drain();
        // The first tick has no earlier one to measure from, so using it up here lets later frames
        // count in full.
        frames(1);
    }
    // Picks the addAction calls out of the game log, in the order they were made.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& c : world.registry.game.log.calls) {
            if (c.starts_with("addAction")) out.push_back(c);
        }
        return out;
    }
};

TEST_F(CRunTest, ElapsedTimeRules) {
    run().update();
    EXPECT_EQ(run().elapsed(), 0);  // the first tick has no previous one
    world.loop.clock.advance(50);
    run().update();
    EXPECT_NEAR(run().elapsed(), 0.05, 1e-12);
    // The whole step is dropped, not cut down to a limit: 101 ms gives 0, while the 50 ms above
    // counted in full.
    world.loop.clock.advance(101);
    run().update();
    EXPECT_EQ(run().elapsed(), 0);  // a hitch moves nothing
    // The scene speed scales the measured time: 60 ms at 0.6 gives 36 ms.
    world.scene.frameSpeed = 0.6;
    world.loop.clock.advance(60);
    run().update();
    EXPECT_NEAR(run().elapsed(), 0.036, 1e-12);
    world.scene.frameSpeed = 1;
    run().pause();
    world.loop.clock.advance(5000);
    // Without this the next tick would measure 5016 ms, be taken for a hitch and give 0 where
    // 0.016 is expected.
    run().update();  // paused ticks still move the clock on
    run().resume();
    world.loop.clock.advance(16);
    run().update();
    EXPECT_NEAR(run().elapsed(), 0.016, 1e-12);
}

TEST_F(CRunTest, PauseDoesNotStack) {
    run().pause();
    // If the second pause stored the stopped speed 0 as the one to restore, resume would leave the
    // scene standing still.
    run().pause();
    EXPECT_EQ(world.scene.frameSpeed, 0);
    run().resume();
    EXPECT_FALSE(run().paused());
    EXPECT_EQ(world.scene.frameSpeed, 1);
    // A resume with no pause in force changes nothing.
    run().resume();
    EXPECT_EQ(world.scene.frameSpeed, 1);
}

TEST_F(CRunTest, ArcadeRunIsBuiltOnTheNextTickAndRuns) {
    run().startArcade();
    // Between the start call and the drain the run is loading and has no runner, so code in that
    // gap must allow for a null one.
    EXPECT_EQ(run().phase(), Phase::Loading);
    EXPECT_EQ(G::runner(), nullptr);
    world.loop.drain();
    ASSERT_NE(G::runner(), nullptr);
    EXPECT_EQ(run().phase(), Phase::Running);
    EXPECT_TRUE(world.input.started());
    EXPECT_DOUBLE_EQ(G::runner()->speed, 400);
    EXPECT_DOUBLE_EQ(G::runner()->maxSpeed, 550);
    EXPECT_TRUE(G::runner()->hasBall());
    EXPECT_EQ(world.member.runs, 1u);
    EXPECT_EQ(cui.count("showUIGame"), 1);
    EXPECT_EQ(cui.count("hideLoadingModal"), 1);
    frames(60);
    // One second at speed 400 covers about 400, so 300 leaves room for a first tick that moves
    // nothing.
    EXPECT_GT(G::runner()->z, 300);
    EXPECT_GT(world.map.size(), 1u);  // the streamer placed the first elements
}

TEST_F(CRunTest, SecondStartWhileLoadingIsRefused) {
    run().startArcade();
    // The id changes when a run starts, so an equal id after both calls shows that neither began
    // another run.
    const auto id = run().runId();
    run().startArcade();
    run().startLevel(7);
    EXPECT_EQ(run().runId(), id);
    world.loop.drain();
    // Full lives show that the refused level start was not charged.
    EXPECT_EQ(world.member.lives, Member::MAX_LIVES());
    EXPECT_EQ(world.member.runs, 1u);
}

TEST_F(CRunTest, StartLevelGuardsAndLives) {
    world.member.unlockedLevel = 20;
    // Levels 5 and 6 stand on the two sides of the point where a start begins to cost a life.
    // Level 40 is below the unlocked 50, so its refusal comes from the missing level and not from
    // the lock.
    struct Case {
        const char* name;
        std::uint32_t level;
        std::uint32_t unlocked;
        std::uint32_t lives;
        std::uint32_t livesAfter;
        bool starts;
    } cases[] = {
        {"level 5 is free", 5, 20, 3, 3, true},
        {"level 6 costs a life", 6, 20, 3, 2, true},
        {"locked level does nothing", 8, 7, 3, 3, false},
        {"no lives opens the lives flow", 2, 20, 0, 0, false},
        {"a level that does not exist spends nothing", 40, 50, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.member.unlockedLevel = c.unlocked;
        world.member.lives = c.lives;
        // The refill clock runs from now, so the profile adds no lives while starting.
        world.member.liveTimerStart = world.loop.clock.epochMs();
        world.registry.game.log.calls.clear();
        const auto id = run().runId();
        run().startLevel(c.level);
        world.loop.drain();
        EXPECT_EQ(world.member.lives, c.livesAfter);
        EXPECT_EQ(run().runId() != id, c.starts);
        // A start that goes through sends one action; a refused one sends none.
        EXPECT_EQ(actions().size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(run().phase(), Phase::Running);
        }
        // Leaves the started run through the pause prompt, so that the next case begins from the
        // menu.
        run().pauseGame();
        if (cui.confirm) cui.confirm->resolve(true);  // leave
        world.loop.drain();
    }
    // The screen log is not cleared between cases, so this covers the whole table: only the case
    // with no lives opens that flow.
    EXPECT_EQ(cui.count("showAddBalls"), 1);
}

TEST_F(CRunTest, StorySpeedsOnATouchDevice) {
    world.member.unlockedLevel = 10;
    // Set before the start, because the speeds are checked right after the build with no frame in
    // between.
    world.registry.game.tactile = true;
    run().startLevel(10);
    world.loop.drain();
    ASSERT_NE(G::runner(), nullptr);
    EXPECT_NEAR(G::runner()->speed, 364.5, 1e-9);
    EXPECT_NEAR(G::runner()->maxSpeed, 414, 1e-9);
    EXPECT_NEAR(G::runner()->acceleration, 0.0099, 1e-12);
}

TEST_F(CRunTest, FallThenRefusedOfferEndsAnArcadeRunAndRecordsIt) {
    startArcade();
    G::runner()->coins = 12;
    G::runner()->score = 345;
    G::runner()->die(2);
    EXPECT_EQ(run().phase(), Phase::Fallen);
    // 59 frames are about 983 ms, still short of the second. Two more make about 1017 ms, and the
    // offer comes up.
    frames(59);
    EXPECT_EQ(cui.count("showContinueDialog"), 0);
    frames(2);  // one second after the fall
    ASSERT_EQ(cui.count("showContinueDialog"), 1);
    // Refusing rejects the promise. The run ends when the loop is drained, not inside this call.
    cui.offer->reject(lib::Value("cancelled"));
    world.loop.drain();
    EXPECT_EQ(run().phase(), Phase::Menu);
    EXPECT_EQ(G::runner(), nullptr);
    EXPECT_EQ(world.member.arcadeHighScore, 345u);
    // The 12 coins picked up in the run are paid into the profile even though the run was lost.
    EXPECT_EQ(world.member.tokens, 12u);
    ASSERT_TRUE(run().lastScore());
    EXPECT_FALSE(run().lastScore()->success);
    EXPECT_EQ(cui.count("showGameOver"), 1);
    // A slowed or stopped speed left behind here would carry over into the menu and the next run.
    EXPECT_EQ(world.scene.frameSpeed, 1);
}

TEST_F(CRunTest, TakenOfferGetsTheRunnerUp) {
    startArcade();
    G::runner()->die(2);
    frames(61);
    cui.offer->resolve(true);
    world.loop.drain();
    EXPECT_FALSE(G::runner()->isDead);
    EXPECT_TRUE(G::runner()->hasPowerup("invincibility"));
    // The phase goes from Fallen back to Running without a new start call.
    EXPECT_EQ(run().phase(), Phase::Running);
}

TEST_F(CRunTest, ContinueOfferOfALeftRunNeverActsOnTheNextRun) {
    startArcade();
    G::runner()->die(2);
    run().pauseGame();
    cui.confirm->resolve(true);  // leaves before the offer comes up
    world.loop.drain();
    // The delayed offer was queued by the fall, and leaving the run must drop it.
    EXPECT_EQ(run().pendingRunCalls(), 0u);
    startArcade();
    // Two seconds, twice the delay of the offer, so a call left over from the first run would have
    // shown up by now.
    frames(120);
    EXPECT_EQ(cui.count("showContinueDialog"), 0);
    EXPECT_EQ(run().phase(), Phase::Running);

    // An offer already open when another run begins settles into nothing. (The pause button
    // asks nothing while the offer counts down.)
    G::runner()->die(2);
    frames(61);
    ASSERT_TRUE(cui.offer);
    // Kept as a copy because another offer would replace the stored one, and this test has to
    // settle the old one later.
    lib::Deferred oldOffer = *cui.offer;
    const int prompts = static_cast<int>(std::count_if(
        cui.log.calls.begin(), cui.log.calls.end(), [](const std::string& c) { return c.starts_with("showConfirm"); }));
    run().pauseGame();
    EXPECT_EQ(std::count_if(cui.log.calls.begin(), cui.log.calls.end(),
                            [](const std::string& c) { return c.starts_with("showConfirm"); }),
              prompts);
    // A start is accepted while the runner lies fallen, unlike one made during loading.
    startArcade();
    // For the current run this answer would mean game over; coming from the replaced run it must
    // change nothing.
    oldOffer.reject(lib::Value("cancelled"));
    world.loop.drain();
    EXPECT_EQ(run().phase(), Phase::Running);
    EXPECT_EQ(cui.count("showGameOver"), 0);
}

TEST_F(CRunTest, ShotEndsTheLevelFourSecondsLaterWithTheBonus) {
    world.member.unlockedLevel = 3;
    run().startLevel(3);
    world.loop.drain();
    frames(1);
    G::runner()->score = 1000;
    G::runner()->coins = 7;
    G::runner()->shoot();
    EXPECT_EQ(run().phase(), Phase::Shooting);
    EXPECT_EQ(world.scene.frameSpeed, CRun::kShotSpeedFactor);
    frames(67);  // just past 1.1 s
    auto& sounds = world.registry.sound.log.calls;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playGoal"), 1);
    // 67 and 180 frames make 247, about 4.12 s after the shot and so just past the four seconds.
    frames(180);
    EXPECT_EQ(run().phase(), Phase::Menu);
    ASSERT_TRUE(run().lastScore());
    EXPECT_TRUE(run().lastScore()->success);
    EXPECT_EQ(run().lastScore()->endBonusTokens, 200u);  // first win of level 3
    EXPECT_EQ(run().lastScore()->tokens, 7u);
    // Level 3 was the last one unlocked, so winning it opens level 4.
    EXPECT_EQ(world.member.unlockedLevel, 4u);
    // The 200 bonus tokens and the 7 coins are added together.
    EXPECT_EQ(world.member.tokens, 207u);
    // The stars are read from the score itself, so this checks that the action and the score
    // agree, not how stars are worked out.
    EXPECT_EQ(actions().back(), R"(addAction /level/success {"level":3,"stars":)" +
                                    std::to_string(run().lastScore()->stars) + R"(,"score":1000})");
}

TEST_F(CRunTest, LeavingDuringTheShotCancelsTheLevelEnd) {
    world.member.unlockedLevel = 3;
    run().startLevel(3);
    world.loop.drain();
    G::runner()->shoot();
    // Half a second is before both the goal sound at 1.1 s and the level end at four, so both are
    // still to come when the run is left.
    frames(30);
    run().pauseGame();
    cui.confirm->resolve(true);
    world.loop.drain();
    EXPECT_EQ(cui.menus, 1);
    EXPECT_EQ(run().pendingRunCalls(), 0u);
    // Five seconds is past both delays; a call that survived would play the sound or record a
    // score.
    frames(300);
    EXPECT_FALSE(run().lastScore());
    EXPECT_EQ(world.member.unlockedLevel, 3u);
    auto& sounds = world.registry.sound.log.calls;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playGoal"), 0);
}

TEST_F(CRunTest, PausePromptNoResumesAndReadyPromptAsksUntilYes) {
    startArcade();
    run().pauseGame();
    EXPECT_TRUE(run().paused());
    cui.confirm->reject(lib::Value("cancelled"));
    world.loop.drain();
    EXPECT_EQ(run().phase(), Phase::Running);
    run().pauseGame(true);
    // In this form a "no" does not resume: the question is asked again and the run stays paused.
    cui.confirm->reject(lib::Value("cancelled"));
    world.loop.drain();
    EXPECT_TRUE(run().paused());
    EXPECT_EQ(cui.count("showConfirm lib.general.ready?"), 2);
    // The stored prompt is now the second one, since the repeated question replaced the first.
    cui.confirm->resolve(true);
    world.loop.drain();
    EXPECT_EQ(run().phase(), Phase::Running);
}

TEST_F(CRunTest, TutorialModeRefusesInputUntilAWaitLetsTheAwaitedOneThrough) {
    startArcade();
    run().setTutoMode(true);
    MainPlayer* runner = G::runner();
    world.input.triggerInput(game::RunnerCommand::Left);
    EXPECT_EQ(runner->mainBehaviour()->lane(), 0);
    bool resolved = false;
    run().waitForInput(game::RunnerCommand::Up).then([&] { resolved = true; });
    EXPECT_TRUE(run().paused());
    // The wait is for Up, so Left is still refused, as the unchanged lane shows at the end.
    world.input.triggerInput(game::RunnerCommand::Left);
    world.input.triggerInput(game::RunnerCommand::Up);
    EXPECT_GT(runner->verticalSpeed, 0);  // applied before the wait ends
    // The run resumes inside the input call, while the promise is checked after the drain below.
    EXPECT_FALSE(run().paused());
    world.loop.drain();
    EXPECT_TRUE(resolved);
    // None means that the lesson is on and awaits no input, which differs from the empty value set
    // when tutorial mode is off.
    EXPECT_EQ(runner->tutoWantedInput, std::optional(game::RunnerCommand::None));
    EXPECT_EQ(runner->mainBehaviour()->lane(), 0);
    run().cancelWaitForInput();  // nothing pending
    EXPECT_FALSE(run().paused());
}

TEST_F(CRunTest, OnePromptOrOfferAtATimeAndTheRunsDialogsCloseWithIt) {
    startArcade();
    const std::string leave = "showConfirm general.confirmExitGame";
    // A pause while the runner falls: the offer waits for the answer.
    G::runner()->die(2);
    run().pauseGame();
    run().pauseGame();  // pressed again while asking
    EXPECT_EQ(cui.count(leave), 1);
    // Well past the one-second delay, so the offer is due by now and held back only by the open
    // prompt.
    frames(120);
    EXPECT_EQ(cui.count("showContinueDialog"), 0) << "held back behind the prompt";
    cui.confirm->reject(lib::Value("cancelled"));
    world.loop.drain();
    // The answer alone brings the held offer up; no further frame is run.
    EXPECT_EQ(cui.count("showContinueDialog"), 1);
    EXPECT_EQ(run().phase(), Phase::Fallen);

    // A pause while the offer counts down starts nothing.
    run().pauseGame();
    EXPECT_EQ(cui.count(leave), 1);
    EXPECT_FALSE(run().paused());
    // Taken as a base because the dialogs may have been closed earlier in the test; only the one
    // extra call matters.
    const int closes = cui.count("closeRunDialogs");
    cui.offer->reject(lib::Value("cancelled"));
    world.loop.drain();
    EXPECT_EQ(run().phase(), Phase::Menu);
    EXPECT_EQ(cui.count("closeRunDialogs"), closes + 1) << "the run's dialogs close with it";
}

TEST_F(CRunTest, ALessonWaitEndsWithItsRun) {
    startArcade();
    run().setTutoMode(true);
    bool settled = false;
    run().waitForInput(game::RunnerCommand::Left).then([&] { settled = true; });
    ASSERT_TRUE(run().paused());
    // The run is paused by the wait at this point, yet a new start is accepted and must come up
    // unpaused.
    startArcade();  // another run begins
    world.loop.drain();
    EXPECT_TRUE(settled) << "the lesson is let go";
    EXPECT_EQ(run().phase(), Phase::Running);
    // The old wait was for this same input, so it must not react once its run is gone.
    world.input.triggerInput(game::RunnerCommand::Left);
    EXPECT_FALSE(run().paused());
}

TEST_F(CRunTest, TutorialFollowsTheRunnerInTutorialModeOnly) {
    run().startLevel(0);
    world.loop.drain();
    auto& calls = world.registry.tutorial.log.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "startLevel 0");
    // Outside tutorial mode these ticks reach the runner but send the tutorial no update.
    frames(3);
    EXPECT_EQ(calls.size(), 1u);
    run().setTutoMode(true);
    EXPECT_EQ(G::runner()->tutoWantedInput, std::optional(game::RunnerCommand::None));
    frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls.back().starts_with("update 0 "));
    run().setTutoMode(false);
    EXPECT_FALSE(G::runner()->tutoWantedInput.has_value());
}

TEST_F(CRunTest, FailedRunAssetsGoBackToTheMenu) {
    struct FailingC3D : C3D {
        lib::Promise loadRun() override { return lib::Promise::rejectedWith(lib::Value("timeout")); }
    } c3d;
    G::c3d = &c3d;
    run().startArcade();
    world.loop.drain();
    EXPECT_EQ(run().phase(), Phase::Menu);
    EXPECT_EQ(cui.count("hideLoadingModal"), 1);
    EXPECT_EQ(cui.menus, 1);
    EXPECT_EQ(G::runner(), nullptr);
    // The replacement is a local object, so the pointer must be put back before the scope ends.
    G::c3d = RegistrySnapshot::initial().c3d;
}

}
