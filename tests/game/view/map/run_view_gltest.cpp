// A run in progress drawn by the game's views into an offscreen GLES 3 context (Mesa's
// software driver, no display needed), checked by regions and colours the way a player would
// see it: sky at the top, green pitch, the runner in the lower middle in their shirt, tokens
// ahead. Needs scripts/install-deps.sh; ZLM_SKIP_GL_TESTS=1 skips it where there is no GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "support/game/level_files.hpp"
#include "support/game/view_world.hpp"
#include "support/offscreen_gl.hpp"
#include "support/screenshot_pixels.hpp"

namespace game {
namespace {

constexpr int kWidth = 320, kHeight = 480;

using testing_support::at;
using testing_support::Rgb;

// Pixels in the rectangle for which `test` holds.
template <class Test>
int count(const platform::Bitmap& bmp, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(at(bmp, x, y)) ? 1 : 0;
    return n;
}

bool skyish(Rgb c) { return c.b > 150 && c.b > c.r + 20; }
bool grassy(Rgb c) { return c.g > c.r + 20 && c.g > c.b + 20; }

void savePng(const platform::Bitmap& bmp, const std::string& path) {
    stbi_write_png(path.c_str(), bmp.width, bmp.height, 4, bmp.pixels.data(), bmp.width * 4);
}

class RunViewScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::openOffscreenWindow({.title = "run", .width = kWidth, .height = kHeight, .vsync = false},
                                             window);
        if (!window) return;
        auto created = platform::scene::SceneRendererGl::create();
        ASSERT_TRUE(created.ok()) << created.error;
        renderer = std::move(created.value);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<platform::scene::SceneRendererGl> renderer;
};

TEST_F(RunViewScreenshot, RunnerOnThePitchUnderTheSkyWithTokensAhead) {
    ASSERT_TRUE(testing_support::loadPackagedLevels());
    auto w = std::make_unique<testing_support::ViewWorld>(ZLM_ASSETS_DIR, 3000, renderer.get());
    w->scene.setViewport(0, 0, window->pixelWidth(), window->pixelHeight());
    w->world.crun->startArcade();
    w->world.loop.drain();
    ASSERT_NE(G::runner(), nullptr);
    // A row of tokens in each lane ahead of the runner, so the frame always shows some.
    for (int i = 0; i < 6; ++i) {
        auto* coin = G::cmap->retrieve<Coin>();
        coin->setup(lib::Json{{"x", 0}, {"y", 0}, {"z", G::runner()->z + 300 + i * 60}});
        G::cmap->add(*coin);
    }
    for (int i = 0; i < 30; ++i) w->frame();
    auto shot = window->readPixels();
    window->swap();
    ASSERT_EQ(shot.width, window->pixelWidth());
    if (const char* out = std::getenv("ZLM_RUN_SCREENSHOT")) savePng(shot, out);

    const int W = shot.width, H = shot.height;
    // Sky across the top tenth.
    EXPECT_GT(count(shot, 0, 0, W, H / 10, skyish), W * H / 10 * 6 / 10);
    // Grass on both sides of the runner's lane, low on the screen.
    EXPECT_GT(count(shot, 0, H * 3 / 4, W / 4, H, grassy), W / 4 * H / 4 / 3);
    EXPECT_GT(count(shot, W * 3 / 4, H * 3 / 4, W, H, grassy), W / 4 * H / 4 / 3);
    // The runner in the lower middle: plenty that is not grass, and the blue of shirt 0.
    const int x0 = W * 2 / 5, x1 = W * 3 / 5, y0 = H * 11 / 20, y1 = H * 4 / 5;
    EXPECT_GT(count(shot, x0, y0, x1, y1, [](Rgb c) { return !grassy(c); }), 300);
    const auto shirt = [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 20; };
    EXPECT_GT(count(shot, x0, y0, x1, y1, shirt), 50);
    // No shirt blue off to the sides at the runner's height: the runner is in the middle.
    EXPECT_LT(count(shot, 0, y0, W / 4, y1, shirt), 10);
    // Tokens ahead, in the middle lane between the runner and the horizon.
    const auto gold = [](Rgb c) { return c.r > 150 && c.g > 110 && c.b < 90; };
    EXPECT_GT(count(shot, W / 3, H / 4, W * 2 / 3, H * 3 / 5, gold), 10);
    w.reset();
}

}
}
