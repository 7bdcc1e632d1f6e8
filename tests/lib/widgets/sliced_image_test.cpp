/*
 * Tests pictures that are cut into three or nine pieces so that the borders keep their size while
 * the middle stretches. A texture set is made first, by a create() that returns either the set or
 * an error text, and an image then draws its pieces at a given size into one quad batch. The tests
 * read the number of quads, the hit area and the vertices the painter receives.
 */
#include <gtest/gtest.h>

#include "lib/widgets/display/scale3_image.hpp"
#include "lib/widgets/display/scale9_image.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/quad_batch.hpp"

using namespace lib;
using platform::Rectangle;
using platform::Texture;

namespace {
// Expects a valid grid: for an error text std::get throws and the test fails. A texture passed in
// is used as it is, and w and h then have no effect.
std::shared_ptr<Scale9Textures> nine(float w, float h, Rectangle grid, std::shared_ptr<Texture> t = nullptr) {
    if (!t) t = Texture::fromColor(static_cast<int>(w), static_cast<int>(h), 0xFFFFFFFF);
    return std::get<std::shared_ptr<Scale9Textures>>(Scale9Textures::create(t, grid));
}
}

TEST(Scale9Textures, GridMustHaveArea) {
    auto t = Texture::fromColor(10, 10, 0xFFFFFFFF);
    // create() reports a bad grid through the string side of its result, so check which side it
    // holds before using it.
    auto bad = Scale9Textures::create(t, {2, 2, 0, 4});
    ASSERT_TRUE(std::holds_alternative<std::string>(bad));
    EXPECT_EQ(std::get<std::string>(bad), "The width and height of the scale9Grid must be greater than zero.");
    auto bad3 = Scale3Textures::create(t, 2, 0);
    EXPECT_EQ(std::get<std::string>(bad3), "The size of the second region must be greater than zero.");
}

TEST(Scale9Textures, FramesOnlyWhereTrimmed) {
    auto page = Texture::fromColor(64, 64, 0xFFFFFFFF);
    auto plain = nine(30, 30, {10, 10, 10, 10});
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(plain->piece(i / 3, i % 3)->frame()) << i;
    // 28 stored pixels of a 30 wide picture: 2 trimmed on the right only.
    auto trimmed = Texture::subTexture(page, {0, 0, 28, 30}, Rectangle{0, 0, 30, 30});
    // The last column covers 20 to 30 of the picture, but pixels are stored up to 28. Its pieces
    // therefore need a frame to count as 10 wide with 8 stored; the other columns are complete.
    auto set = nine(0, 0, {10, 10, 10, 10}, trimmed);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(row * 3 + col);
            EXPECT_EQ(set->piece(row, col)->frame().has_value(), col == 2);
        }
    }
    EXPECT_EQ(set->topRight()->width(), 10) << "a piece reports its cell's untrimmed size";
    EXPECT_EQ(set->topRight()->nativeWidth(), 8);
}

TEST(Scale9Image, ColumnsForSmallAndFractionalSizes) {
    struct Case {
        const char* name;
        float width;
        Rectangle grid;  // in a 41 × 40 texture
        std::size_t quadsInTopRow;
        platform::Rectangle hit;
    };
    // The right border is what the grid leaves of 41. With {20, 10, 1, 20} both borders are 20, so
    // a width of 40 has no room for a centre and 41 leaves it one pixel. With {10, 10, 1, 20} the
    // right border is 30, more than the whole width of 20, and it alone is drawn. A size of 100.7
    // is cut to 100.
    const Case cases[] = {
        {"width equals the borders: no centre column", 40, {20, 10, 1, 20}, 2, {0, 0, 40, 40}},
        {"one pixel wider: a centre column", 41, {20, 10, 1, 20}, 3, {0, 0, 41, 40}},
        {"unequal borders 10 and 30 at 20: the left one drops out", 20, {10, 10, 1, 20}, 1, {0, 0, 20, 40}},
        {"fractional size", 100.7f, {10, 10, 20, 20}, 3, {0, 0, 100, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Image image(nine(41, 40, c.grid), c.width, 40);
        EXPECT_EQ(image.hitArea(), c.hit);
        // Three rows are drawn (the 40 high image has its full height), so top row = total / 3.
        EXPECT_EQ(image.batch().numQuads(), c.quadsInTopRow * 3);
    }
}

TEST(Scale9Image, HitTestAndBoundsThroughTransforms) {
    testing_support::WidgetWorld world;
    auto* holder = world.stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
    holder->setPosition(100, 50);
    holder->setScale(2);
    auto* image = holder->addChild(std::make_unique<Scale9Image>(nine(30, 30, {10, 10, 10, 10}), 60, 20));
    image->setX(10);
    // Local units count double: the left edge is 100 + 10 * 2 = 120, and 60 by 20 becomes 120 by
    // 40. The right edge is then at 240 and does not belong to the image.
    EXPECT_EQ(image->bounds(&world.stage), (Rectangle{120, 50, 120, 40}));
    EXPECT_EQ(world.stage.hitTest({121, 51}), image);
    EXPECT_EQ(world.stage.hitTest({239, 89}), image);
    EXPECT_EQ(world.stage.hitTest({240, 60}), &world.stage) << "x = W is outside";
    image->setWidth(30);  // a resize, not a scale
    EXPECT_EQ(image->scaleX(), 1);
    EXPECT_EQ(image->w(), 30);
    // The width is cut to whole points as 100.7 was, which leaves nothing to hit.
    Scale9Image empty(nine(40, 40, {10, 10, 1, 20}), 0.001f, 40);
    EXPECT_EQ(empty.hitTest({0, 5}), nullptr);
}

TEST(Scale9Image, ColorTintsEveryPiece) {
    Scale9Image image(nine(30, 30, {10, 10, 10, 10}), 60, 60);
    image.setColor(0x00FF00);
    platform::Painter painter;
    painter.begin(100, 100);
    image.render(painter, {}, 1);
    // Nine pieces with four vertices each; the vertices hold the tint already multiplied by alpha.
    ASSERT_EQ(painter.list().vertices.size(), 9u * 4);
    EXPECT_EQ(painter.list().batches.size(), 1u) << "one batch, one draw call";
    for (const auto& v : painter.list().vertices) EXPECT_EQ(v.rgba, platform::Painter::premultiplied(0x00FF00, 1));
}

TEST(Scale3Image, CapsFollowTheCrossSize) {
    auto t = Texture::fromColor(30, 10, 0xFFFFFFFF);
    auto set = std::get<std::shared_ptr<Scale3Textures>>(Scale3Textures::create(t, 10, 10));
    Scale3Image flat(set, 100, 10);
    // No height means no pieces, rather than quads without area.
    flat.setH(0);
    EXPECT_EQ(flat.batch().numQuads(), 0u);
    Scale3Image tall(set, 100, 20);
    EXPECT_EQ(tall.batch().numQuads(), 3u);
    platform::Painter painter;
    painter.begin(200, 200);
    tall.render(painter, {}, 1);
    const auto& v = painter.list().vertices;
    // At twice the texture's height of 10, the caps scale evenly from 10 to 20 wide. Vertex 8
    // begins the third quad, at 100 - 20 = 80.
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 20) << "the first cap doubles with the height";
    EXPECT_FLOAT_EQ(v[8].x, 80) << "the last cap ends at the right edge";
}
