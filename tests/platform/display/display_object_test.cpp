/*
 * Checks how a display object's position, pivot, scale and rotation combine into bounds and point
 * conversions, and how tweens and handles follow its lifetime. Bounds are asked for in a chosen
 * object's space, so one quad gives different rectangles depending on the target. Where rotation
 * or nested scales are involved the results are compared with a tolerance, since float arithmetic
 * does not land exactly on whole numbers.
 */
#include "platform/display/display_object.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/display_object_container.hpp"
#include "platform/display/quad.hpp"
#include "platform/tween/tween_manager.hpp"

using namespace platform;

namespace {

void expectRect(const Rectangle& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4);
    EXPECT_NEAR(r.y, y, 1e-4);
    EXPECT_NEAR(r.width, w, 1e-4);
    EXPECT_NEAR(r.height, h, 1e-4);
}

}

TEST(DisplayObject, PivotScaleAndRotationPlaceTheBounds) {
    DisplayObjectContainer root;
    auto* quad = root.addChild(std::make_unique<Quad>(100, 50));
    quad->setPosition(10, 20);
    expectRect(quad->bounds(&root), 10, 20, 100, 50);

    quad->setPivotX(50);
    quad->setPivotY(25);
    quad->setScale(2);
    // The pivot is in unscaled local units and lands on the position. The left edge is 10 - 50 * 2
    // = -90 and the top is 20 - 25 * 2 = -30.
    expectRect(quad->bounds(&root), -90, -30, 200, 100);

    quad->setRotation(std::numbers::pi_v<float> / 2);  // a quarter turn clockwise on screen
    // The quad reaches 100 sideways and 50 up and down from the pivot at (10, 20). The turn swaps
    // these, so it now starts at (10 - 50, 20 - 100). Width and height follow the turned box.
    expectRect(quad->bounds(&root), -40, -80, 100, 200);
    EXPECT_NEAR(quad->width(), 100, 1e-4);
    EXPECT_NEAR(quad->height(), 200, 1e-4);
}

TEST(DisplayObject, BoundsInAnyAncestorsSpace) {
    DisplayObjectContainer root;
    auto* outer = root.addChild(std::make_unique<DisplayObjectContainer>());
    outer->setPosition(100, 100);
    outer->setScale(0.5f);
    auto* inner = outer->addChild(std::make_unique<DisplayObjectContainer>());
    inner->setPosition(20, 0);
    auto* quad = inner->addChild(std::make_unique<Quad>(40, 40));

    expectRect(quad->bounds(quad), 0, 0, 40, 40);
    expectRect(quad->bounds(inner), 0, 0, 40, 40);
    expectRect(quad->bounds(outer), 20, 0, 40, 40);
    // Inner's offset of 20 is halved by outer and added to its 100, giving x = 110, and the 40 x
    // 40 quad halves to 20 x 20.
    expectRect(quad->bounds(&root), 110, 100, 20, 20);
    // A null target measures in the space of the topmost ancestor, here root.
    expectRect(quad->bounds(nullptr), 110, 100, 20, 20);
    // From a sibling's point of view.
    auto* sibling = root.addChild(std::make_unique<Quad>(1, 1));
    sibling->setPosition(110, 100);
    expectRect(quad->bounds(sibling), 0, 0, 20, 20);
}

TEST(DisplayObject, GlobalAndLocalPointsRoundTrip) {
    DisplayObjectContainer root;
    auto* quad = root.addChild(std::make_unique<Quad>(10, 10));
    quad->setPosition(30, 40);
    quad->setScale(2);
    quad->setRotation(0.3f);
    Point local{3, 4};
    Point back = quad->globalToLocal(quad->localToGlobal(local));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

TEST(DisplayObject, SettingWidthScalesWhateverTheCurrentScale) {
    Quad quad(50, 20);
    quad.setScaleX(3);
    quad.setWidth(100);
    // The width shown before was 150, but the new scale comes from the unscaled 50: 100 / 50 = 2,
    // whatever the 3 was.
    EXPECT_FLOAT_EQ(quad.scaleX(), 2);
    EXPECT_FLOAT_EQ(quad.width(), 100);
    quad.setHeight(10);
    EXPECT_FLOAT_EQ(quad.scaleY(), 0.5f);
}

TEST(DisplayObject, TweenPropertiesMapToTheTransform) {
    Quad quad(10, 10);
    EXPECT_TRUE(quad.setTweenProperty("scale", 1.5));
    EXPECT_FLOAT_EQ(quad.scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(quad.scaleY(), 1.5f);
    EXPECT_TRUE(quad.setTweenProperty("alpha", 2));
    EXPECT_FLOAT_EQ(quad.alpha(), 1);  // alpha stays within 0..1
    // An unknown name is reported by the return value, both on setting and on reading.
    EXPECT_FALSE(quad.setTweenProperty("colour", 1));
    EXPECT_FALSE(quad.tweenProperty("colour").has_value());
}

TEST(DisplayObject, HandleTurnsNullWhenTheObjectIsDestroyed) {
    auto quad = std::make_unique<Quad>(1, 1);
    DisplayHandle handle = quad->handle();
    EXPECT_EQ(handle.get(), quad.get());
    quad.reset();
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(DisplayObject, TweensMoveItAndEndWhenItIsDestroyed) {
    TweenManager tweens;
    DisplayObjectContainer root;
    auto* quad = root.addChild(std::make_unique<Quad>(10, 10));
    quad->setAlpha(0);
    tweens.to(quad, 1.0, {{"alpha", 1.0}, {"x", 100.0}}, {.ease = Ease::Linear});
    tweens.advance(0.5);
    EXPECT_FLOAT_EQ(quad->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(quad->x(), 50);
    // The tween is not told of this. It has to find out on the next advance that its target is
    // gone, and then drops out of the manager.
    root.removeChild(quad);  // destroyed mid-tween
    tweens.advance(1.0);
    EXPECT_EQ(tweens.numAnimations(), 0u);
}
