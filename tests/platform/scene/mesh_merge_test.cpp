/*
 * Merges squares taken from cloned tiles with mergeMeshes and checks the sub-meshes, counts,
 * textures and position of the result. The inputs are raw Mesh pointers, so the models that own
 * them have to live through the call, while the merged mesh comes back as an owned value that can
 * be moved into a scene. The last test covers inputs for which the result must test false.
 */
#include "platform/scene/mesh_merge.hpp"

#include <gtest/gtest.h>

#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_null.hpp"
#include "platform/scene/scene_test_helpers.hpp"
#include "platform/scene/test_models.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {
namespace {

// A pitch tile: a ground square and a stand, as copies of one model are.
std::unique_ptr<SceneNode> tileModel(std::shared_ptr<const Texture> grass, std::shared_ptr<const Texture> crowd) {
    auto model = std::make_unique<SceneNode>("3d/field");
    model->addChild(testing_support::squareMesh("pitch", std::make_shared<Material>("Grass", grass), 854));
    model->addChild(testing_support::squareMesh("stands", std::make_shared<Material>("Crowd", crowd), 100));
    return model;
}

TEST(MeshMerge, CopiesOfOneTileBecomeOneSubMesh) {
    auto grass = Texture::solid(0x00FF00FF), crowd = Texture::solid(0xFF00FFFF);
    auto model = tileModel(grass, crowd);
    std::vector<std::unique_ptr<SceneNode>> copies;
    std::vector<const Mesh*> pitches, stands;
    for (int i = 0; i < 7; ++i) {
        // Clones get Material objects of their own, so ending with one sub-mesh means materials
        // are matched by what they hold, here the same texture, and not by address.
        copies.push_back(model->clone());
        copies.back()->childAt(0).setZ(float(i) * 854);
        copies.back()->childAt(1).setZ(float(i) * 854);
        pitches.push_back(copies.back()->childAt(0).asMesh());
        stands.push_back(copies.back()->childAt(1).asMesh());
    }
    auto merged = mergeMeshes("pitch", pitches);
    ASSERT_TRUE(merged) << merged.error;
    const Geometry& g = merged.value->geometry();
    EXPECT_EQ(g.subMeshes.size(), 1u);
    EXPECT_EQ(g.vertexCount(), 7u * 4);
    EXPECT_EQ(g.triangleCount(), 7u * 2);
    EXPECT_EQ(merged.value->material(0).texture(), grass);
    // The tile centres run from 0 to 6 * 854 = 5124, so the middle is 2562 = 3 * 854. That needs
    // the position of each node worked into the merged vertices.
    EXPECT_NEAR(merged.value->boundingSphere().centre.z, 3 * 854, 1e-2);

    // In the scene: the whole strip is one draw per mesh.
    SceneRendererNull renderer;
    Scene scene(renderer);
    scene.camera().setPosition({0, 180, -190});
    scene.camera().lookAt({0, 110, 0});
    auto& field = scene.root().addChild(std::make_unique<SceneNode>("field"));
    field.addChild(std::move(merged.value));
    auto mergedStands = mergeMeshes("stands", stands);
    ASSERT_TRUE(mergedStands);
    mergedStands.value->setLayer(1);
    field.addChild(std::move(mergedStands.value));
    scene.frame(0);
    EXPECT_EQ(renderer.lastDraws().size(), 2u);
}

TEST(MeshMerge, DifferentMaterialsStaySeparateSubMeshes) {
    auto grass = Texture::solid(0x00FF00FF), crowd = Texture::solid(0xFF00FFFF);
    auto model = tileModel(grass, crowd);
    // The pitch is listed twice and counts twice: two squares of 6 indices give 12 in sub-mesh 0,
    // and the stand gives 6 in sub-mesh 1. Sub-meshes follow the order in which their materials
    // first appear.
    const Mesh* both[] = {model->childAt(0).asMesh(), model->childAt(1).asMesh(), model->childAt(0).asMesh()};
    auto merged = mergeMeshes("mixed", both);
    ASSERT_TRUE(merged) << merged.error;
    EXPECT_EQ(merged.value->materialCount(), 2u);
    EXPECT_EQ(merged.value->geometry().subMeshes[0].indexCount, 12u);
    EXPECT_EQ(merged.value->geometry().subMeshes[1].indexCount, 6u);
}

TEST(MeshMerge, RefusesSkinnedAndEmptyInput) {
    auto loaded = loadGlb(testing_support::testModelGlb(), "m");
    ASSERT_TRUE(loaded);
    const Mesh* body[] = {loaded.value->childByName("player_body")->asMesh()};
    EXPECT_FALSE(mergeMeshes("body", body));
    // An empty list is a failure too, not an empty mesh.
    EXPECT_FALSE(mergeMeshes("none", {}));
}

}
}
