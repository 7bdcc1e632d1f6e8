// The run assembly's tuning: read once at set-up from the game object's configuration, and
// the packaged record again once the assembly goes.
#include "game/controller/run_assembly.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "support/game/run_world.hpp"

namespace {

using game::G;
using game::RunTuning;

TEST(RunAssembly, ReadsTheTuningAtSetUpAndPutsThePackagedRecordBack) {
    lib::Json config = testing_support::shippedRunConfig();
    config["maxLives"] = 9;
    config["speed"]["arcade"]["min"] = 123;
    testing_support::RunWorldGround ground(config, 7);
    auto run = std::make_unique<game::RunAssembly>(ground.registry.game.object);
    ASSERT_EQ(G::tuning, &run->tuning);
    EXPECT_EQ(G::tuning->maxLives, 9);
    EXPECT_EQ(G::tuning->arcadeSpeed.min, 123);
    EXPECT_EQ(G::tuning->arcadeSpeed.max, RunTuning::packaged().arcadeSpeed.max);

    // A later change of the configuration waits for the next set-up.
    ground.registry.game.config["maxLives"] = 4;
    EXPECT_EQ(G::tuning->maxLives, 9);
    auto next = std::make_unique<game::RunAssembly>(ground.registry.game.object);
    EXPECT_EQ(G::tuning->maxLives, 4);
    run.reset();  // the older assembly leaves the newer one's record in place
    EXPECT_EQ(G::tuning, &next->tuning);
    next.reset();
    EXPECT_EQ(G::tuning, &RunTuning::packaged());
}

}
