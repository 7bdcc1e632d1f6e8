// The committed models, shirts and sky of assets/3d, loaded the way the game loads them,
// against the names and frame ranges the game's views use (game/view/model_names.hpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "game/model/animation/frame_range.hpp"
#include "game/view/model_names.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene_node.hpp"
#include "platform/scene/skin.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {
namespace {

namespace names = game::model_names;

// Joins the assets folder, fixed at build time by ZLM_ASSETS_DIR, with a name, and adds no
// extension. Models therefore append kModelExtension themselves, while names such as
// "3d/player/1000.png" are already complete.
std::string assetPath(std::string_view name) { return std::string(ZLM_ASSETS_DIR) + "/" + std::string(name); }

// A failed load is recorded with EXPECT, because ASSERT returns without a value and can't be used
// in a function that returns one. Execution goes on to hand back whatever the result holds, so
// callers check the pointer with ASSERT_NE before using it.
std::unique_ptr<SceneNode> loadModel(std::string_view name) {
    auto loaded = loadGlbFile(assetPath(name) + std::string(names::kModelExtension), std::string(name));
    EXPECT_TRUE(loaded) << loaded.error;
    return std::move(loaded.value);
}

bool hasMaterial(const Mesh& mesh, std::string_view name) {
    for (std::size_t i = 0; i < mesh.materialCount(); ++i)
        if (mesh.material(i).name() == name) return true;
    return false;
}

// Reads the stored vertex positions, with no node transform or skinning applied. A mesh without
// vertices gives -1e9, which fails the height check in the body test.
float maxY(const Mesh& mesh) {
    float y = -1e9f;
    for (const auto& p : mesh.geometry().positions) y = std::max(y, p.y);
    return y;
}

TEST(GameModels, EveryModelLoadsAndStaysSmall) {
    for (auto name :
         {names::kPlayerModel, names::kPlayerShopModel, names::kPropsModel, names::kGoalModel, names::kFieldModel}) {
        SCOPED_TRACE(std::string(name));
        const auto path = assetPath(name) + std::string(names::kModelExtension);
        // Must stop the test here, because file_size throws when the path does not exist.
        ASSERT_TRUE(std::filesystem::exists(path));
        // 2u << 20 is 2,097,152 bytes, and the comparison is strict, so a file of exactly that
        // size fails.
        EXPECT_LT(std::filesystem::file_size(path), 2u << 20);
        auto model = loadModel(name);
        ASSERT_NE(model, nullptr);
        EXPECT_GT(model->childCount(), 0u);
    }
}

TEST(GameModels, FootballerHasEveryChildTheViewsSwitch) {
    struct Case {
        std::string_view model;
        std::vector<std::string_view> children;
    };
    // The constant lists are copied into vectors because the apparels, and the shop's two shoes,
    // are appended below.
    std::vector<std::string_view> run(names::kPlayerChildren.begin(), names::kPlayerChildren.end());
    std::vector<std::string_view> shop(names::kShopChildren.begin(), names::kShopChildren.end());
    // The comma makes both push_backs one loop body, so every apparel is required in the run model
    // and in the shop model.
    for (auto a : names::kShirtApparels) run.push_back(a), shop.push_back(a);
    shop.push_back("Shoes_Left");
    shop.push_back("Shoes_Right");
    for (const Case& c : {Case{names::kPlayerModel, run}, Case{names::kPlayerShopModel, shop}}) {
        auto model = loadModel(c.model);
        ASSERT_NE(model, nullptr);
        for (auto child : c.children) {
            SCOPED_TRACE(std::string(c.model) + " " + std::string(child));
            // Views switch meshes through childByName, so a mesh nested deeper in the model would
            // be missed there even if its name were right.
            SceneNode* node = model->childByName(child);
            ASSERT_NE(node, nullptr) << "missing direct child";
            EXPECT_NE(node->asMesh(), nullptr) << "not a mesh";
        }
    }
}

TEST(GameModels, FootballerBodyIsSkinnedWithTheReferenceBoneAndWearsTheShirt) {
    struct Case {
        std::string_view model;
        std::vector<std::string_view> wearers;
    };
    std::vector<std::string_view> run(names::kShirtWearers.begin(), names::kShirtWearers.end());
    for (const Case& c :
         {Case{names::kPlayerModel, run}, Case{names::kPlayerShopModel, {"player_body", "3001", "Ears"}}}) {
        SCOPED_TRACE(std::string(c.model));
        auto model = loadModel(c.model);
        ASSERT_NE(model, nullptr);
        // Looks the child up before calling asMesh, so a missing child and a child that is not a
        // mesh both end as null and are stopped by the assertion below.
        Mesh* body =
            model->childByName(names::kPlayerBody) ? model->childByName(names::kPlayerBody)->asMesh() : nullptr;
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->skin(), nullptr);
        EXPECT_GE(body->boneIndex(names::kReferenceBone), 0);
        // The accepted height is 69 to 75 units, measured on the unposed vertices.
        EXPECT_NEAR(maxY(*body), 72.0f, 3.0f) << "about 1.8 m at 40 units a metre";
        for (auto wearer : c.wearers) {
            SCOPED_TRACE(std::string(wearer));
            ASSERT_NE(model->childByName(wearer), nullptr);
            Mesh* mesh = model->childByName(wearer)->asMesh();
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(hasMaterial(*mesh, names::kShirtMaterial));
            ASSERT_NE(mesh->material(0).texture(), nullptr);
        }
        // The ball and shadow are found by name as the views look them up.
        EXPECT_NE(model->findByName(names::kBallMesh), nullptr);
        EXPECT_NE(model->findByName(names::kShadowMesh), nullptr);
    }
}

TEST(GameModels, TimelinesHoldEveryNamedRange) {
    struct Case {
        std::string_view model;
        std::size_t frames;
        std::span<const game::FrameRange> ranges;
    };
    const Case cases[] = {
        {names::kPlayerModel, names::kPlayerFrameCount, game::AnimationRanges::player()},
        {names::kPlayerShopModel, names::kShopFrameCount, game::AnimationRanges::playerShop()},
        {names::kGoalModel, names::kGoalFrameCount, game::AnimationRanges::goal()},
    };
    // Pins the length of the player timeline as a plain number, so changing the constant together
    // with the model still fails here until the number is changed too.
    EXPECT_EQ(names::kPlayerFrameCount, 1227u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model));
        auto model = loadModel(c.model);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->frameCount(), c.frames);
        for (const auto& r : c.ranges) {
            SCOPED_TRACE(std::string(r.name));
            EXPECT_LE(r.first, r.last);
            // A range may end exactly on the frame count: 1227 passes for the player model and
            // 1228 does not.
            EXPECT_LE(r.last, double(model->frameCount()));
        }
    }
}

// The hips bone's place and the left thigh's turn at a frame.
struct Pose {
    glm::vec3 hips;
    glm::quat hipsTurn;
    glm::quat thigh;
};

// Moves the shared model to the frame and returns copies, so a Pose taken earlier stays valid
// after the next call moves the bones again. The model must hold both bones, since they are read
// straight after the lookup.
Pose poseAt(SceneNode& model, double frame) {
    model.poseAtFrame(frame);
    SceneNode* hips = model.findByName(names::kReferenceBone);
    SceneNode* thigh = model.findByName("rig_thigh_L");
    EXPECT_TRUE(hips && thigh);
    return {hips->position(), hips->rotation(), thigh->rotation()};
}

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value is needed because q and -q are the same turn, and the min keeps a rounding error
// above 1 from making acos return NaN. A dot of 0.7071 gives 2 * 0.785, about 1.57 radians or 90
// degrees.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

TEST(GameModels, FootballerMovesReadAsTheirNames) {
    auto model = loadModel(names::kPlayerModel);
    ASSERT_NE(model, nullptr);
    // The run cycle loops without a jump and swings the legs in between.
    Pose runStart = poseAt(*model, 722), runEnd = poseAt(*model, 769), runQuarter = poseAt(*model, 734);
    // 0.02 radians is about 1.1 degrees, so the last pose of the cycle nearly matches the first.
    EXPECT_LT(angleBetween(runStart.thigh, runEnd.thigh), 0.02f);
    EXPECT_LT(glm::length(runStart.hips - runEnd.hips), 0.1f);
    // Frame 734 is 12 frames into the 47 between 722 and 769, about a quarter of the cycle.
    // Without this check a model that never moved would pass the two above.
    EXPECT_GT(angleBetween(runStart.thigh, runQuarter.thigh), 0.5f);
    // The somersault turns the hips over; a fall brings them down to the ground.
    EXPECT_GT(angleBetween(poseAt(*model, 370).hipsTurn, poseAt(*model, 392).hipsTurn), 2.0f);
    EXPECT_LT(poseAt(*model, 50).hips.y, 12.0f);
    EXPECT_LT(poseAt(*model, 160).hips.y, 25.0f) << "the slide goes low";
    // The winning shot stands the model still and moves the hips (the shadow follows them).
    Pose shotStart = poseAt(*model, 968), shotLate = poseAt(*model, 1100);
    // Only x and z are compared, so hips that merely rise or drop during the shot do not count as
    // travel.
    EXPECT_GT(glm::length(glm::vec2(shotLate.hips.x, shotLate.hips.z) - glm::vec2(shotStart.hips.x, shotStart.hips.z)),
              30.0f);
    // The stretcher bearers stand at either end of the stretcher.
    EXPECT_GT(poseAt(*model, 600).hips.z, 40.0f);
    // The two bounds put the bearers on opposite sides of z = 0 and more than 80 units apart.
    EXPECT_LT(poseAt(*model, 620).hips.z, -40.0f);
    // The ball leaves the foot at the shot and flies toward the goal.
    model->poseAtFrame(990);
    // The height along z is copied out before the model is posed again, because the next
    // poseAtFrame moves the same ball node.
    const float ballAtKick = model->childByName(names::kBallMesh)->position().z;
    model->poseAtFrame(1020);
    // The ball flies toward negative z and must cover over 300 units in 30 frames, more than 10 a
    // frame on average.
    EXPECT_LT(model->childByName(names::kBallMesh)->position().z, ballAtKick - 300.0f);
}

// Every animated node's place and turn at a frame, to compare two frames.
std::vector<float> snapshot(SceneNode& model, double frame) {
    model.poseAtFrame(frame);
    std::vector<float> out;
    model.forEachDescendant([&](SceneNode& n) {
        const glm::vec3 p = n.position();
        // q and -q are the same turn but differ in every component. Flipping to a non-negative w
        // keeps the component-wise comparison from seeing a jump where nothing moved.
        const glm::quat q = n.rotation().w < 0 ? -n.rotation() : n.rotation();
        // Seven floats per node, in visiting order, so two snapshots of one model line up index by
        // index.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    });
    return out;
}

// Positions and quaternion components go into one maximum, so the result is a rough measure of
// motion and not a distance. Entries past the end of the shorter list are ignored, and empty lists
// give 0.
float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float most = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST(GameModels, LoopedRangesEndWhereTheyStart) {
    struct Case {
        std::string_view model;
        std::vector<std::string_view> loops;  // played looping by the pitch's characters
    };
    const Case cases[] = {
        {names::kPlayerModel,
         {"fail_2_loop", "idle_loop", "run_loop", "referee_loop", "wall", "stretcher_back", "stretcher_front",
          "streaker", "wounded"}},
        {names::kPlayerShopModel, {"idle_loop", "juggle_loop"}},
    };
    for (const Case& c : cases) {
        auto model = loadModel(c.model);
        ASSERT_NE(model, nullptr);
        for (auto loop : c.loops) {
            SCOPED_TRACE(std::string(c.model) + " " + std::string(loop));
            // The table is chosen by model because both have an "idle_loop", each on its own
            // timeline.
            const game::FrameRange* range = game::AnimationRanges::find(
                c.model == names::kPlayerModel ? game::AnimationRanges::player() : game::AnimationRanges::playerShop(),
                loop);
            ASSERT_NE(range, nullptr);
            // A loop wraps before its last frame (which may start the next range), so its
            // frame before last must lead into its first within about one frame's motion.
            float largestStep = 0;
            // Finds the biggest change between neighbouring frames and leaves the last frame out.
            // A range from 10 to 14 compares 10 with 11, 11 with 12 and 12 with 13.
            for (double f = range->first; f + 1 < range->last; ++f)
                largestStep = std::max(largestStep, largestDifference(snapshot(*model, f), snapshot(*model, f + 1)));
            const auto first = snapshot(*model, range->first), beforeLast = snapshot(*model, range->last - 1);
            // The wrap may be half as large again as the biggest normal step, plus 0.01 so that
            // nearly still loops have some room. A largest step of 0.2 allows 0.31.
            EXPECT_LE(largestDifference(first, beforeLast), 1.5f * largestStep + 0.01f) << "the loop jumps";
            // Samples 40% of the way in, frame 14 for a range from 10 to 20. A motion that repeats
            // twice within its range is back at its start halfway through, but not here.
            const auto partWay = snapshot(*model, range->first + (range->last - range->first) * 0.4);
            EXPECT_GT(largestDifference(first, partWay), 0.02f) << "the loop stands still";
        }
    }
}

TEST(GameModels, GoalNetIsTheFirstChildAndBillows) {
    auto model = loadModel(names::kGoalModel);
    ASSERT_NE(model, nullptr);
    // The net is taken by position and not by name, so the order of the children in the goal model
    // matters.
    Mesh* net = model->childAt(0).asMesh();
    ASSERT_NE(net, nullptr);
    ASSERT_NE(net->skin(), nullptr);
    ASSERT_GE(net->joints().size(), 2u);
    // The second joint is the one that moves the net; the size check above guards this index.
    SceneNode* billow = net->joints()[1];
    model->poseAtFrame(0);
    // Copied at frame 0, because posing the model again changes the joint itself.
    const glm::vec3 rest = billow->position();
    model->poseAtFrame(10);
    EXPECT_GT(billow->position().z - rest.z, 10.0f);
    model->poseAtFrame(51);
    // By frame 51 the net must have settled to within one unit of its rest position, after bulging
    // more than 10 units at frame 10.
    EXPECT_NEAR(billow->position().z, rest.z, 1.0f);
}

TEST(GameModels, PropsHoldEveryObstaclePowerUpAndTheCoin) {
    auto model = loadModel(names::kPropsModel);
    ASSERT_NE(model, nullptr);
    for (auto name : names::kPropsChildren) {
        SCOPED_TRACE(std::string(name));
        ASSERT_NE(model->childByName(name), nullptr);
        EXPECT_NE(model->childByName(name)->asMesh(), nullptr);
    }
    // The coin is looked up anywhere in the tree and need not be a mesh, unlike the props above.
    EXPECT_NE(model->findByName(names::kCoinNode), nullptr);
}

TEST(GameModels, FieldIsOneTileOfPitchAndSpectators) {
    auto model = loadModel(names::kFieldModel);
    ASSERT_NE(model, nullptr);
    ASSERT_GE(model->childCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Mesh* mesh = model->childAt(i).asMesh();
        ASSERT_NE(mesh, nullptr);
        // The limits start far outside any real vertex, so an empty mesh keeps them and fails both
        // checks below.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& p : mesh->geometry().positions) lo = std::min(lo, p.z), hi = std::max(hi, p.z);
        // Starting at 0 and ending at the tile length lets copies laid at whole multiples of that
        // length meet without a gap or overlap.
        EXPECT_FLOAT_EQ(lo, 0.0f);
        EXPECT_FLOAT_EQ(hi, float(names::kFieldTileLength));
    }
}

TEST(GameModels, EveryShirtPictureLoads) {
    std::vector<int> ids(names::kShopShirtIds.begin(), names::kShopShirtIds.end());
    // Shop and run shirts go into one list; an id present in both is simply loaded twice.
    ids.insert(ids.end(), names::kRunShirtIds.begin(), names::kRunShirtIds.end());
    for (int id : ids) {
        SCOPED_TRACE(id);
        auto picture = Texture::fromFile(assetPath(names::shirtPicture(id)));
        ASSERT_TRUE(picture) << picture.error;
        EXPECT_EQ(picture.value->width(), 256);
        EXPECT_EQ(picture.value->height(), 256);
    }
    // The file name is the shirt id plus 1000, so 0 gives 1000 and 201 gives 1201.
    EXPECT_EQ(names::shirtPicture(0), "3d/player/1000.png");
    EXPECT_EQ(names::shirtPicture(201), "3d/player/1201.png");
}

TEST(GameModels, SkyIsAFourByThreeCross) {
    auto picture = Texture::fromFile(assetPath(names::kSkyImage));
    ASSERT_TRUE(picture) << picture.error;
    // fromCross reports a picture it cannot use through its error, so its success is the check on
    // the image's layout.
    auto sky = SkyBox::fromCross(picture.value);
    EXPECT_TRUE(sky) << sky.error;
}

}
}
