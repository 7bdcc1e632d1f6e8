// A busy screen of the 2D layer: 1,000 pictures from one atlas and 50 text fields (TrueType,
// one glyph page), moved every frame. Reports the CPU time per frame to update the tree and
// submit it (walk, batching, null backend) and, as counters, the draw calls and quads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/display/font_registry.hpp"
#include "platform/display/image.hpp"
#include "platform/display/quad_renderer_null.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"
#include "support/packaged_fonts.hpp"

using namespace platform;

namespace {

// Sets up a crowded stage once and then drives it frame by frame without a GPU. The constructor
// fills the stage with pictures and labels, and each frame changes some of them, advances the
// stage, renders it into the painter and hands the painter's list to the null renderer. The frame
// benchmark repeats that whole path, while the hit-test benchmark builds its own screen and only
// queries it, never running a frame.
struct BusyScreen {
    Stage stage{640, 960};
    // These are plain pointers to children handed to the stage as unique_ptr, so they are usable
    // only while the stage keeps those children.
    std::vector<Image*> images;
    std::vector<TextField*> labels;
    Painter painter;
    QuadRendererNull renderer;

    BusyScreen() {
        if (auto error = testing_support::addPackagedFonts(stage.fonts())) {
            std::fprintf(stderr, "bench_display: %s\n", error->c_str());
        }
        // One atlas page cut into 64 pictures of 32 × 32.
        auto page = Texture::fromColor(256, 256, 0xFFFFFFFF);
        std::vector<std::shared_ptr<Texture>> pictures;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                pictures.push_back(Texture::subTexture(page, {x * 32.0f, y * 32.0f, 32, 32}));
            }
        }
        // The fixed seed gives each screen the same sequence of positions, so both benchmarks see
        // the same layout.
        std::mt19937 random(7);
        // The ranges keep pictures on the 640 × 960 stage: one at 600, 920 ends at 632, 952.
        std::uniform_real_distribution<float> px(0, 600), py(0, 920);
        for (int i = 0; i < 1000; ++i) {
            auto* image =
                stage.addChild(std::make_unique<Image>(pictures[static_cast<std::size_t>(i) % pictures.size()]));
            image->setPosition(px(random), py(random));
            images.push_back(image);
        }
        for (int i = 0; i < 50; ++i) {
            auto* label = stage.addChild(std::make_unique<TextField>(
                stage.sharedFonts(), 300, 30, "Score " + std::to_string(i * 1234), "Arial", 18, 0x333333, i % 2 == 0));
            // Halving x leaves room for the width of 300: the largest start of 300 ends at 600.
            label->setPosition(px(random) / 2, py(random));
            labels.push_back(label);
        }
    }

    void frame(int n) {
        // A picture's direction flips with every frame, so it swings by one pixel and never drifts
        // away: picture 0 goes left in frame 0 and right in frame 1.
        for (std::size_t i = 0; i < images.size(); ++i) images[i]->setX(images[i]->x() + ((n + i) % 2 ? 1.0f : -1.0f));
        // One label changes per frame, in turn: frame 50 comes back to label 0 and writes "Score
        // 50".
        labels[static_cast<std::size_t>(n) % labels.size()]->setText("Score " + std::to_string(n));
        stage.advanceTime(1.0 / 60);
        stage.render(painter);
        renderer.draw(painter.list(), 640, 960);
    }
};

void BM_DisplayFrame(benchmark::State& state) {
    BusyScreen screen;
    int n = 0;
    for (auto _ : state) screen.frame(n++);
    state.counters["draw_calls"] = static_cast<double>(screen.renderer.drawCalls());
    state.counters["quads"] = static_cast<double>(screen.renderer.quads());
}
BENCHMARK(BM_DisplayFrame)->Unit(benchmark::kMicrosecond);

void BM_DisplayHitTest(benchmark::State& state) {
    BusyScreen screen;
    float x = 0;
    for (auto _ : state) {
        // The point walks down a diagonal in steps of 7, from 7, 9.8 to 644, 901.6, then restarts
        // at 0, 0, so the queries meet different parts of the screen.
        x = x > 640 ? 0 : x + 7;
        benchmark::DoNotOptimize(screen.stage.hitTest({x, x * 1.4f}));
    }
}
BENCHMARK(BM_DisplayHitTest)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
