// A long virtualised list scrolled every frame: 10,000 rows of a nine-slice background, an
// icon and a short label, in a 640 × 960 list. Reports the CPU time per frame (scroll step,
// renderer recycling, tree walk, batching, null backend) and, as counters, the draw calls,
// quads and renderers made, which stay at about one screenful however long the list is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/display/scale9_image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/quad_renderer_null.hpp"
#include "platform/display/stage.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/packaged_fonts.hpp"

using namespace lib;

namespace {

// One recycled list row. The raw pointers refer to children handed over to the row through
// addChild, so they are valid for as long as the row keeps those children.
struct Row : InfiniteContainerItem {
    Scale9Image* background;
    Image* icon;
    Text* label;
    Row(const std::shared_ptr<Scale9Textures>& skin, const std::shared_ptr<platform::Texture>& iconTexture,
        const std::shared_ptr<platform::FontRegistry>& fonts) {
        // Added before the icon and the label so that both draw on top of it.
        background = addChild(std::make_unique<Scale9Image>(skin));
        icon = addChild(std::make_unique<Image>(iconTexture));
        icon->setPosition(10, 10);
        label = addChild(std::make_unique<Text>(fonts, 400, 40, "", "Arial", 20, 0x333333));
        label->setPosition(80, 10);
    }
    // Rewrites only the label, since skin and icon are the same for every row; the item must hold
    // a JSON integer, so 42 shows as "#42".
    void setData(const Value& item) override { label->setText("#" + std::to_string(item.json().get<int>())); }
    // Only the background follows the new size; icon and label keep their fixed places. The casts
    // drop fractions and need sizes that are not negative.
    void resize(float width, float height) override {
        Container::resize(width, height);
        background->setSize(static_cast<unsigned>(width), static_cast<unsigned>(height));
    }
};

struct LongList {
    std::shared_ptr<platform::FontRegistry> fonts = std::make_shared<platform::FontRegistry>();
    platform::Stage stage{640, 960, fonts};
    platform::TweenManager tweens;
    platform::Painter painter;
    platform::QuadRendererNull renderer;
    InfiniteList* list;
    float direction = -7;

    LongList() {
        // A font failure is only printed, and the benchmark carries on.
        if (auto error = testing_support::addPackagedFonts(*fonts)) {
            std::fprintf(stderr, "bench_widgets: %s\n", error->c_str());
        }
        // Skin and icon are cut from separate areas of one texture, so their quads can batch
        // without a texture change.
        auto page = platform::Texture::fromColor(64, 64, 0xFFFFFFFF);
        auto skin = std::get<std::shared_ptr<Scale9Textures>>(
            Scale9Textures::create(platform::Texture::subTexture(page, {0, 0, 30, 30}), {10, 10, 10, 10}));
        auto iconTexture = platform::Texture::subTexture(page, {32, 0, 32, 32});
        // The list calls this factory after the constructor's locals are gone, hence the captured
        // copies of the shared pointers; fonts is reached through this.
        list = stage.addChild(std::make_unique<InfiniteList>(
            tweens, [=, this] { return std::make_unique<Row>(skin, iconTexture, fonts); }, 80, 4));
        list->resize(640, 960);
        std::vector<Value> items;
        items.reserve(10000);
        for (int i = 0; i < 10000; ++i) items.push_back(Value(i));
        list->setItems(std::move(items));
    }

    void frame() {
        // The content's y runs from 0 at the top down to 960 minus its height. The first frame
        // starts at 0, picks -7 and scrolls by -21.
        if (list->content().y() <= 960 - list->content().h()) direction = 7;
        if (list->content().y() >= 0) direction = -7;
        list->scrollBy(0, direction * 3);
        tweens.advance(1.0 / 60);
        stage.advanceTime(1.0 / 60);
        stage.render(painter);
        renderer.draw(painter.list(), 640, 960);
    }
};

void BM_LongListScrollFrame(benchmark::State& state) {
    LongList screen;
    for (auto _ : state) screen.frame();
    // Read after the loop, so counters show the state the last frame left and cost no measured
    // time.
    state.counters["draw_calls"] = static_cast<double>(screen.renderer.drawCalls());
    state.counters["quads"] = static_cast<double>(screen.renderer.quads());
    state.counters["renderers"] = static_cast<double>(screen.list->rendererCount());
}
BENCHMARK(BM_LongListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_LongListJump(benchmark::State& state) {
    LongList screen;
    int n = 0;
    for (auto _ : state) {
        // The first targets are 0, 3571, 7142 and 713; 3571 shares no factor with 10000, so the
        // first 10000 jumps all hit different rows.
        screen.list->centerAt((n++ * 3571) % 10000);  // far jumps: every cell changes renderer
        screen.stage.render(screen.painter);
    }
    state.counters["renderers"] = static_cast<double>(screen.list->rendererCount());
}
BENCHMARK(BM_LongListJump)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
