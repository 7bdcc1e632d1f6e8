/*
 * Boots the game object with a real asset manager on a manual loop, then plays an arcade run until
 * its runner exists. Promises settle only while the test drains and advances the loop, so both
 * waits are loops with a fixed limit. Along the way it compares the registry's pointers with the
 * objects that own them, and after the game object is gone it checks that the scene pointer is
 * back to its initial value.
 */
#include <gtest/gtest.h>

#include "game/controller/c3d_scene.hpp"
#include "game/controller/c_assets.hpp"
#include "game/controller/c_main.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "lib/loading/asset_names.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/fake_app_stage.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/manual_loop.hpp"

namespace {

// The game object with its asset manager, booted as the start-up does: the manager's stage
// set-up, the folder chain over the packaged folder, the scene and display, the hooks, then
// ready().
TEST(CMain, ReadyPutsTheRunsViewsOnTheAssetManagersSceneAndFillsAssetsAndC3D) {
    testing_support::ScopedRegistry registry;
    testing_support::ManualLoop loop;
    ASSERT_TRUE(testing_support::loadPackagedLevels());
    lib::setPackagedDirectory(ZLM_ASSETS_DIR);
    testing_support::FakeAppStage stage;
    // Declared outside the block below, like the loop and the stage, so that it outlives the asset
    // manager that refers to it.
    platform::TweenManager tweens;
    {
        game::CMain main("1.5", stage);
        main.setGameAssets(std::make_unique<game::CAssets>(
            lib::MiniGameAssetsContext{loop.loop, tweens, std::make_shared<platform::FontRegistry>()}));
        game::CAssets& assets = *main.gameAssets();
        EXPECT_EQ(main.assets, &assets);
        assets.init(main);
        assets.setupFolder(assets.makeFolderChain(""));
        lib::Promise up = assets.setup();
        lib::Promise files = assets.loadGame();
        // Gives up after 1000 rounds of 16 ms, so a promise that never settles fails the test
        // instead of hanging it.
        for (int i = 0; (up.isPending() || files.isPending()) && i < 1000; ++i) {
            loop.drain();
            loop.advance(16);
        }
        ASSERT_TRUE(up.isFulfilled());
        main.ready();
        EXPECT_EQ(main.gameAssets(), &assets);
        EXPECT_EQ(game::G::levels, &assets.levels());
        EXPECT_FALSE(game::G::levels->levels.empty()) << "the boot's level tables are the registry's";
        ASSERT_NE(main.c3d(), nullptr);
        EXPECT_EQ(game::G::c3d, main.c3d());

        // The scene's tick is the run's: a started arcade run moves its runner.
        game::G::crun->startArcade();
        for (int i = 0; i < 600 && !game::G::runner(); ++i) {
            loop.advance(16);
            loop.drain();
            // Frames are driven by hand on the loop's clock.
            assets.frame(loop.loop.nowMs());
        }
        ASSERT_NE(game::G::runner(), nullptr) << "the warm-up and the run's start went through";
        EXPECT_GT(assets.scene()->root().childCount(), 0u);
    }
    EXPECT_EQ(game::G::c3d, game::RegistrySnapshot::initial().c3d);
    lib::setPackagedDirectory({});
}

}
