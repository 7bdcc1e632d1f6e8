/*
 * Checks which picture sizes SkyBox::fromCross takes and how the resulting cube is laid out, with
 * plain grey pictures since the pixel values don't matter here.
 */
#include "platform/scene/sky_box.hpp"

#include <gtest/gtest.h>

#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {
namespace {

std::shared_ptr<Texture> picture(int w, int h) {
    return std::make_shared<Texture>(w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 128));
}

TEST(SkyBox, NeedsAFourByThreeCrossOfSquareCells) {
    // Width must divide into 4 cells and height into 3 of the same size: 400 by 300 gives cells of
    // 100, 401 leaves a pixel over, and 3 by 2 is too small for even one pixel per cell.
    struct Case {
        const char* name;
        int w, h;
        bool ok;
    } cases[] = {{"cross", 400, 300, true},
                 {"tall", 300, 400, false},
                 {"strip", 600, 100, false},
                 {"odd width", 401, 300, false},
                 {"tiny", 3, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(SkyBox::fromCross(picture(c.w, c.h))), c.ok);
    }
    EXPECT_FALSE(SkyBox::fromCross(nullptr));
}

TEST(SkyBox, FrontFaceLooksDownPlusZFromItsCell) {
    auto sky = SkyBox::fromCross(picture(400, 300));
    ASSERT_TRUE(sky);
    const Geometry& g = *sky.value->geometry();
    EXPECT_EQ(g.triangleCount(), 12u);
    EXPECT_TRUE(sky.value->material().twoSided());
    EXPECT_FALSE(sky.value->material().texture()->repeats());
    // Each face samples only its own cell (half a texel in from the edges).
    for (std::size_t v = 0; v < 4; ++v) {
        // Vertices 0 to 3 are the front face. Its cell is the second of four columns and the
        // middle of three rows, hence u from 0.25 to 0.5 and v from 1/3 to 2/3.
        EXPECT_EQ(g.positions[v].z, 1);
        EXPECT_GT(g.uvs[v].x, 0.25f);
        EXPECT_LT(g.uvs[v].x, 0.5f);
        EXPECT_GT(g.uvs[v].y, 1.0f / 3);
        EXPECT_LT(g.uvs[v].y, 2.0f / 3);
    }
    // The front's top-left corner is on the -x side (screen-left for the player) and up.
    EXPECT_EQ(g.positions[0], glm::vec3(-1, 1, 1));
    EXPECT_LT(g.uvs[0].x, g.uvs[1].x);
}

}
}
