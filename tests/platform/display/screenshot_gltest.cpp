// Draws a small screen through the GL backend on an offscreen context and checks the pixels
// read back, by regions and colours. Needs Mesa's offscreen GLES (scripts/install-deps.sh);
// set ZLM_SKIP_GL_TESTS=1 to skip on a machine that has none. Without that variable a context
// that cannot start is a failure, so CI notices.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/display/display_fixtures.hpp"
#include "platform/display/image.hpp"
#include "platform/display/quad_batch.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"
#include "support/mesa_leak_suppressions.hpp"
#include "support/quad_screenshot_test.hpp"
#include "support/screenshot_pixels.hpp"

using namespace platform;

namespace {

using testing_support::at;
using testing_support::count;
using testing_support::Rgb;

bool near(Rgb c, std::uint32_t rgb, int tolerance = 12) { return testing_support::within(c, rgb, tolerance); }

// Nine pieces of a texture cut by a grid in untrimmed points, drawn at `w` × `h`: the sliced
// panels of the interface, built by hand.
void addNineSlice(QuadBatch& batch, const std::shared_ptr<Texture>& t, Rectangle grid, float w, float h) {
    Rectangle frame = t->frame().value_or(Rectangle{0, 0, t->width(), t->height()});
    float trimL = -frame.x, trimT = -frame.y;
    float trimR = frame.width - t->nativeWidth() - trimL, trimB = frame.height - t->nativeHeight() - trimT;
    float cols[3] = {grid.x, grid.width, frame.width - grid.x - grid.width};
    float rows[3] = {grid.y, grid.height, frame.height - grid.y - grid.height};
    float colsT[3] = {cols[0] - trimL, cols[1], cols[2] - trimR};
    float rowsT[3] = {rows[0] - trimT, rows[1], rows[2] - trimB};
    float cellW[3] = {cols[0], w - cols[0] - cols[2], cols[2]};
    float cellH[3] = {rows[0], h - rows[0] - rows[2], rows[2]};
    float ty = 0, cy = 0;
    for (int r = 0; r < 3; ++r) {
        float tx = 0, cx = 0;
        for (int c = 0; c < 3; ++c) {
            Rectangle region{tx, ty, colsT[c], rowsT[r]};
            Rectangle pieceFrame{c == 0 ? frame.x : 0, r == 0 ? frame.y : 0, cols[c], rows[r]};
            Image piece(Texture::subTexture(t, region, pieceFrame));
            piece.setPosition(cx, cy);
            piece.setWidth(cellW[c]);
            piece.setHeight(cellH[r]);
            batch.addImage(piece);
            tx += colsT[c];
            cx += cellW[c];
        }
        ty += rowsT[r];
        cy += cellH[r];
    }
}

using Screenshot = testing_support::QuadScreenshotTest;

}

TEST_F(Screenshot, SlicedPanelBitmapLabelClipAndAccentedText) {
    Stage stage(320, 240, testing_support::testFonts());
    auto atlas = testing_support::loadTestAtlas();

    // A 24 × 24 panel (2 px transparent trim left and top, 6 px red border, white middle)
    // stretched to 120 × 70 at (10, 10), borders keeping their size.
    auto* panel = stage.addChild(std::make_unique<QuadBatch>());
    panel->setPosition(10, 10);
    addNineSlice(*panel, atlas->texture("panel.png"), {8, 8, 8, 8}, 120, 70);

    // A green picture twice the size of its clip: only the clip's 50 × 50 shows.
    auto* clip = stage.addChild(std::make_unique<DisplayObjectContainer>());
    clip->setPosition(200, 10);
    clip->setClipRect(Rectangle{0, 0, 50, 50});
    auto* green = clip->addChild(std::make_unique<Image>(atlas->texture("green.png")));
    green->setPosition(-25, -25);
    green->setScale(100.0f / 16);

    auto* label = stage.addChild(
        std::make_unique<TextField>(stage.sharedFonts(), 150, 30, "GOAL", "TestFont", kNativeSize, 0xFFFFFF));
    label->setPosition(10, 100);
    label->setHAlign(HAlign::Left);
    label->setVAlign(VAlign::Top);

    auto* plain = stage.addChild(std::make_unique<TextField>(stage.sharedFonts(), 60, 40, "E", "Arial", 32, 0xFFFF00));
    plain->setPosition(10, 150);
    plain->setHAlign(HAlign::Left);
    plain->setVAlign(VAlign::Top);
    auto* accented =
        stage.addChild(std::make_unique<TextField>(stage.sharedFonts(), 60, 40, "É", "Arial", 32, 0xFFFF00));
    accented->setPosition(80, 150);
    accented->setHAlign(HAlign::Left);
    accented->setVAlign(VAlign::Top);
    auto* sentence = stage.addChild(std::make_unique<TextField>(
        stage.sharedFonts(), 300, 30, "Pénalty à São Paulo, Größe ¿ñ?", "Arial", 18, 0x00FFFF, true));
    sentence->setPosition(10, 200);
    sentence->setHAlign(HAlign::Left);

    Bitmap shot = drawFrame(stage);
    std::string saved;
    saveBitmapPng(shot, "screenshot_2d.png", &saved);  // kept beside the test for a look
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 240);
    EXPECT_LE(drawCalls, 4u);

    // A second frame of the same screen draws the same and uploads nothing new.
    std::size_t uploads = renderer->uploads();
    const std::uint64_t calls = renderer->drawCalls();
    Bitmap again = drawFrame(stage);
    EXPECT_EQ(renderer->uploads(), uploads);
    EXPECT_EQ(renderer->drawCalls() - calls, drawCalls) << "one GL draw per batch";
    EXPECT_EQ(again.pixels, shot.pixels);

    // Nothing drawn: the frame under the 2D layer is left as it was.
    EXPECT_TRUE(near(at(shot, 300, 230), kBackground));
    EXPECT_TRUE(near(at(shot, 5, 5), kBackground));

    // Panel: the trim stays transparent, the border is red at its own width, the middle white.
    EXPECT_TRUE(near(at(shot, 10, 45), kBackground));    // trimmed column
    EXPECT_TRUE(near(at(shot, 14, 45), 0xFF0000, 30));   // left border
    EXPECT_TRUE(near(at(shot, 70, 13), 0xFF0000, 30));   // top border, stretched
    EXPECT_TRUE(near(at(shot, 127, 77), 0xFF0000, 30));  // bottom-right corner
    EXPECT_TRUE(near(at(shot, 70, 45), 0xFFFFFF, 30));   // stretched middle
    // (Away from the edges, where bilinear filtering of the stretched middle meets the border.)
    EXPECT_EQ(count(shot, {30, 30, 80, 30}, [](Rgb c) { return near(c, 0xFFFFFF, 30); }), 80 * 30);
    EXPECT_TRUE(near(at(shot, 131, 45), kBackground));  // right of the panel

    // Clip: green inside, nothing of the picture outside.
    EXPECT_EQ(count(shot, {201, 11, 48, 48}, [](Rgb c) { return near(c, 0x00FF00, 30); }), 48 * 48);
    EXPECT_TRUE(near(at(shot, 255, 30), kBackground));
    EXPECT_TRUE(near(at(shot, 220, 64), kBackground));

    // Bitmap label: white glyph pixels inside its text bounds only.
    Rectangle lb = label->textBounds();
    int white = count(shot, {10 + lb.x, 100 + lb.y, lb.width, lb.height},
                      [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(white, 60);
    EXPECT_EQ(count(shot, {10 + lb.right() + 2, 100, 40, 30}, [](Rgb c) { return c.r > 200; }), 0);

    // Accent: "É" lights pixels above the top of the plain "E".
    auto yellow = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 100; };
    int eTop = 190;
    for (int y = 150; y < 190 && eTop == 190; ++y) {
        if (count(shot, {10, static_cast<float>(y), 60, 1}, yellow) > 0) eTop = y;
    }
    ASSERT_LT(eTop, 190) << "the plain E was not drawn";
    EXPECT_EQ(count(shot, {10, 150, 60, static_cast<float>(eTop - 150)}, yellow), 0);
    EXPECT_GT(count(shot, {80, 150, 60, static_cast<float>(eTop - 150)}, yellow), 4) << "no accent above É";
    EXPECT_GT(count(shot, {80, static_cast<float>(eTop), 60, 30}, yellow), 40);

    // The sentence: a long line of cyan glyphs.
    EXPECT_GT(count(shot, {10, 200, 300, 30}, [](Rgb c) { return c.g > 150 && c.b > 150 && c.r < 100; }), 300);
}

TEST_F(Screenshot, RestoresTheGlStateItChanges) {
    Stage stage(320, 240);
    stage.addChild(std::make_unique<Quad>(50, 50, 0xFF0000));
    GLuint program = 0;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(1, 2, 100, 100);
    drawFrame(stage);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program);
}

TEST_F(Screenshot, WindowInputReachesTheStageInStagePoints) {
    Stage stage(160, 120);  // half the window's size: window points are halved
    auto* button = stage.addChild(std::make_unique<Quad>(20, 20));
    button->setPosition(50, 50);
    std::vector<TouchPhase> phases;
    Point where;
    button->signalTouch.add([&](TouchEvent& e) {
        if (const Touch* t = e.touchOf(*button)) {
            phases.push_back(t->phase);
            where = t->location(*button);
        }
    });
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        SDL_PushEvent(&e);
    };
    window->pumpEvents(stage);  // drain what the window sent on opening
    push(SDL_MOUSEBUTTONDOWN, 110, 120);
    push(SDL_MOUSEBUTTONUP, 110, 120);
    EXPECT_TRUE(window->pumpEvents(stage));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(where, (Point{5, 10}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->pumpEvents(stage));
}
