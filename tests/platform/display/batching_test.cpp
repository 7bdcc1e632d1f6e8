// How the display tree turns into draw calls, checked on the null backend.
#include <gtest/gtest.h>

#include "platform/display/display_fixtures.hpp"
#include "platform/display/image.hpp"
#include "platform/display/quad_batch.hpp"
#include "platform/display/quad_renderer_null.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"

using namespace platform;

namespace {

// One stage with the painter and null renderer that draw it. The renderer records calls instead of
// showing them, so the tests read batches, scissors and uploads back from it.
struct Frame {
    Stage stage{200, 100};
    Painter painter;
    QuadRendererNull renderer;
    std::shared_ptr<TextureAtlas> atlas = testing_support::loadTestAtlas();

    // Rendering fills the painter's list and the renderer then consumes that list. The result is a
    // reference to the one renderer, so a reference kept from an earlier frame shows the numbers
    // of the latest: drawCalls() describes the last frame, while uploads() goes on counting across
    // frames.
    const QuadRendererNull& draw() {
        stage.render(painter);
        renderer.draw(painter.list(), 400, 200);  // a window twice the stage's size
        return renderer;
    }
    Image* image(DisplayObjectContainer& parent, const char* name) {
        // The parent owns the image; the returned pointer is for changing it afterwards.
        return parent.addChild(std::make_unique<Image>(atlas->texture(name)));
    }
};

}

TEST(Batching, ImagesOfOneAtlasMergeIntoOneDrawCall) {
    Frame f;
    for (const char* name : {"red.png", "green.png", "panel.png", "blue_dot.png", "red.png"}) f.image(f.stage, name);
    const auto& r = f.draw();
    ASSERT_EQ(r.drawCalls(), 1u);
    EXPECT_EQ(r.calls()[0].numQuads, 5u);
    EXPECT_EQ(r.uploads(), 1u);
    f.draw();
    EXPECT_EQ(r.uploads(), 1u);  // uploaded once, drawn every frame
}

TEST(Batching, StateChangesSplitBatchesInDrawingOrder) {
    // Four objects give four batches. The red and the first green image share the atlas texture,
    // but the plain quad lies between them, and joining them would change what is drawn over what.
    // The two green images are neighbours with the same texture and still split, because their
    // smoothing differs.
    Frame f;
    f.image(f.stage, "red.png");
    f.stage.addChild(std::make_unique<Quad>(10, 10, 0x00FF00));  // untextured
    f.image(f.stage, "green.png");
    auto* smooth = f.image(f.stage, "green.png");
    smooth->setSmoothing(TextureSmoothing::Trilinear);
    const auto& r = f.draw();
    ASSERT_EQ(r.drawCalls(), 4u);
    EXPECT_EQ(r.calls()[1].textureId, 0u);
    EXPECT_EQ(r.calls()[3].smoothing, TextureSmoothing::Trilinear);
}

TEST(Batching, ClipGivesAScissorInWindowPixelsAndSkipsWhatItCutsAway) {
    Frame f;
    auto* clipped = f.stage.addChild(std::make_unique<DisplayObjectContainer>());
    clipped->setPosition(10, 20);
    clipped->setClipRect(Rectangle{0, 0, 30, 40});
    f.image(*clipped, "red.png");
    auto* gone = f.stage.addChild(std::make_unique<DisplayObjectContainer>());
    // A clip of zero width leaves no area, so the image inside adds neither a draw call nor a
    // quad.
    gone->setClipRect(Rectangle{0, 0, 0, 10});
    f.image(*gone, "red.png");
    f.image(f.stage, "red.png");
    const auto& r = f.draw();
    ASSERT_EQ(r.drawCalls(), 2u);
    EXPECT_TRUE(r.calls()[0].clipped);
    // The clip lies at (10, 20) on the stage and measures 30 x 40. The 200 x 100 stage fills a 400
    // x 200 window, so each number doubles: 20, 40, 60, 80.
    EXPECT_EQ(r.calls()[0].scissor, (Rectangle{20, 40, 60, 80}));
    EXPECT_FALSE(r.calls()[1].clipped);
    EXPECT_EQ(r.quads(), 2u);
}

TEST(Batching, NestedClipsIntersect) {
    Frame f;
    auto* outer = f.stage.addChild(std::make_unique<DisplayObjectContainer>());
    outer->setClipRect(Rectangle{0, 0, 50, 50});
    auto* inner = outer->addChild(std::make_unique<DisplayObjectContainer>());
    inner->setPosition(40, 40);
    inner->setClipRect(Rectangle{0, 0, 50, 50});
    f.image(*inner, "red.png");
    const auto& r = f.draw();
    ASSERT_EQ(r.drawCalls(), 1u);
    // On the stage the inner clip covers 40 to 90 on both axes and the outer one 0 to 50. They
    // share 40 to 50, which at twice the size is a 20 x 20 scissor at (80, 80).
    EXPECT_EQ(r.calls()[0].scissor, (Rectangle{80, 80, 20, 20}));
}

TEST(Batching, HiddenAndTransparentObjectsDrawNothing) {
    Frame f;
    f.image(f.stage, "red.png")->setVisible(false);
    f.image(f.stage, "red.png")->setAlpha(0);
    // A scale of zero on one axis is enough to drop an image, as it then covers no area.
    f.image(f.stage, "red.png")->setScaleY(0);
    EXPECT_EQ(f.draw().drawCalls(), 0u);
}

TEST(Batching, QuadBatchIsOneDrawCallOfCopiedQuads) {
    Frame f;
    auto* batch = f.stage.addChild(std::make_unique<QuadBatch>());
    // This image is not in the tree. It serves as a stamp: addImage takes its state at the moment
    // of the call, so moving it later leaves the earlier quads where they were.
    Image piece(f.atlas->texture("panel.png"));
    for (int i = 0; i < 9; ++i) {
        piece.setPosition(static_cast<float>(i * 10), 0);
        batch->addImage(piece);  // the same picture, reused for every piece
    }
    EXPECT_EQ(batch->numQuads(), 9u);
    // The batch measures what it draws: the panel's transparent trim (2 px left and top) is not drawn.
    EXPECT_EQ(batch->bounds(batch), (Rectangle{2, 2, 102, 22}));
    const auto& r = f.draw();
    ASSERT_EQ(r.drawCalls(), 1u);
    EXPECT_EQ(r.calls()[0].numQuads, 9u);
    batch->reset();
    EXPECT_EQ(f.draw().drawCalls(), 0u);
}

TEST(Batching, TextFieldsShareTheirGlyphPagesAndMergeWithEachOther) {
    Frame f;
    auto fonts = testing_support::testFonts();
    for (int i = 0; i < 5; ++i) {
        auto* label = f.stage.addChild(std::make_unique<TextField>(fonts, 200, 20, "Été à São Paulo", "Arial", 14));
        label->setY(static_cast<float>(i * 20));
    }
    const auto& r = f.draw();
    EXPECT_EQ(r.drawCalls(), 1u);
    // A copy is needed here: r refers to the live renderer, whose count moves on with the next
    // draw.
    std::size_t uploads = r.uploads();
    f.stage.addChild(std::make_unique<TextField>(fonts, 200, 20, "Größe", "Arial", 14));
    f.draw();
    EXPECT_EQ(r.uploads(), uploads + 1);  // new glyphs changed the page: one upload again
}

TEST(Batching, DestroyedTexturesAreHandedBackToTheBackend) {
    Frame f;
    auto* image = f.stage.addChild(std::make_unique<Image>(Texture::fromColor(4, 4, 0xFF00FF00)));
    f.draw();
    EXPECT_EQ(f.renderer.releases(), 0u);
    // The returned owner is dropped at once, which destroys the image and with it the last hold on
    // its texture. The release is counted right away, without another frame being drawn.
    f.stage.removeChild(image);
    EXPECT_EQ(f.renderer.releases(), 1u);
}

TEST(Batching, ColoursArePremultipliedByTheAlphaDownTheTree) {
    Frame f;
    auto* group = f.stage.addChild(std::make_unique<DisplayObjectContainer>());
    group->setAlpha(0.5f);
    auto* quad = group->addChild(std::make_unique<Quad>(10, 10, 0xFF8000));
    quad->setAlpha(0.5f);
    // The painter's list is enough for this test, so nothing is handed to the renderer.
    f.stage.render(f.painter);
    const auto& v = f.painter.list().vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].rgba, Painter::premultiplied(0xFF8000, 0.25f));
    // The alphas multiply to 0.25, and 255 * 0.25 = 63.75 rounds to 64. The top byte holds alpha
    // and the lowest holds red, which was 0xFF and so becomes 64 as well.
    EXPECT_EQ(v[0].rgba >> 24, 64u);
    EXPECT_EQ(v[0].rgba & 0xFF, 64u);
}

TEST(Batching, ANewBackendUploadsAgainWhatAnOldOneHad) {
    Frame f;
    f.image(f.stage, "red.png");
    f.draw();
    EXPECT_EQ(f.renderer.uploads(), 1u);
    {
        // Both further backends draw the list already rendered above. This one is gone before the
        // next is made, so an upload noted for a destroyed backend must not count for its
        // successor.
        QuadRendererNull other;
        other.draw(f.painter.list(), 400, 200);
        EXPECT_EQ(other.uploads(), 1u);
    }
    QuadRendererNull later;  // the old backend's names mean nothing to this one
    later.draw(f.painter.list(), 400, 200);
    EXPECT_EQ(later.uploads(), 1u);
}
