/*
 * Checks how an Image takes its size from its texture: a trimmed texture counts with its untrimmed
 * picture, a replaced one leaves the size alone until readjustSize, and a null one is 0 wide and
 * adds no batch when rendered. Each test builds its own Image and reads its measures or its
 * localQuad, so the tests share no state.
 */
#include "platform/display/image.hpp"

#include <gtest/gtest.h>

#include "platform/display/display_fixtures.hpp"

using namespace platform;

TEST(Image, TrimmedTextureDrawsItsPixelsWhereTheyWereInThePicture) {
    auto atlas = testing_support::loadTestAtlas();
    Image dot(atlas->texture("blue_dot.png"));  // 8 × 8 pixels of a 20 × 20 picture, at (6, 6)
    EXPECT_EQ(dot.width(), 20);
    EXPECT_EQ(dot.bounds(&dot), (Rectangle{0, 0, 20, 20}));
    LocalQuad q = dot.localQuad();
    // Corner 0 is the trim offset, and corner 3 adds the 8 stored pixels: 6 + 8 = 14.
    EXPECT_EQ(q.positions[0], (Point{6, 6}));
    EXPECT_EQ(q.positions[3], (Point{14, 14}));

    dot.setWidth(40);  // stretching stretches the trim with it
    dot.setHeight(40);
    // 40 over the untrimmed 20 gives 2; measured against the 8 stored pixels it would be 5.
    EXPECT_FLOAT_EQ(dot.scaleX(), 2);
}

TEST(Image, NewTextureKeepsTheSizeUntilReadjusted) {
    Image image(Texture::fromColor(10, 10, 0xFFFFFFFF));
    image.setTexture(Texture::fromColor(30, 20, 0xFFFFFFFF));
    EXPECT_EQ(image.width(), 10);
    image.readjustSize();
    EXPECT_EQ(image.width(), 30);
    EXPECT_EQ(image.height(), 20);
}

TEST(Image, TintColoursEveryCorner) {
    Image image(Texture::fromColor(10, 10, 0xFFFFFFFF));
    image.setColor(0x777777);
    LocalQuad q = image.localQuad();
    for (auto c : q.colors) EXPECT_EQ(c, 0x777777u);
}

TEST(Image, MissingTextureIsAnEmptyPicture) {
    Image image(nullptr);
    EXPECT_EQ(image.width(), 0);
    image.readjustSize();
    image.setTexture(nullptr);
    Painter painter;
    painter.begin(10, 10);
    image.render(painter, Matrix{}, 1);
    EXPECT_TRUE(painter.list().batches.empty());
}
