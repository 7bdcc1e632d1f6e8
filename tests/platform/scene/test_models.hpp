#pragma once
// The scene tests' model, made in memory:
//   "Quad"          a 100 x 100 textured quad (material "Grass", 2 x 2 green picture)
//   "Armature"      → "hips" (joint 0, at the origin) → "arm" (joint 1, 10 up)
//   "player_body"   skinned to hips and arm (material "Player", red), 4 vertices
//   "Shadow_Player" a small quad (material "Shadow", alpha 0.5)
//   "Props"         → "Plot", "Magnet" → "pyramid_coin" (all material "Props")
// One animation of one second (61 frames): hips rise from y 0 to 60 (y = frame), the arm
// turns 90 degrees about z.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/scene/glb_builder.hpp"

namespace testing_support {

inline std::vector<float> quadPositions(float size) {
    float h = size / 2;
    return {-h, 0, 0, h, 0, 0, h, 0, size, -h, 0, size};
}

inline std::vector<std::uint8_t> testModelGlb() {
    GlbBuilder b;
    const std::vector<std::uint8_t> green = {0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255};
    int grass = b.addMaterial("Grass", {1, 1, 1, 1}, b.addTexture(2, 2, green));
    int player = b.addMaterial("Player", {1, 0, 0, 1});
    int shadow = b.addMaterial("Shadow", {0, 0, 0, 0.5});
    int props = b.addMaterial("Props", {0, 0, 1, 1}, -1, true);
    const std::vector<std::uint16_t> quadIndices = {0, 2, 1, 0, 3, 2};  // facing up
    const std::vector<float> quadUvs = {0, 0, 1, 0, 1, 1, 0, 1};

    int quadMesh = b.addMesh("Quad", {{quadPositions(100), quadUvs, quadIndices, grass}});
    b.addRoot(b.addNode({{"name", "Quad"}, {"mesh", quadMesh}}));

    int armature = b.addNode({{"name", "Armature"}});
    int hips = b.addNode({{"name", "hips"}});
    int arm = b.addNode({{"name", "arm"}, {"translation", {0, 10, 0}}});
    b.addChild(armature, hips);
    b.addChild(hips, arm);
    b.addRoot(armature);

    // Facing -z, toward a camera behind the runner.
    GlbBuilder::Primitive body{{-1, 0, 0, 1, 0, 0, 1, 20, 0, -1, 20, 0}, {}, {0, 2, 1, 0, 3, 2}, player};
    body.joints = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    body.weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int bodyMesh = b.addMesh("player_body", {body});
    std::vector<float> inverseBinds = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,   0, 1,
                                       1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -10, 0, 1};
    int skin = b.addSkin({hips, arm}, inverseBinds);
    b.addRoot(b.addNode({{"name", "player_body"}, {"mesh", bodyMesh}, {"skin", skin}}));

    int shadowMesh = b.addMesh("Shadow_Player", {{quadPositions(10), {}, quadIndices, shadow}});
    b.addRoot(b.addNode({{"name", "Shadow_Player"}, {"mesh", shadowMesh}}));

    int propsNode = b.addNode({{"name", "Props"}});
    int plot = b.addNode({{"name", "Plot"}, {"mesh", b.addMesh("Plot", {{quadPositions(4), {}, quadIndices, props}})}});
    int magnet =
        b.addNode({{"name", "Magnet"}, {"mesh", b.addMesh("Magnet", {{quadPositions(3), {}, quadIndices, props}})}});
    int coin = b.addNode({{"name", "pyramid_coin"},
                          {"translation", {0, 5, 0}},
                          {"mesh", b.addMesh("pyramid_coin", {{quadPositions(2), {}, quadIndices, props}})}});
    b.addChild(propsNode, plot);
    b.addChild(propsNode, magnet);
    b.addChild(magnet, coin);
    b.addRoot(propsNode);

    b.addChannel(hips, "translation", {0, 1}, {0, 0, 0, 0, 60, 0});
    float s = float(std::sin(M_PI / 4)), c = float(std::cos(M_PI / 4));
    b.addChannel(arm, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0, s, c});
    return b.bytes();
}

}
