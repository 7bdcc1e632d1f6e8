// The tools' headless run stands on its own loop and puts back the one installed before it, so
// a program (a seed finder running many proofs) keeps its own loop between runs.
#include "headless/headless_run.hpp"

#include <gtest/gtest.h>

#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "support/manual_loop.hpp"

TEST(HeadlessRun, RunsOnItsOwnLoopAndPutsTheProgramsLoopBack) {
    testing_support::ManualLoop program;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lib::Json config = game::RunTuning::packagedConfig();
        config["maxLives"] = 3;
        {
            tools::HeadlessRun run(config);
            EXPECT_EQ(platform::EventLoop::installed(), &run.loop);
            EXPECT_EQ(game::G::tuning->maxLives, 3);
        }
        EXPECT_EQ(platform::EventLoop::installed(), &program.loop);
        EXPECT_EQ(game::G::tuning, &game::RunTuning::packaged());
    }
}

// The tools' game object keeps the saves in its account and pays nothing; its device answers
// the run's touch setting at full quality, so a replay plays as on the device it names.
TEST(HeadlessRun, TheGameObjectKeepsNothingAndAnswersTheTouchSetting) {
    tools::HeadlessRun run(game::RunTuning::packagedConfig());
    EXPECT_EQ(game::G::game, &run.game);
    EXPECT_FALSE(run.game.isTactile());
    run.tactile = true;
    EXPECT_TRUE(run.game.isTactile());
    EXPECT_EQ(run.game.quality(), 2);
    run.game.save(lib::Json{{"lives", 2}});
    run.game.localSave(lib::Json{{"lives", 1}});
    EXPECT_EQ(run.game.load(), (lib::Json{{"lives", 1}}));
    run.game.addAction("/level/start", lib::Json{{"level", 1}});
    EXPECT_TRUE(run.game.account().actions.empty());
    EXPECT_FALSE(run.game.consumePremium(1, "episode"));
    run.game.trackEvent("level", "start_1");
}
