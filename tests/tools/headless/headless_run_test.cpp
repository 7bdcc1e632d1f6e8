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
