/*
 * Exercises the asset cache with a fake source that counts reads and can hold back its answers. A
 * load call asks the source for bytes, the source settles its promise, and draining the loop lets
 * the cache finish before a test looks at the result. The tests follow an entry from pending to
 * loaded, failed or unloaded, and check that widgets keep the textures they show. Some also search
 * the log, where failed lookups and unloads leave a line.
 */
#include <gtest/gtest.h>

#include <map>

#include "lib/log/log.hpp"
#include "lib/widgets/assets.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/texture_atlas.hpp"

using namespace lib;

namespace {
Bytes fileBytes(const std::string& path) {
    std::string text = testing_support::readText(path);
    return Bytes(text.begin(), text.end());
}

// Files by name; each read waits until release() unless `immediate`.
struct FakeSource : AssetSource {
    // A path that is absent from this map makes the read fail.
    std::map<std::string, Bytes> files;
    // Counts requests per path, failed ones included, which is how tests tell a cache hit from a
    // second fetch.
    std::map<std::string, int> reads;
    std::vector<std::pair<std::string, Deferred>> waiting;
    bool immediate = true;

    Promise readBytes(const std::string& path) override {
        ++reads[path];
        Deferred d;
        // The queue keeps a copy of the deferred, and settling that copy settles the promise
        // returned below. It must be queued before release(), or an immediate read would never be
        // answered.
        waiting.emplace_back(path, d);
        if (immediate) release();
        return d.promise();
    }
    void release() {
        // The queue is taken out first, so a read that starts while promises are being settled
        // joins a fresh queue and cannot disturb this loop.
        auto pending = std::move(waiting);
        waiting.clear();
        for (auto& [path, d] : pending) {
            auto it = files.find(path);
            if (it == files.end()) d.reject(Value(path + " is missing"));
            else d.resolve(bytesValue(it->second));
        }
    }
};

// Widget world with a filled source. The order of members matters: source must be built before
// assets, which takes it in its initializer, and fonts comes from the base class, which is built
// before both.
struct AssetsWorld : testing_support::WidgetWorld {
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    Assets assets{source, fonts};
    AssetsWorld() {
        // The same PNG bytes stand in under several names, also those ending in .atf, so these
        // loads rely on the bytes and not on the extension.
        Bytes png = fileBytes(testing_support::displayData("test_atlas.png"));
        source->files["panel.atf"] = png;
        source->files["main.atf"] = png;
        source->files["main.png"] = png;
        source->files["main.xml"] = fileBytes(testing_support::displayData("test_atlas.xml"));
        // The broken entries exist but cannot be decoded, which tests a different failure from a
        // path that is not there.
        source->files["broken.atf"] = Bytes{1, 2, 3};
        source->files["broken.xml"] = Bytes{'<', 'x'};
        source->files["fonts/Goal.atf"] = fileBytes(testing_support::displayData("test_font.png"));
        source->files["fonts/Goal.xml"] = fileBytes(testing_support::displayData("test_font.xml"));
        source->files["sounds/click.mp3"] = fileBytes(std::string(ZLM_ASSETS_DIR) + "/sounds/click.mp3");
        // These letters open an ID3 tag, but no audio follows them.
        source->files["sounds/broken.mp3"] = Bytes{'I', 'D', '3'};
        source->files["3d/skybox.png"] = png;
    }
};
}

TEST(Assets, LoadsOnceAndSharesThePendingPromise) {
    AssetsWorld w;
    // Holding the answers back keeps the first load pending while the next two ask for the same
    // texture.
    w.source->immediate = false;
    Promise a = w.assets.loadTexture("panel");
    Promise b = w.assets.loadTexture("panel");
    Promise c = w.assets.loadTexture("panel");
    EXPECT_TRUE(a == b && b == c);
    EXPECT_TRUE(w.assets.isLoadingTexture("panel"));
    // Release settles the read; the drain after it runs the callbacks that decode and store the
    // texture.
    w.source->release();
    w.loop.drain();
    EXPECT_EQ(w.source->reads["panel.atf"], 1);
    ASSERT_TRUE(a.isFulfilled());
    auto texture = Assets::textureOf(a.result());
    ASSERT_TRUE(texture);
    EXPECT_EQ(w.assets.getTexture("panel"), texture);
    // Once cached, the texture comes in a promise that is fulfilled at once, with no drain in
    // between.
    Promise d = w.assets.loadTexture("panel");
    EXPECT_TRUE(d.isFulfilled());
    EXPECT_EQ(Assets::textureOf(d.result()), texture);
    EXPECT_EQ(w.source->reads["panel.atf"], 1);
}

TEST(Assets, FailedLoadsAreForgotten) {
    AssetsWorld w;
    Promise p = w.assets.loadTexture("broken");
    w.loop.drain();
    EXPECT_TRUE(p.isRejected());
    EXPECT_FALSE(w.assets.isLoadingTexture("broken"));
    EXPECT_EQ(w.assets.getTexture("broken"), nullptr);
    // The returned promise is not needed; only the read count shows that the failure was not
    // cached.
    w.assets.loadTexture("broken");
    w.loop.drain();
    EXPECT_EQ(w.source->reads["broken.atf"], 2) << "the next request tries again";
    Promise missing = w.assets.loadAtlas("nowhere");
    w.loop.drain();
    EXPECT_TRUE(missing.isRejected());
    Promise corrupt = w.assets.loadAtlas("broken");
    w.loop.drain();
    EXPECT_TRUE(corrupt.isRejected());
    EXPECT_EQ(w.assets.getAtlas("broken"), nullptr);
}

TEST(Assets, AtlasLoadsShareOneEntry) {
    AssetsWorld w;
    w.source->immediate = false;
    Promise a = w.assets.loadAtlas("main");
    // Asking for the image form while the atlas is still pending joins that load. main.png is in
    // the source, so a fetch of it would succeed and be caught only by the count below.
    Promise b = w.assets.loadAtlasImage("main");
    EXPECT_TRUE(a == b);
    w.source->release();
    w.loop.drain();
    EXPECT_EQ(w.source->reads.count("main.png"), 0u) << "the image and its XML are never fetched";
    ASSERT_TRUE(a.isFulfilled());
    EXPECT_TRUE(w.assets.getAltasTexture("main", "green"));
    // The atlas is there but the name is not: the result is null and a line is logged, checked
    // below.
    EXPECT_EQ(w.assets.getAltasTexture("main", "nothing"), nullptr);
    EXPECT_EQ(w.assets.getAltasTexture("other", "green"), nullptr);
    EXPECT_NE(Log::logs().find("getAltasTexture: main nothing null"), std::string::npos);
}

TEST(Assets, UnloadingAnAtlasNeverLeavesAWidgetOnAFreedTexture) {
    AssetsWorld w;
    w.assets.loadAtlas("main");
    w.loop.drain();
    auto* picture = w.stage.addChild(std::make_unique<Image>(w.assets.getAltasTexture("main", "green")));
    // A weak pointer watches the texture without keeping it alive, so it can show when the last
    // real holder lets go.
    std::weak_ptr<const platform::Texture> watch = picture->texture();
    w.assets.unloadAtlas("main");
    EXPECT_EQ(w.assets.getAtlas("main"), nullptr);
    ASSERT_FALSE(watch.expired()) << "the picture still shares its texture";
    EXPECT_EQ(picture->texture()->root().width(), 64);
    platform::Painter painter;
    w.stage.render(painter);  // draws from live pixels
    EXPECT_EQ(painter.list().batches.size(), 1u);
    // This destroys the image, so picture must not be used after it.
    w.stage.removeChild(picture);
    EXPECT_TRUE(watch.expired()) << "the last holder frees it";
    // The entry is already gone, so a second unload does no more than log.
    w.assets.unloadAtlas("main");
    EXPECT_NE(Log::logs().find("unloadAtlas: No atlas main"), std::string::npos);
}

TEST(Assets, PrefixesImagesSoundsAndPendingUnload) {
    auto source = std::make_shared<FakeSource>();
    source->files["SD/icon.atf"] = fileBytes(testing_support::displayData("test_atlas.png"));
    source->files["click.mp3"] = fileBytes(std::string(ZLM_ASSETS_DIR) + "/sounds/click.mp3");
    testing_support::ManualLoop loop;
    // The third argument is put before texture names, giving SD/icon, and the empty fourth one
    // makes sounds load as click.mp3 without the sounds/ folder used in the other tests. No font
    // registry is needed here.
    Assets sd(source, nullptr, "SD", "");
    source->immediate = false;
    Promise p = sd.loadTexture("icon");
    // Nothing is cached yet, so the unload finds no entry. It does not cancel the pending load,
    // which fills the cache later.
    sd.unloadTexture("icon");
    EXPECT_NE(Log::logs().find("unloadTexture: No texture SD/icon"), std::string::npos);
    source->release();
    loop.drain();
    EXPECT_TRUE(p.isFulfilled());
    EXPECT_TRUE(sd.getTexture("icon")) << "the pending load still completes";
    source->immediate = true;
    Promise s = sd.loadSound("click");
    loop.drain();
    ASSERT_TRUE(s.isFulfilled());
    EXPECT_EQ(sd.getSound("click"), Assets::soundOf(s.result()));
}

TEST(Assets, SoundsImagesAndFonts) {
    AssetsWorld w;
    Promise s = w.assets.loadSound("click");
    // Images are named by their full path with extension, while sounds and fonts get folder and
    // extension added.
    Promise i = w.assets.loadImage("3d/skybox.png");
    Promise f = w.assets.loadFont("Goal");
    w.loop.drain();
    ASSERT_TRUE(s.isFulfilled());
    // The length is compared with a margin of one millisecond, so a small difference in decoded
    // frames does not matter.
    EXPECT_NEAR(w.assets.getSound("click")->lengthMs(), 60, 1) << "the cache keeps the decoded sound";
    Promise broken = w.assets.loadSound("broken");
    w.loop.drain();
    EXPECT_TRUE(broken.isRejected()) << "a file that is not an MP3 is refused";
    EXPECT_EQ(w.assets.getSound("broken"), nullptr);
    ASSERT_TRUE(i.isFulfilled());
    EXPECT_EQ(w.assets.getImage("3d/skybox.png")->width, 64);
    w.assets.unloadImage("3d/skybox.png");
    EXPECT_EQ(w.assets.getImage("3d/skybox.png"), nullptr);
    ASSERT_TRUE(f.isFulfilled());
    // A font load yields the name of the font; the font itself ends up in the registry that was
    // given to Assets.
    EXPECT_EQ(f.result().json(), "Goal");
    EXPECT_TRUE(w.fonts->isBitmapFont("Goal"));
    Promise missing = w.assets.loadFont("Nope");
    w.loop.drain();
    EXPECT_TRUE(missing.isRejected());
}

TEST(DirectoryAssetSource, RefusesUnsafeNamesAndReadsFiles) {
    testing_support::ManualLoop loop;
    DirectoryAssetSource source(std::string(ZLM_SOURCE_DIR) + "/tests/data/display");
    // A name that climbs out of the base directory is rejected through the promise, in the same
    // way as a missing file, so callers have one failure path.
    Promise bad = source.readBytes("../secret");
    Promise missing = source.readBytes("none.xml");
    Promise good = source.readBytes("test_atlas.xml");
    loop.drain();
    EXPECT_TRUE(bad.isRejected());
    EXPECT_TRUE(missing.isRejected());
    ASSERT_TRUE(good.isFulfilled());
    EXPECT_GT(AssetSource::bytesOf(good.result())->size(), 100u);
}

TEST(Assets, AMissingPictureShowsAPlaceholderAndIsLoggedOnce) {
    AssetsWorld w;
    w.assets.loadAtlas("main");
    w.loop.drain();
    // When the texture exists, both calls return the same pointer and no placeholder is involved.
    EXPECT_EQ(w.assets.atlasTextureOrPlaceholder("main", "green"), w.assets.getAltasTexture("main", "green"));

    auto lost = w.assets.atlasTextureOrPlaceholder("main", "button_lost");
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->width(), Assets::kPlaceholderSide);
    EXPECT_EQ(w.assets.atlasTextureOrPlaceholder("main", "button_lost"), lost) << "one shared placeholder";
    EXPECT_EQ(w.assets.atlasTextureOrPlaceholder("nowhere", "icon"), lost) << "a missing atlas too";
    std::string logged = Log::logs();
    std::string line = "atlasTextureOrPlaceholder: main button_lost missing";
    auto first = logged.find(line);
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first hit, so it would find a second copy of the
    // line left by the repeated request above.
    EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << "logged once";
    EXPECT_NE(logged.find("atlasTextureOrPlaceholder: nowhere icon missing"), std::string::npos);

    // The placeholder is drawn, so a button skinned with it stays visible.
    auto* picture = w.stage.addChild(std::make_unique<Image>(lost));
    platform::Painter painter;
    w.stage.render(painter);
    EXPECT_EQ(painter.list().batches.size(), 1u);
    EXPECT_GT(picture->width(), 0);
}
