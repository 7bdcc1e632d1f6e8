/*
 * Boots the asset manager over the packaged folder without a display, then checks the texture
 * scales by quality, the single loading of the run assets, and the menu scene's warm-up and shirt
 * release. A test builds an AssetsGame, whose constructor runs the boot steps in order and waits
 * for the last one. Later loads return promises that move on while settle turns the loop, so a
 * test settles a promise before it looks at the result.
 */
#include "game/controller/c_assets.hpp"

#include <gtest/gtest.h>

#include "game/registry_snapshot.hpp"

#include "game/controller/c3d_scene.hpp"
#include "game/model/map/elements/player_shop.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/device/device_api.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/texture.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/fake_app_stage.hpp"
#include "support/game/run_world.hpp"

namespace {

struct QualityDevice : lib::DeviceAPI {
    QualityDevice(platform::AppStage& stage, std::uint32_t quality) : lib::DeviceAPI(stage, std::nullopt, quality) {}
};

// The game's asset manager booted over the packaged folder on a headless run world.
struct AssetsGame {
    // The later members take references to the world, the stage and the tweens, so these must be
    // declared first: they are then built earlier and destroyed later.
    testing_support::RunWorld world;
    testing_support::FakeAppStage stage;
    platform::TweenManager tweens;
    lib::MiniGame shell{"1.5", stage};
    game::CAssets assets{{world.loop.loop, tweens, std::make_shared<platform::FontRegistry>()}};

    explicit AssetsGame(std::uint32_t quality = 2) {
        lib::setPackagedDirectory(ZLM_ASSETS_DIR);
        // The device is replaced before init, so the whole boot sees the wanted quality.
        shell.external().device = std::make_unique<QualityDevice>(stage, quality);
        assets.init(shell);
        assets.setupFolder(assets.makeFolderChain(""));
        (void)assets.setup();
        (void)assets.loadStart().silent();
        // Only this last promise is waited for; the start assets load in the same rounds.
        settle(assets.loadGame().silent());
    }
    // The packaged directory is set through a free function and outlives this object, so it is
    // emptied for the next test.
    ~AssetsGame() { lib::setPackagedDirectory({}); }

    // Each round runs the queued work, moves the clock by 16 and gives the manager a frame. The
    // limit of 10000 rounds ends the wait for a promise that never settles, so callers check its
    // state afterwards.
    void settle(const lib::Promise& p) {
        for (int i = 0; p.isPending() && i < 10000; ++i) {
            world.loop.drain();
            world.loop.advance(16);
            assets.frame(world.loop.loop.nowMs());
        }
    }
};

TEST(CAssets, ShirtScalesFollowTheQualityLevel) {
    struct Case {
        std::uint32_t quality;
        double shop, run;
    };
    // Run shirts use half the shop scale, for example 0.5 and 0.25 at quality 1. Level 7 must give
    // the same as 2, the highest level with its own scales.
    for (const Case& c : {Case{0, 0.25, 0.125}, Case{1, 0.5, 0.25}, Case{2, 1, 0.5}, Case{7, 1, 0.5}}) {
        SCOPED_TRACE(c.quality);
        AssetsGame g(c.quality);
        EXPECT_EQ(g.assets.shadersScales["default"], c.shop);
        for (const char* skin : game::CAssets::RUN_SKINS) {
            EXPECT_EQ(g.assets.shadersScales[std::string("3d/player/") + skin], c.run) << skin;
        }
    }
}

TEST(CAssets, RunAssetsLoadOnceWithTheirShirtsAndLayers) {
    AssetsGame g(1);
    EXPECT_TRUE(g.assets.hasModel3D("3d/field"));
    EXPECT_TRUE(g.assets.hasModel3D("3d/player_shop"));
    EXPECT_NE(g.assets.getImage("3d/skybox.jpg"), nullptr);
    g.assets.preloadRunAssets();
    lib::Promise first = g.assets.loadRunAssets();
    // A second call during the load must hand back the same promise and not start again.
    EXPECT_TRUE(first == g.assets.loadRunAssets());
    g.settle(first);
    ASSERT_TRUE(first.isFulfilled());
    auto shirt = g.assets.getShader("3d/player/1100");
    ASSERT_NE(shirt, nullptr);
    auto original = platform::scene::Texture::fromFile(std::string(ZLM_ASSETS_DIR) + "/3d/player/1100.png");
    ASSERT_TRUE(original);
    EXPECT_EQ(shirt->texture()->width(), original.value->width() / 4) << "quality 1: a quarter for run shirts";
    auto player = g.assets.loadedModel3D("3d/player");
    ASSERT_NE(player, nullptr);
    auto* shadow = player->childByName("Shadow_Player");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->layer(), 5);
}

TEST(C3DScene, TheWarmUpRunsOnceAndThePreviewedShirtsAreReleasedButTheWornOne) {
    AssetsGame g;
    g.world.registry.game.config["skins"] = lib::Json::parse(R"({"list": [1, 3, 4, 5, 9]})");
    game::C3DScene c3d(g.assets);
    game::G::c3d = &c3d;
    c3d.initMenuScene();
    ASSERT_NE(c3d.menuPlayer(), nullptr);
    lib::Promise run = c3d.loadRun();
    EXPECT_TRUE(run == c3d.loadRun());
    g.settle(run);
    ASSERT_TRUE(run.isFulfilled());
    const std::size_t placed = g.world.map.elements().size();
    EXPECT_GE(placed, 7u) << "the showcase player and the warm-up set";
    g.settle(c3d.loadRun());
    EXPECT_EQ(g.world.map.elements().size(), placed) << "no second warm-up";

    g.world.member.selectedSkin = 4;
    for (std::uint32_t id : {3u, 4u, 5u}) {
        auto key = "3d/player/" + std::to_string(1000 + id);
        auto copy = g.assets.getModel3D("3d/player_shop");
        lib::Promise p = g.assets.loadSkin3D(*copy, std::string("Player"), std::to_string(1000 + id));
        g.settle(p);
        c3d.previewSkin(id);
        // Gives the preview time to finish: a delay of 300 takes 19 rounds of 16.
        g.settle(lib::Promise::delay(lib::Value(true), 300));
    }
    // Shirt keys are 1000 plus the skin id, so the worn skin 4 keeps 1004 while 1003 and 1005 go.
    c3d.unloadSkins();
    EXPECT_EQ(g.assets.getShader("3d/player/1003"), nullptr);
    EXPECT_NE(g.assets.getShader("3d/player/1004"), nullptr);
    EXPECT_EQ(g.assets.getShader("3d/player/1005"), nullptr);
    EXPECT_TRUE(c3d.previewed().empty());
    // The scene is a local of this test, so the global must stop pointing at it before it is
    // destroyed.
    game::G::c3d = game::RegistrySnapshot::initial().c3d;
}

}
