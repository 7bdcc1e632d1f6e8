// The cost of one 3D frame of a busy run on the null renderer: the draws and triangles the
// batching leaves (target: at most 40 draws) and the CPU time to pose, batch and submit.
//
// The scene: the sky, a merged strip of 7 pitch tiles (pitch and stands), 15 skinned
// characters (copies of one 40-joint model: body, shirt in one of 5 textures, shoes, a
// see-through apparel and a shadow), 12 props and 30 coins.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/scene/frame_range_player.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/mesh_merge.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_null.hpp"
#include "platform/scene/skin.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/texture.hpp"
#include "platform/scene/timeline.hpp"

namespace {

using namespace platform::scene;

// Used by the vertex weights, the bone chain and the timeline tracks alike, so a joint index in a
// vertex never passes the end of the skin.
constexpr int kJoints = 40;

// A tube of `rings` x `sides` vertices along y, height `height`; skinned rings follow the
// joints up the chain.
std::shared_ptr<Geometry> tube(int rings, int sides, float radius, float height, bool skinned) {
    auto g = std::make_shared<Geometry>();
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // Rings and heights divide by rings - 1, so at least two rings are needed and the last
            // one lies exactly at the full height.
            float a = float(s) / float(sides) * 6.2831853f, y = float(r) / float(rings - 1) * height;
            g->positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            g->uvs.push_back({float(s) / float(sides), float(r) / float(rings - 1)});
            if (skinned) {
                // Spreads the joints over the rings: with 6 rings they start at joints 0, 6, 13,
                // 20, 26 and 33; with 40, ring r takes joint r.
                auto joint = std::uint16_t(std::min(kJoints - 1, r * kJoints / rings));
                // The second influence is the next joint up; at the top it is clamped to the same
                // joint, and the weights still add up to 1.
                g->joints.push_back({joint, std::uint16_t(std::min(kJoints - 1, joint + 1)), 0, 0});
                g->weights.push_back({0.7f, 0.3f, 0, 0});
            }
        }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // The modulo closes the ring without a second seam column: with 20 sides, the last
            // quad of ring 0 is a = 19, b = 0, c = 20, d = 39.
            auto a = std::uint32_t(r * sides + s), b = std::uint32_t(r * sides + (s + 1) % sides);
            auto c = b + std::uint32_t(sides), d = a + std::uint32_t(sides);
            for (auto i : {a, b, c, a, c, d}) g->indices.push_back(i);
        }
    // One range over all indices, which is why each mesh built from a tube is given exactly one
    // material.
    g->subMeshes = {{0, std::uint32_t(g->indices.size())}};
    return g;
}

// The constructor builds the scene once and tick only poses and draws it, so none of the set-up
// falls into the timed loop.
struct BusyRun {
    // Declared before the scene, which is constructed with it and is destroyed first.
    SceneRendererNull renderer;
    Scene scene{renderer};
    // Not owned: the nodes belong to the scene root. Entry i is animated by players[i], so both
    // lists must grow together.
    std::vector<SceneNode*> characters;
    std::vector<FrameRangePlayer> players;

    BusyRun() {
        scene.setViewport(0, 0, 640, 960);
        scene.camera().setFieldOfViewDegrees(93);
        scene.camera().setFarPlane(3000);
        scene.camera().setPosition({0, 180, -190});
        scene.camera().lookAt({0, 110, 0});
        auto sky = SkyBox::fromCross(std::make_shared<Texture>(64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 200)));
        scene.setSkyBox(std::move(sky.value));
        addField();
        addCharacters();
        addProps();
    }

    void addField() {
        auto grass = std::make_shared<Material>("Grass", Texture::solid(0x00A000FF));
        auto crowd = std::make_shared<Material>("Crowd", Texture::solid(0x808080FF));
        SceneNode tile;
        tile.addChild(std::make_unique<Mesh>("pitch", tube(20, 20, 400, 854, false), std::vector{grass}));
        tile.addChild(std::make_unique<Mesh>("stands", tube(10, 40, 600, 854, false), std::vector{crowd}));
        // Keeps the clones alive while the mesh pointers below refer to them; they are only input
        // for the merge and go away on return.
        std::vector<std::unique_ptr<SceneNode>> copies;
        std::vector<const Mesh*> pitch, stands;
        for (int i = 0; i < 7; ++i) {
            copies.push_back(tile.clone());
            // The offset goes on the two meshes, not on their parent, because the meshes are what
            // the merge receives.
            for (std::size_t c = 0; c < 2; ++c) copies.back()->childAt(c).setZ(float(i) * 854);
            pitch.push_back(copies.back()->childAt(0).asMesh());
            stands.push_back(copies.back()->childAt(1).asMesh());
        }
        auto& field = scene.root().addChild(std::make_unique<SceneNode>("field"));
        field.addChild(std::move(mergeMeshes("pitch", pitch).value));
        field.addChild(std::move(mergeMeshes("stands", stands).value)).setLayer(1);
    }

    void addCharacters() {
        auto skin = std::make_shared<Skin>();
        auto model = std::make_unique<SceneNode>("3d/player");
        std::vector<SceneNode*> joints;
        SceneNode* parent = model.get();
        for (int j = 0; j < kJoints; ++j) {
            skin->jointNames.push_back("bone" + std::to_string(j));
            // Undoes the rest position of joint j: each bone sits 4 above its parent, so joint 10
            // rests at y = 40 and its matrix moves by -40. Change this step and the setY below
            // together.
            skin->inverseBindMatrices.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(0, -float(j) * 4, 0)));
            parent = &parent->addChild(std::make_unique<SceneNode>(skin->jointNames.back()));
            if (j > 0) parent->setY(4);
            joints.push_back(parent);
        }
        auto bodyTexture = Texture::solid(0xFFE0C0FF);
        auto body = std::make_shared<Material>("Body", bodyTexture);
        auto addSkinned = [&](const char* name, std::shared_ptr<Geometry> g, std::shared_ptr<Material> m, int layer) {
            auto& mesh = model->addChild(std::make_unique<Mesh>(name, g, std::vector{std::move(m)}, skin));
            // All skinned parts get the same joint list, in the order of the skin's names and
            // matrices, so one pose moves them all.
            mesh.asMesh()->setJoints(joints);
            mesh.setLayer(layer);
        };
        addSkinned("player_body", tube(40, 40, 12, 160, true), body, 3);
        addSkinned("Player", tube(12, 30, 14, 60, true), std::make_shared<Material>("Player", bodyTexture), 3);
        addSkinned("Shoes_Left", tube(6, 20, 5, 10, true), body, 3);
        addSkinned("1020", tube(6, 20, 13, 10, true), std::make_shared<Material>("1020", bodyTexture), 4);
        // Has no skin or joint weights, so it follows the character's root and stays flat while
        // the bones swing.
        model
            ->addChild(std::make_unique<Mesh>("Shadow_Player", tube(2, 16, 20, 0.1f, false),
                                              std::vector{std::make_shared<Material>("Shadow", bodyTexture, 0, 0.5f)}))
            .setLayer(5);

        auto timeline = std::make_shared<Timeline>();
        timeline->frameCount = 60;
        for (int j = 0; j < kJoints; ++j) {
            Timeline::Track track{std::uint32_t(j), {}, {}, {}};
            // A swing of at most 0.02 radians per joint, shifted by the joint's index so that it
            // travels up the chain; bones rotate and are not moved.
            for (int f = 0; f < 60; ++f)
                track.rotations.push_back(glm::angleAxis(0.02f * std::sin(float(f + j) * 0.1f), glm::vec3(0, 0, 1)));
            timeline->tracks.push_back(std::move(track));
        }
        model->setTimeline(timeline, joints);

        std::vector<std::shared_ptr<const Texture>> shirts;
        for (int s = 0; s < 5; ++s) shirts.push_back(Texture::solid(0xFF000000u + std::uint32_t(s)));
        for (int c = 0; c < 15; ++c) {
            auto copy = model->clone();
            auto* shirt = copy->childByName("Player")->asMesh();
            // Each copy gets a material of its own, so changing the shirt leaves the other copies
            // alone. Copy 7 wears shirt 2 and stands at x = 0, z = 900.
            shirt->setMaterial(0, shirt->material(0).cloneWithTexture(shirts[std::size_t(c % 5)]));
            copy->setPosition({float(c % 3 - 1) * 100, 0, float(c / 3) * 400 + 100});
            for (auto& child : copy->children())
                if (auto* mesh = child->asMesh()) mesh->setBoundingSphere({{0, 80, 0}, 800});
            characters.push_back(&scene.root().addChild(std::move(copy)));
            players.emplace_back();
            // Covers all 60 frames of the timeline; every player starts at the same moment, so the
            // characters run in step.
            players.back().addRange("run_loop", {0, 59, 1});
            players.back().playNow("run_loop", true);
        }
    }

    void addProps() {
        // Shared by all props and the coins, which also share a layer, so that they can be batched
        // together.
        auto props = std::make_shared<Material>("Props", Texture::solid(0x2040FFFF));
        auto model = std::make_unique<SceneNode>("3d/props");
        for (const char* name : {"Plot", "Cages_Filets", "Wheel_wall", "Panneau_Danger", "Magnet"})
            model->addChild(std::make_unique<Mesh>(name, tube(8, 16, 20, 60, false), std::vector{props})).setLayer(2);
        for (int i = 0; i < 12; ++i) {
            auto copy = model->clone();
            // Every copy carries all five props and shows one: copy 7 shows child 2, the
            // Wheel_wall.
            for (std::size_t c = 0; c < copy->childCount(); ++c) copy->childAt(c).setVisible(c == std::size_t(i % 5));
            copy->setPosition({float(i % 3 - 1) * 100, 0, float(i) * 250});
            scene.root().addChild(std::move(copy));
        }
        auto coin = std::make_unique<Mesh>("pyramid_coin", tube(3, 8, 10, 20, false), std::vector{props});
        coin->setLayer(2);
        for (int i = 0; i < 30; ++i) {
            auto& c = scene.root().addChild(coin->clone());
            c.setPosition({float(i % 3 - 1) * 100, 35, float(i) * 90});
        }
    }

    void tick(double nowMs) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // Takes seconds, while nowMs is in milliseconds; the fixed step must match the 1000 /
            // 60 the caller adds. Posing comes before the frame, or the draw would use the
            // previous pose.
            players[i].advance(1.0 / 60.0);
            characters[i]->poseAtFrame(players[i].frame());
        }
        scene.frame(nowMs);
    }
};

void BM_BusyRunFrame(benchmark::State& state) {
    BusyRun run;
    double now = 0;
    for (auto _ : state) {
        run.tick(now);
        now += 1000.0 / 60.0;
    }
    // These are the numbers of the last frame, not averages over the run.
    const auto& stats = run.scene.lastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["culled"] = stats.meshesCulled;
    state.counters["cpu_vertices"] = stats.batchedVertices;
    // Frames per second the CPU side alone could keep up.
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Exactly 40 still passes; above it the benchmark is reported as an error.
    if (stats.drawCalls > 40) state.SkipWithError("more than 40 draws per frame");
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
