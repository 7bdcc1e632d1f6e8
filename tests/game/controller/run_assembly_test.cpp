// The run assembly's tuning: read once at set-up from the game object's configuration, and
// the packaged record again once the assembly goes; the chase camera's far plane from it.
#include "game/controller/run_assembly.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game/controller/c_camera.hpp"
#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "platform/scene/camera.hpp"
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

// Without a far plane of its own the assembly takes the configuration's for the device's
// quality level (a game object with no services answers the best quality); one it is given
// stays, as where a view is laid out for that far plane already.
TEST(RunAssembly, TheChaseCameraSeesAsFarAsTheConfigurationSaysUnlessTold) {
    lib::Json config = testing_support::shippedRunConfig();
    config["cameraFarHigh"] = 4200;
    testing_support::RunWorldGround ground(config, 7);
    platform::scene::Camera camera;
    game::RunAssembly::Options byDevice;
    byDevice.camera = &camera;
    auto run = std::make_unique<game::RunAssembly>(ground.registry.game.object, byDevice);
    EXPECT_EQ(run->farPlane, 4200);
    EXPECT_EQ(camera.farPlane(), 4200);
    run.reset();

    game::RunAssembly::Options told;
    told.camera = &camera;
    told.farPlane = 3000;
    run = std::make_unique<game::RunAssembly>(ground.registry.game.object, told);
    EXPECT_EQ(camera.farPlane(), 3000);
}

}
