// Draws a small screen of widgets through the GL backend on an offscreen context and checks
// the pixels read back by regions and colours: a pressed nine-slice button with a bitmap-font
// label, a scrolled list clipped to its box and TrueType text with accents. Needs Mesa's
// offscreen GLES (scripts/install-deps.sh); ZLM_SKIP_GL_TESTS=1 skips it where there is none.
#include <gtest/gtest.h>

#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/display_fixtures.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/manual_loop.hpp"
#include "support/mesa_leak_suppressions.hpp"
#include "support/quad_screenshot_test.hpp"
#include "support/screenshot_pixels.hpp"

using namespace lib;
using platform::Bitmap;
using platform::Rectangle;

namespace {

using testing_support::at;
using testing_support::count;
using testing_support::Rgb;

bool near(Rgb c, std::uint32_t rgb, int tolerance = 24) { return testing_support::within(c, rgb, tolerance); }

// A list row: a solid bar, green for even items and blue for odd ones.
struct ColourRow : InfiniteContainerItem {
    platform::Quad* bar = addChild(std::make_unique<platform::Quad>(1, 1));
    void setData(const Value& item) override { bar->setColor(item.json().get<int>() % 2 == 0 ? 0x00FF00 : 0x0000FF); }
    void resize(float width, float height) override {
        Container::resize(width, height);
        bar->setQuadSize(width, height);
    }
};

using WidgetScreenshot = testing_support::QuadScreenshotTest;

}

TEST_F(WidgetScreenshot, PressedButtonScrolledListAndAccentedText) {
    testing_support::ManualLoop loop;
    platform::TweenManager tweens;
    platform::Stage stage(320, 240, testing_support::testFonts());
    auto atlas = testing_support::loadTestAtlas();

    // The panel: 24 × 24 with 2 px trimmed left and top, 6 px red border, white middle.
    auto panel =
        std::get<std::shared_ptr<Scale9Textures>>(Scale9Textures::create(atlas->texture("panel.png"), {8, 8, 8, 8}));
    auto* button = stage.addChild(std::make_unique<Button>(stage.sharedFonts()));
    button->setPosition(10, 10);
    button->addBackground(std::make_unique<ButtonBackgroundScale9Image>(panel));
    Text* label = button->addLabel(std::make_unique<Text>(stage.sharedFonts(), 100, 30, "GOAL", "TestFont"));
    label->setHAlign(platform::HAlign::Left);
    button->resize(140, 60);
    stage.touchBegan(1, {80, 40});  // held down: no down skin, so the up skin darkens

    auto* list = stage.addChild(std::make_unique<InfiniteList>(
        tweens, [] { return std::make_unique<ColourRow>(); }, 30));
    list->setPosition(170, 10);
    list->resize(100, 120);
    std::vector<Value> items;
    for (int i = 0; i < 100; ++i) items.push_back(Value(i));
    list->setItems(items);
    list->scrollTo(0, -45);

    auto* plain = stage.addChild(std::make_unique<Text>(stage.sharedFonts(), 60, 40, "E", "Arial", 32, 0xFFFF00));
    auto* accented = stage.addChild(std::make_unique<Text>(stage.sharedFonts(), 60, 40, "É", "Arial", 32, 0xFFFF00));
    auto* sentence = stage.addChild(std::make_unique<Text>(stage.sharedFonts(), 300, 30, "Pénalty à São Paulo, ¿Qué?",
                                                           "Arial", 18, 0x00FFFF, true));
    for (Text* t : {plain, accented, sentence}) {
        t->setHAlign(platform::HAlign::Left);
        t->setVAlign(platform::VAlign::Top);
        t->setAutoScale(false);
    }
    plain->setPosition(10, 150);
    accented->setPosition(80, 150);
    sentence->setPosition(10, 200);

    Bitmap shot = drawFrame(stage);
    platform::saveBitmapPng(shot, "screenshot_widgets.png");  // kept beside the test for a look
    ASSERT_EQ(shot.width, 320);
    stage.touchEnded(1, {80, 40});

    EXPECT_TRUE(near(at(shot, 300, 230), kBackground));
    // Button: the trimmed margin stays clear; border and middle carry the down tint 0x555555.
    EXPECT_TRUE(near(at(shot, 10, 40), kBackground));
    EXPECT_TRUE(near(at(shot, 14, 40), 0x550000));
    EXPECT_TRUE(near(at(shot, 140, 66), 0x550000)) << "the bottom-right corner keeps its size";
    EXPECT_TRUE(near(at(shot, 135, 40), 0x555555)) << "the stretched middle";
    EXPECT_TRUE(near(at(shot, 151, 40), kBackground));
    // Its bitmap label: white glyphs inside the label's text bounds.
    Rectangle lb = label->textBounds();
    Rectangle onScreen{10 + label->x() + lb.x, 10 + label->y() + lb.y, lb.width, lb.height};
    EXPECT_GT(count(shot, onScreen, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 60);

    // List scrolled by 45: item 1 (blue) cut at the top, item 2 green, item 5 cut at the bottom.
    EXPECT_TRUE(near(at(shot, 200, 5), kBackground)) << "nothing above the clip";
    EXPECT_TRUE(near(at(shot, 200, 15), 0x0000FF));
    EXPECT_TRUE(near(at(shot, 200, 40), 0x00FF00));
    EXPECT_TRUE(near(at(shot, 200, 125), 0x0000FF));
    EXPECT_TRUE(near(at(shot, 200, 135), kBackground)) << "nothing below the clip";
    EXPECT_TRUE(near(at(shot, 275, 40), kBackground));
    EXPECT_EQ(count(shot, {170, 11, 100, 118}, [](Rgb c) { return near(c, 0x00FF00) || near(c, 0x0000FF); }),
              100 * 118);

    // Accents: "É" lights pixels above the top of the plain "E".
    auto yellow = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 100; };
    int eTop = 190;
    for (int y = 150; y < 190 && eTop == 190; ++y) {
        if (count(shot, {10, static_cast<float>(y), 60, 1}, yellow) > 0) eTop = y;
    }
    ASSERT_LT(eTop, 190) << "the plain E was not drawn";
    EXPECT_GT(count(shot, {80, 150, 60, static_cast<float>(eTop - 150)}, yellow), 4) << "no accent above É";
    EXPECT_GT(count(shot, {10, 200, 300, 30}, [](Rgb c) { return c.g > 150 && c.b > 150 && c.r < 100; }), 300);
}
