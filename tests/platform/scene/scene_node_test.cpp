/*
 * Exercises the node tree: name lookup, handing ownership in and out, matrix order, flags that
 * spread to children, and cloning. The cloning tests take a model from loadTestModel and compare
 * the copy with it, because a clone shares some data (geometry, skin) and needs its own of the
 * rest (nodes, materials, joint links).
 */
#include "platform/scene/scene_node.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene_test_helpers.hpp"
#include "platform/scene/test_models.hpp"

namespace platform::scene {
namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and so don't compile in a
// function that returns one. The std::move is needed since loaded.value is a member, which a
// return statement does not move by itself.
std::unique_ptr<SceneNode> loadTestModel() {
    auto loaded = loadGlb(testing_support::testModelGlb(), "3d/test");
    EXPECT_TRUE(loaded) << loaded.error;
    return std::move(loaded.value);
}

// A tree where a deep node and a later direct child share a name.
//   root → a → x(deep) ; root → b ; root → x(direct)
TEST(SceneNode, FindByNamePrefersDirectChildrenThenDepthFirst) {
    SceneNode root("root");
    auto& a = root.addChild(std::make_unique<SceneNode>("a"));
    auto& deep = a.addChild(std::make_unique<SceneNode>("x"));
    auto& deeper = a.childAt(0).addChild(std::make_unique<SceneNode>("y"));
    root.addChild(std::make_unique<SceneNode>("b")).addChild(std::make_unique<SceneNode>("y"));
    auto& direct = root.addChild(std::make_unique<SceneNode>("x"));

    EXPECT_EQ(root.findByName("x"), &direct);
    // The y under b is two levels down and the one under a is three, so this also rules out a
    // breadth-first search.
    EXPECT_EQ(root.findByName("y"), &deeper);  // below a, the first child, before b
    EXPECT_EQ(root.childByName("y"), nullptr);
    EXPECT_EQ(a.findByName("x"), &deep);
    EXPECT_EQ(root.findByName("missing"), nullptr);
}

TEST(SceneNode, RemoveAndDetachHandOwnershipBack) {
    SceneNode root;
    auto& child = root.addChild(std::make_unique<SceneNode>("c"));
    SceneNode other;
    // Asking a node that is not the parent gives null and leaves the child where it was, which the
    // detach below relies on.
    EXPECT_EQ(other.removeChild(child), nullptr);
    auto owned = child.detach();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->parent(), nullptr);
    EXPECT_EQ(root.childCount(), 0u);
    other.addChild(std::move(owned));
    EXPECT_EQ(other.childAt(0).parent(), &other);
}

TEST(SceneNode, MatrixIsTranslateYawRotationScale) {
    SceneNode parent, *child;
    parent.setPosition({100, 0, 50});
    parent.setYawDegrees(90);
    child = &parent.addChild(std::make_unique<SceneNode>());
    child->setPosition({0, 0, 10});
    child->setScale(2);
    glm::vec3 p = glm::vec3(child->sceneMatrix() * glm::vec4(1, 0, 0, 1));
    // Child's (1,0,0) doubled to (2,0,10) in the parent, which yaws +z onto +x.
    EXPECT_NEAR(p.x, 100 + 10, 1e-4);
    // A yaw of 90 takes (x, z) to (z, -x): (2, 10) becomes (10, -2), and adding the parent's (100,
    // 50) gives (110, 48).
    EXPECT_NEAR(p.z, 50 - 2, 1e-4);
    parent.turnYaw(-90);
    EXPECT_FLOAT_EQ(parent.yawDegrees(), 0);
}

TEST(SceneNode, LayersAndVisibilitySpreadDownWhenAsked) {
    auto model = loadTestModel();
    SceneNode& props = *model->childByName("Props");
    props.setLayerRecursive(2);
    EXPECT_EQ(model->findByName("pyramid_coin")->layer(), 2);
    EXPECT_EQ(model->childByName("Quad")->layer(), 0);
    model->setVisibleRecursive(false);
    EXPECT_FALSE(model->findByName("pyramid_coin")->visible());
    // The plain setter changes the flag of this one node, so Plot keeps the false that the
    // recursive call gave it.
    model->childByName("Props")->setVisible(true);
    EXPECT_TRUE(props.visible());
    EXPECT_FALSE(model->findByName("Plot")->visible());
}

TEST(SceneNode, CloneSharesGeometryButNotMaterials) {
    auto model = loadTestModel();
    // Set before cloning, so that the layer check further down shows node state being copied and
    // not a default.
    model->childByName("Quad")->setLayer(4);
    auto copy = model->clone();
    ASSERT_EQ(copy->childCount(), model->childCount());
    Mesh* original = model->childByName("player_body")->asMesh();
    Mesh* cloned = copy->childByName("player_body")->asMesh();
    EXPECT_EQ(&cloned->geometry(), &original->geometry());
    EXPECT_EQ(cloned->skin(), original->skin());
    EXPECT_NE(&cloned->material(0), &original->material(0));
    EXPECT_EQ(cloned->material(0).name(), "Player");
    EXPECT_EQ(copy->childByName("Quad")->layer(), 4);

    // The copy's joints and animated nodes are its own.
    EXPECT_EQ(cloned->joints()[0], copy->findByName("hips"));
    // Posing writes to the nodes themselves. If the copy still pointed at the model's hips, the
    // model would move to 40 as well.
    copy->poseAtFrame(40);
    EXPECT_FLOAT_EQ(copy->findByName("hips")->position().y, 40);
    EXPECT_FLOAT_EQ(model->findByName("hips")->position().y, 0);

    // Changing the copy's material leaves the original alone.
    cloned->material(0).setTwoSided(true);
    // Replaces the slot on the clone, after its old material was already made two-sided. The
    // original must notice neither the edit nor the swap.
    cloned->setMaterial(0, cloned->material(0).cloneWithTexture(nullptr));
    EXPECT_FALSE(original->material(0).twoSided());
}

TEST(SceneNode, CloneKeepsMaterialsSharedInsideTheCopy) {
    auto model = loadTestModel();
    auto copy = model->clone();
    // "Plot" and "Magnet" share the material "Props" in the file; so do their copies.
    EXPECT_EQ(&copy->findByName("Plot")->asMesh()->material(0), &copy->findByName("Magnet")->asMesh()->material(0));
    // Sharing stops at the edge of the copy: its two meshes use one new material, not the model's.
    EXPECT_NE(&copy->findByName("Plot")->asMesh()->material(0), &model->findByName("Plot")->asMesh()->material(0));
}

TEST(SceneNode, PartialCloneDropsWhatIsOutsideIt) {
    auto model = loadTestModel();
    auto coin = model->findByName("pyramid_coin")->clone();
    EXPECT_EQ(coin->name(), "pyramid_coin");
    EXPECT_EQ(coin->parent(), nullptr);
    auto body = model->childByName("player_body")->clone();
    // Its joints live elsewhere in the model: the copy keeps the bind pose.
    EXPECT_EQ(body->asMesh()->joints()[1], nullptr);
    // With a null joint there is no node to read a pose from, so the answer comes from the bind
    // pose, where the arm is at y 10. Column 3 of the matrix is the translation.
    auto bone = body->asMesh()->boneTransform("arm");
    ASSERT_TRUE(bone.has_value());
    EXPECT_FLOAT_EQ((*bone)[3].y, 10);
}

}
}
