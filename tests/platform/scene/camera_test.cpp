/*
 * Projects world points to pixels on a 640 by 960 screen, where x grows to the right and y
 * downwards, so the centre is (320, 480). Most tests start from one chase view and then move the
 * camera, widen it or pick another point. A point that cannot be projected gives no value, which
 * is why results are checked before they are read.
 */
#include "platform/scene/camera.hpp"

#include <gtest/gtest.h>

namespace platform::scene {
namespace {

const glm::vec2 kScreen{640, 960};

// The eye is at z -190 and looks at z 0, so forward is towards larger z, tilted down from height
// 180 to 110.
Camera chaseCamera() {
    Camera c;
    c.setFieldOfViewDegrees(93);
    c.setFarPlane(3000);
    c.setPosition({0, 180, -190});
    c.lookAt({0, 110, 0});
    return c;
}

TEST(Camera, PointLookedAtLandsMidScreen) {
    auto p = chaseCamera().project({0, 110, 0}, kScreen);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 320, 1e-3);
    EXPECT_NEAR(p->y, 480, 1e-3);
}

TEST(Camera, LanesLandLeftAndRightAsThePlayerSeesThem) {
    const Camera c = chaseCamera();
    struct Case {
        const char* name;
        float x;
        int side;  // -1 left of centre, 0 centre, +1 right
    } cases[] = {{"lane -1", -100, -1}, {"middle lane", 0, 0}, {"lane +1", 100, +1}};
    for (const auto& lane : cases) {
        SCOPED_TRACE(lane.name);
        auto p = c.project({lane.x, 0, 100}, kScreen);  // on the pitch, just ahead
        ASSERT_TRUE(p.has_value());
        // A lane is well off centre: more than 50 pixels.
        int side = p->x > 370 ? +1 : p->x < 270 ? -1 : 0;
        EXPECT_EQ(side, lane.side) << p->x;
        EXPECT_GT(p->y, 480);  // below the point looked at
    }
}

// The eye is at z -190, so a point at z -400 lies behind it.
TEST(Camera, PointsBehindAreNotProjected) { EXPECT_FALSE(chaseCamera().project({0, 100, -400}, kScreen).has_value()); }

TEST(Camera, SlidingDoesNotTurn) {
    Camera c = chaseCamera();
    // Eye and target move by the same offset: z goes from -190 to 810 while the target goes from 0
    // to 1000. The target stays mid-screen only if setX and setZ leave the direction alone.
    c.setX(100.0f * 2 / 3);
    c.setZ(1000 - 190);
    auto p = c.project({100.0f * 2 / 3, 110, 1000}, kScreen);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 320, 1e-2);
    EXPECT_NEAR(p->y, 480, 1e-2);
    EXPECT_NEAR(c.forward().x, 0, 1e-6);
}

TEST(Camera, WiderFieldOfViewShrinksTheImage) {
    Camera c = chaseCamera();
    // The point is right of the centre, so shrinking the image pulls it back towards 320 and its x
    // gets smaller. A point on the left would move the other way.
    float narrow = c.project({100, 0, 300}, kScreen)->x;
    c.setFieldOfViewDegrees(103);
    EXPECT_LT(c.project({100, 0, 300}, kScreen)->x, narrow);
}

TEST(Camera, MenuFramingShowsTheShowcasePlayer) {
    Camera c;
    c.setFieldOfViewDegrees(93);
    c.setPosition({30, 75, -100});
    c.lookAt({-60, 50, 50});
    for (float y : {0.0f, 90.0f}) {  // feet and head of a player standing at x -30
        auto p = c.project({-30, y, 0}, kScreen);
        ASSERT_TRUE(p.has_value());
        EXPECT_GT(p->x, 0);
        EXPECT_LT(p->x, kScreen.x);
        EXPECT_GT(p->y, 0);
        EXPECT_LT(p->y, kScreen.y);
    }
}

}
}
