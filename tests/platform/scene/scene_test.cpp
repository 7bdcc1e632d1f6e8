/*
 * Runs whole frames of a Scene against SceneRendererNull and reads back what was submitted, so no
 * GPU is needed. A test puts squares under the scene root, hooks signals, calls frame() with a
 * time in milliseconds, then looks at the last draws and the frame statistics. Together the tests
 * pin the order within a frame: updates, before-draw callbacks, culling and batching, rendering,
 * after-draw callbacks. One test calls DrawListBuilder directly to see the vertex order inside a
 * batch.
 */
#include "platform/scene/scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/draw_list_builder.hpp"
#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene_renderer_null.hpp"
#include "platform/scene/scene_test_helpers.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/test_models.hpp"
#include "platform/scene/texture.hpp"
#include "support/manual_loop.hpp"

namespace platform::scene {
namespace {

using testing_support::squareMesh;

// The renderer is declared before the scene because the scene is constructed from it; members are
// built in this order and destroyed in reverse, so the renderer outlives the scene. The camera
// stands at z -190 and looks towards +z: a square at the default z 100 is in view, one at z -2000
// is behind it.
struct SceneFixture : ::testing::Test {
    SceneRendererNull renderer;
    Scene scene{renderer};

    SceneFixture() {
        scene.setViewport(0, 0, 640, 960);
        scene.camera().setPosition({0, 180, -190});
        scene.camera().lookAt({0, 110, 0});
        scene.camera().setFieldOfViewDegrees(93);
    }
    // The root owns the new mesh; the returned reference is good while the mesh exists, even after
    // it is detached into another owner.
    Mesh& addSquare(const std::string& name, std::shared_ptr<Material> material, glm::vec3 at = {0, 0, 100}) {
        auto& mesh = scene.root().addChild(squareMesh(name, std::move(material)));
        mesh.setPosition(at);
        return *mesh.asMesh();
    }
};

TEST_F(SceneFixture, OneFrameRunsItsStepsInOrder) {
    std::vector<std::string> log;
    Mesh& mesh = addSquare("m", std::make_shared<Material>("a"));
    // One update per frame whatever time has passed, so the log has a fixed length.
    scene.setStepMode(Scene::StepMode::OncePerFrame);
    scene.signalUpdate.add([&](double) { log.push_back("update"); });
    scene.signalBeforeDraw.add([&] { log.push_back("before"); });
    // The frame counter in the text shows which side of the renderer's work a callback is on: 0
    // before the draw is submitted, 1 after it.
    mesh.signalBeforeDraw.add([&](Mesh&) { log.push_back("mesh before " + std::to_string(renderer.frames())); });
    mesh.signalAfterDraw.add([&](Mesh&) { log.push_back("mesh after " + std::to_string(renderer.frames())); });
    scene.signalRender.add([&] { log.push_back("render"); });
    scene.signalAfterDraw.add([&] { log.push_back("after"); });
    scene.frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "before", "mesh before 0", "mesh after 1", "render", "after"}));
    EXPECT_EQ(scene.renderedFrames(), 1u);
}

TEST_F(SceneFixture, MeshCallbacksFireForHiddenAndCulledMeshes) {
    Mesh& shown = addSquare("shown", std::make_shared<Material>("a"));
    Mesh& hidden = addSquare("hidden", std::make_shared<Material>("a"));
    hidden.setVisible(false);
    auto& group = scene.root().addChild(std::make_unique<SceneNode>("group"));
    group.setVisible(false);
    // This mesh's own flag is still visible; it is the hidden group above it that keeps it from
    // being drawn.
    Mesh& underHidden = *group.addChild(squareMesh("under", std::make_shared<Material>("a"))).asMesh();
    Mesh& behind = addSquare("behind", std::make_shared<Material>("a"), {0, 0, -2000});
    int calls = 0;
    for (Mesh* m : {&shown, &hidden, &underHidden, &behind}) {
        m->signalBeforeDraw.add([&](Mesh&) { ++calls; });
        m->signalAfterDraw.add([&](Mesh&) { ++calls; });
    }
    scene.frame(0);
    scene.frame(16);
    // Four meshes, two signals and two frames make 16 calls. The statistics cover the last frame
    // alone: one drawn, one culled, and the two hidden ones counted in neither.
    EXPECT_EQ(calls, 4 * 2 * 2);
    EXPECT_EQ(scene.lastFrameStats().meshesDrawn, 1u);
    EXPECT_EQ(scene.lastFrameStats().meshesCulled, 1u);
    EXPECT_EQ(renderer.lastDraws().size(), 1u);
}

TEST_F(SceneFixture, BeforeDrawMovesCountInTheSameFrame) {
    // The shadow follows the body from the body's before-draw, whichever comes first in the tree.
    Mesh& shadow = addSquare("shadow", std::make_shared<Material>("s"), {0, 0, -2000});
    Mesh& body = addSquare("body", std::make_shared<Material>("b"));
    // At the moment shadow's own turn comes it is still at z -2000. Culling must therefore wait
    // until the before-draw callbacks of the whole tree are done, or shadow would count as culled.
    body.signalBeforeDraw.add([&](Mesh&) { shadow.setZ(100); });
    scene.frame(0);
    EXPECT_EQ(scene.lastFrameStats().meshesCulled, 0u);
}

TEST_F(SceneFixture, MeshesRemovedDuringTheFrameGetNoMoreCallbacks) {
    Mesh& first = addSquare("first", std::make_shared<Material>("a"));
    Mesh& second = addSquare("second", std::make_shared<Material>("a"));
    std::unique_ptr<SceneNode> kept;
    int secondCalls = 0;
    // Runs before second gets its turn. In this frame kept holds the detached mesh alive with its
    // callbacks still connected, so the count of 0 shows that the scene skips it for having left
    // the tree.
    first.signalBeforeDraw.add([&](Mesh&) { kept = second.detach(); });
    second.signalBeforeDraw.add([&](Mesh&) { ++secondCalls; });
    second.signalAfterDraw.add([&](Mesh&) { ++secondCalls; });
    first.signalAfterDraw.add(
        [&](Mesh&) { scene.root().addChild(squareMesh("added", std::make_shared<Material>("a"))); });
    scene.frame(0);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(scene.lastFrameStats().meshesDrawn, 1u);
    scene.frame(16);
    // The callback adds a square after every draw: the one from frame 1 is drawn in frame 2, and
    // the one added at the end of frame 2 comes too late to count.
    EXPECT_EQ(scene.lastFrameStats().meshesDrawn, 2u);  // the one added after the last draw
}

TEST_F(SceneFixture, FixedStepsCatchUpRealTimeAndOncePerFrameDoesNot) {
    testing_support::ManualLoop loop;
    std::vector<double> updates;
    scene.signalUpdate.add([&](double ms) { updates.push_back(ms); });
    // Declared after the loop and so destroyed before it, while the signal it was made from still
    // exists.
    platform::ScopedConnection tick(loop.loop.signalFrame,
                                    loop.loop.signalFrame.add([&](double now) { scene.frame(now); }));
    // Loop turns every 12.5 ms; frames come every 1/60 s, so at 12.5, 37.5 and 62.5 ms.
    for (int turn = 0; turn < 5; ++turn) {
        loop.clock.advance(12.5);
        loop.loop.runTurn();
    }
    ASSERT_EQ(updates.size(), 3u);  // 50 ms of real time since the first frame, in steps
    // Frames are 25 ms apart, yet updates get the fixed step of 16.67 ms. From 12.5 to 62.5 ms
    // there are 50 ms, which is three steps.
    for (double ms : updates) EXPECT_NEAR(ms, 1000.0 / 60, 1e-9);

    updates.clear();
    scene.setStepMode(Scene::StepMode::OncePerFrame);
    // The clock stands at 62.5 ms, so this frame is at 102.5 and its single update gets the full
    // 40 ms.
    scene.frame(loop.clock.nowMs() + 40);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0], 40, 1e-9);

    updates.clear();
    scene.setStepMode(Scene::StepMode::FixedCatchUp);
    // 5000 ms after the previous frame would be 300 steps of 1/60 s. Without the cap, a long stall
    // would be followed by a burst of updates.
    scene.frame(loop.clock.nowMs() + 40 + 5000);  // a long stall: capped, the rest dropped
    EXPECT_EQ(updates.size(), std::size_t(Scene::kMaxCatchUpSteps));
}

TEST_F(SceneFixture, BatchesByTextureAndLayerAndBlendsTheUpperLayers) {
    auto shirt = Texture::solid(0xFF0000FF), body = Texture::solid(0xFFFFFFFF);
    auto bodyMaterial = std::make_shared<Material>("body", body);
    for (int i = 0; i < 10; ++i) {
        // Ten characters: same body texture in two colours, one of two shirts.
        auto tinted = std::make_shared<Material>("tint", body, i % 2 ? 0xFF0000 : 0x00FF00);
        // Tinted and untinted bodies share a texture and must share a draw, so colour can't be
        // part of what splits batches.
        addSquare("a" + std::to_string(i), i % 2 ? bodyMaterial : tinted, {i * 10.0f - 50, 0, 200});
        addSquare("s" + std::to_string(i), std::make_shared<Material>("Player", i < 5 ? shirt : body), {0, 0, 220});
        // None of these materials is given an opacity, so the blending expected of the last two
        // draws comes from the layer.
        addSquare("h" + std::to_string(i), std::make_shared<Material>("1020", shirt), {0, 0, 240}).setLayer(4);
        addSquare("z" + std::to_string(i), std::make_shared<Material>("Shadow", body), {0, 0, 260}).setLayer(5);
    }
    scene.setClearColour(0x87CEEB);
    scene.frame(0);
    const auto& draws = renderer.lastDraws();
    ASSERT_EQ(draws.size(), 4u);  // layer 3: two textures; layer 4: one; layer 5: one
    EXPECT_EQ(draws[0].layer, 0);
    EXPECT_EQ(draws[0].texture, body.get());
    // Ten bodies and the five "Player" squares with i >= 5 use the body texture: 15 squares of 2
    // triangles. Over the four draws, 40 squares make the 80 triangles checked below.
    EXPECT_EQ(draws[0].triangles, 2u * 15);
    EXPECT_FALSE(draws[0].blend);
    EXPECT_TRUE(draws[2].blend);
    EXPECT_FALSE(draws[2].depthWrite);
    EXPECT_EQ(draws[3].layer, 5);
    EXPECT_TRUE(draws[3].blend);
    EXPECT_EQ(renderer.lastTriangles(), 80u);
    EXPECT_EQ(renderer.lastClearColour(), 0x87CEEBu);
    EXPECT_TRUE(renderer.lastMirrored());
}

TEST_F(SceneFixture, TwoSidedTranslucentAndMaskedMaterialsGetTheirOwnBatch) {
    auto tex = Texture::solid(0xFFFFFFFF);
    // The four squares share one texture and one layer, leaving the material state as the reason
    // to split. Draws are expected in the order the squares were added, so the glass is index 2
    // and the net index 3.
    addSquare("one", std::make_shared<Material>("a", tex));
    auto twoSided = std::make_shared<Material>("b", tex);
    twoSided->setTwoSided(true);
    addSquare("two", twoSided);
    addSquare("glass", std::make_shared<Material>("c", tex, 0xFFFFFF, 0.5f));
    auto masked = std::make_shared<Material>("d", tex);
    masked->setAlphaMask(0.5f);
    addSquare("net", masked);
    scene.frame(0);
    const auto& draws = renderer.lastDraws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_TRUE(draws[0].cullBack);
    EXPECT_FALSE(draws[1].cullBack);
    EXPECT_TRUE(draws[2].blend);
    EXPECT_EQ(draws[0].alphaCut, 0.0f);
    EXPECT_EQ(draws[3].alphaCut, 0.5f);
}

TEST_F(SceneFixture, SkyDrawsFirstWithoutDepth) {
    // An 8 by 6 picture is the 4 by 3 cross with cells of 2 by 2 pixels, at 4 bytes a pixel.
    auto sky = SkyBox::fromCross(std::make_shared<Texture>(8, 6, std::vector<std::uint8_t>(8 * 6 * 4, 255)));
    ASSERT_TRUE(sky) << sky.error;
    scene.setSkyBox(std::move(sky.value));
    addSquare("m", std::make_shared<Material>("a"));
    scene.frame(0);
    ASSERT_EQ(renderer.lastDraws().size(), 2u);
    EXPECT_EQ(renderer.lastDraws()[0].kind, DrawCommand::Kind::Sky);
    EXPECT_EQ(renderer.lastDraws()[0].triangles, 12u);
    // The sky must leave the depth buffer alone, or it could hide the meshes drawn after it.
    EXPECT_FALSE(renderer.lastDraws()[0].depthWrite);
}

TEST_F(SceneFixture, SkinnedMeshFollowsItsPosedJoints) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "m");
    ASSERT_TRUE(loaded) << loaded.error;
    SceneNode& model = scene.root().addChild(std::move(loaded.value));
    model.setPosition({0, 0, 100});
    model.poseAtFrame(30);  // hips up 30, arm turned 45 degrees
    Mesh& body = *model.childByName("player_body")->asMesh();
    std::optional<glm::mat4> hipsInScene;
    // boneTransform leaves out where the mesh stands in the scene; multiplying by drawnMatrix adds
    // it. The hips get y 30 from the pose and z 100 from the model's position.
    body.signalAfterDraw.add([&](Mesh& m) { hipsInScene = m.drawnMatrix() * *m.boneTransform("hips"); });
    scene.frame(0);
    ASSERT_TRUE(hipsInScene.has_value());
    EXPECT_NEAR((*hipsInScene)[3].y, 30, 1e-4);
    EXPECT_NEAR((*hipsInScene)[3].z, 100, 1e-4);
    auto arm = body.boneTransform("arm");
    EXPECT_NEAR((*arm)[3].y, 40, 1e-4);  // 10 above the hips
}

TEST_F(SceneFixture, StopEndsFramesAndFreesTheGpu) {
    int renders = 0;
    scene.signalRender.add([&] { ++renders; });
    scene.frame(0);
    scene.stop();
    // The second stop must do nothing, which the single release confirms, and the frame after it
    // must not reach signalRender.
    scene.stop();
    scene.frame(16);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(renderer.releases(), 1);
}

TEST_F(SceneFixture, OpaqueMeshesAreLaidOutNearestFirstBlendedOnesInTreeOrder) {
    // The depth test then turns away what the near ones hide; blended ones must keep their order.
    auto opaque = std::make_shared<Material>("a");
    auto glass = std::make_shared<Material>("g", nullptr, 0xFFFFFF, 0.5f);
    addSquare("far", opaque, {0, 0, 600});
    addSquare("near", opaque, {0, 0, 100});
    addSquare("far glass", glass, {0, 0, 600});
    addSquare("near glass", glass, {0, 0, 100});
    // Squares of one material share a draw, so their order shows only in the batch buffers, which
    // the builder's frame exposes.
    DrawListBuilder builder;
    const RenderFrame& frame = builder.build(scene.root(), scene.camera(), {0, 0, 640, 960}, 0, nullptr);
    ASSERT_EQ(frame.draws.size(), 2u);
    // Follows the draw's first index to its vertex, which belongs to the square laid out first in
    // the batch.
    const auto firstZ = [&](const DrawCommand& draw) {
        return frame.batchVertices[frame.batchIndices[draw.firstIndex]].position.z;
    };
    EXPECT_FALSE(frame.draws[0].blend);
    // A square of size 10 reaches 5 either way, so the near one gives 95 or 105 and the far one
    // 595 or 605; a tolerance of 10 tells them apart.
    EXPECT_NEAR(firstZ(frame.draws[0]), 100, 10);  // within the square
    EXPECT_TRUE(frame.draws[1].blend);
    EXPECT_NEAR(firstZ(frame.draws[1]), 600, 10);
}

}
}
