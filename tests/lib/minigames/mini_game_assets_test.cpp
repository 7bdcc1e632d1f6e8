/*
 * Tests MiniGameAssets with a fixture whose stage, fetcher, clock and counters are under the
 * test's control. A typical test boots a World, makes a request or dispatches a stage signal,
 * drains or advances the loop, and then checks both the result and how often a side effect
 * happened. Settings that the boot reads, such as the reference size or a renderer, have to be in
 * place before boot() is called.
 */
#include "lib/minigames/mini_game_assets.hpp"
#include "lib/minigames/view/misc/v_mini_game_stats.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/minigames/assets_fixture.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/facebook/facebook_api.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/quad_renderer_null.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/runtime/bitmap.hpp"

namespace {

using World = testing_support::AssetsWorld<lib::MiniGameAssets>;

// Pictures answered by the test, one deferred per request.
struct ScriptedPictures : lib::FacebookAPI {
    struct Request {
        std::string id;
        int size;
        lib::Deferred d;
    };
    std::vector<Request> requests;
    int cancels = 0;
    lib::Promise loadPicture(const std::string& id, const std::string&, int size) override {
        // The deferred stays in the list so that the test can settle it later. Its index follows
        // the order of the calls, which the picture test relies on.
        requests.push_back({id, size, {}});
        return requests.back().d.promise();
    }
    void cancelPicture(const std::string&, const std::string&, int) override { ++cancels; }
};

// Fills a bitmap with 255 at four bytes a pixel, so 64 by 64 gives 16384 bytes. A size of 0 by 0
// leaves the pixel list empty, which serves as the picture without pixels.
lib::Value pictureOf(int w, int h) {
    auto bitmap = std::make_shared<platform::Bitmap>();
    bitmap->width = w;
    bitmap->height = h;
    bitmap->pixels.assign(std::size_t(w) * std::size_t(h) * 4, 255);
    return lib::Value::object(bitmap);
}

TEST(MiniGameAssets, ScalesTheLogicalScreenUniformly) {
    struct Case {
        double w, h;
        std::uint32_t refW, refH;
        float width, height;
        double scale;
    };
    // The scale is the smaller of the ratios of stage to reference; the other side grows and is
    // cut to a whole number. For 480 by 800 on 640 by 960 the ratios are 0.75 and 0.833, so the
    // scale is 0.75, the width stays 640 and the height is 800 / 0.75 = 1066.67, cut to 1066. The
    // last row expects 959 where exact arithmetic gives 960, so it pins how rounding meets the
    // cut.
    const Case cases[] = {
        {640, 960, 640, 960, 640, 960, 1},         {480, 800, 640, 960, 640, 1066, 0.75},
        {720, 1280, 640, 960, 640, 1137, 1.125},   {800, 1280, 640, 960, 640, 1024, 1.25},
        {1080, 1920, 640, 960, 640, 1137, 1.6875}, {1536, 2048, 640, 960, 720, 960, 2048.0 / 960},
        {1280, 720, 960, 640, 1137, 640, 1.125},   {1000, 1000, 640, 960, 959, 960, 1000.0 / 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        World w;
        // The reference size, the stage size and both listeners come before boot(), because the
        // boot computes the scale and dispatches the two signals checked below.
        w.assets->referenceWidth = c.refW;
        w.assets->referenceHeight = c.refH;
        w.stage.width = c.w;
        w.stage.height = c.h;
        std::vector<float> logical, pixels;
        // One signal carries the logical size and the other the stage size in pixels. For the
        // second row they are 640 by 1066 and 480 by 800.
        w.assets->signalResized.add([&](float a, float b) { logical = {a, b}; });
        w.assets->signalResizedStage.add([&](float a, float b) { pixels = {a, b}; });
        w.boot();
        EXPECT_EQ(w.assets->width(), c.width);
        EXPECT_EQ(w.assets->height(), c.height);
        EXPECT_NEAR(w.assets->scale, c.scale, 1e-9);
        EXPECT_EQ(logical, (std::vector<float>{c.width, c.height}));
        EXPECT_EQ(pixels, (std::vector<float>{float(c.w), float(c.h)}));
        ASSERT_NE(w.assets->displayRoot(), nullptr);
        EXPECT_FLOAT_EQ(w.assets->displayRoot()->scaleX(), float(c.scale));
        // The scaled logical screen fills the stage on its reference side exactly.
        EXPECT_NEAR(std::max(c.width * c.scale / c.w, c.height * c.scale / c.h), 1.0, 1e-3);
    }
}

TEST(MiniGameAssets, FormatsVersionedNames) {
    World w;
    const char* paths[] = {"data/levels.json", "fonts/font_grey.xml", "nodot"};
    for (const char* p : paths) EXPECT_EQ(w.assets->formatUri(p), p) << "no versions yet";
    w.assets->setVersions(lib::Json::parse(R"({"assets": {"data": {"generators.json": 7536, "levels.json": 8144,
        "patterns.json": 8144, "zero.json": 0}, "nodot": 3}, "config": {"skins.json": 7685, "config.json": 9486}})"));
    struct Case {
        const char* path;
        const char* expected;
    };
    // The version goes before the extension, so "data/levels.json" with 8144 becomes
    // "data/levels_8144.json". A name that already carries its version has no entry and passes
    // through unchanged, which makes formatting twice harmless. A version of 0 counts as none, and
    // a name without a dot stays as it is although the table gives it version 3.
    const Case cases[] = {
        {"data/levels.json", "data/levels_8144.json"},
        {"data/generators.json", "data/generators_7536.json"},
        {"data/patterns.json", "data/patterns_8144.json"},
        {"data/levels_8144.json", "data/levels_8144.json"},
        {"fonts/font_grey.xml", "fonts/font_grey.xml"},
        {"3d/skybox.jpg", "3d/skybox.jpg"},
        {"data/zero.json", "data/zero.json"},
        {"nodot", "nodot"},
        {"skins.json", "skins.json"},  // "config/" entries never version an asset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(w.assets->formatUri(c.path), c.expected);
    }
    EXPECT_EQ(w.assets->getVersion("data/levels.json"), 8144u);
    // The lookup covers the "assets" part of the table only: config.json is listed with 9486 under
    // "config" and still has no version here.
    EXPECT_EQ(w.assets->getVersion("config.json"), 0u);
    // The split is made at the last dot, so the stem is "a.b" and its own dot is kept.
    EXPECT_EQ(lib::MiniGameAssets::formatUriWithVersion("a.b.json", 7), "a.b_7.json");
}

TEST(MiniGameAssets, PreloadAndLoadsShareOneDownloadAndTheContentIsHandedOutOnce) {
    World w;
    w.boot();
    // All four requests are made before the loop is drained, so none of them can find finished
    // content; they have to share the running download.
    lib::Promise preload = w.assets->preload("data/a.json");
    lib::Promise again = w.assets->preload("data/a.json");
    lib::Promise first = w.assets->load("data/a.json");
    lib::Promise second = w.assets->load("data/a.json");
    w.loop.drain();
    EXPECT_EQ(w.fetcher->calls.size(), 1u) << "one download for the preload and both loads";
    EXPECT_TRUE(preload == again);
    w.fetcher->reply(0, R"({"n": 1})");
    w.loop.drain();
    for (const lib::Promise* p : {&preload, &first, &second}) {
        ASSERT_TRUE(p->isFulfilled());
        EXPECT_EQ(p->result().json()["n"], 1);
    }
    // The preloaded content waits for the next load, once; the load after it asks again.
    lib::Promise taken = w.assets->load("data/a.json");
    w.loop.drain();
    EXPECT_TRUE(taken.isFulfilled());
    EXPECT_EQ(w.fetcher->calls.size(), 1u);
    lib::Promise fresh = w.assets->load("data/a.json");
    w.loop.drain();
    // The number of calls tells which load went to the network. The load named taken left it at 1
    // because the kept content answered it; fresh raises it to 2 because that content had been
    // used up.
    EXPECT_EQ(w.fetcher->calls.size(), 2u);
    EXPECT_TRUE(fresh.isPending()) << fresh.result().json().dump();

    // A failed preload keeps nothing: the next one downloads again.
    lib::Promise failing = w.assets->preload("data/b.json");
    w.loop.drain();
    // Index 2 is the transfer of "data/b.json": 0 was the first one for "data/a.json", and 1
    // belongs to fresh and stays unanswered.
    w.fetcher->fail(2);
    w.loop.drain();
    EXPECT_TRUE(failing.isRejected());
    (void)w.assets->preload("data/b.json");
    w.loop.drain();
    EXPECT_EQ(w.fetcher->countOf("http://cdn/data/b.json"), 2u);
}

TEST(MiniGameAssets, BackgroundTimersOnTheManualClock) {
    struct Case {
        const char* name;
        double backAfterMs;  // < 0: never comes back
        // Counted from the deactivation and including the time before a return: with a return
        // after 10 and a wait of 700000, the clock moves by 10 and then by 699990.
        double waitMs;
        bool displayRunning;
        int exits;
        int unmutes;
    };
    // The first four rows lie just before and exactly at the two limits, 300000 ms for pauseTime
    // and 600000 ms for exitTime, so a comparison that is off by one shows. Both limits count from
    // the deactivation, not one from the end of the other.
    const Case cases[] = {
        {"just before pauseTime", -1, 299999, true, 0, 0},
        {"at pauseTime the display stops", -1, 300000, false, 0, 0},
        {"just before exitTime", -1, 599999, false, 0, 0},
        {"at exitTime the game shuts down and exits", -1, 600000, false, 1, 0},
        {"back at once", 10, 700000, true, 0, 1},
        {"back after the pause", 400000, 700000, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.boot();
        w.stage.signalDeactivate.dispatch();
        EXPECT_EQ(w.mutes, 1) << "muted at once";
        if (c.backAfterMs >= 0) {
            w.loop.advance(c.backAfterMs);
            // Coming back must disarm what is still pending and restart a display that has already
            // stopped. In both rows with a return the clock then runs past 600000 ms, and the game
            // must neither stop the display nor exit.
            w.stage.signalActivate.dispatch();
            w.loop.advance(c.waitMs - c.backAfterMs);
        } else {
            w.loop.advance(c.waitMs);
        }
        EXPECT_EQ(w.assets->displayRunning(), c.displayRunning);
        EXPECT_EQ(w.exits, c.exits);
        EXPECT_EQ(w.unmutes, c.unmutes);
        EXPECT_EQ(w.assets->display() == nullptr, c.exits > 0) << "exit tears the display down";
    }
}

TEST(MiniGameAssets, ResizeAndBackgroundDuringTheBootAndASecondStopAreHarmless) {
    World w;
    // The boot is written out here instead of calling boot(), so that signals can be dispatched
    // after setup() and before the drain that brings the display root.
    w.assets->init(w.game);
    w.assets->setupFolder(w.folder);
    lib::Promise setup = w.assets->setup();
    // Before the root exists: a resize, and a background change (not armed yet: ignored).
    w.stage.width = 720;
    w.stage.height = 1280;
    w.stage.signalResize.dispatch();
    w.stage.signalDeactivate.dispatch();
    // The logical size follows the resize at once, even without a root: 720 / 640 = 1.125 and 1280
    // / 1.125 = 1137.78, cut to 1137. The root takes over the same scale when it arrives.
    EXPECT_EQ(w.assets->height(), 1137.0f);
    w.loop.drain();
    ASSERT_TRUE(setup.isFulfilled());
    EXPECT_FLOAT_EQ(w.assets->displayRoot()->scaleX(), 1.125f);
    EXPECT_EQ(w.mutes, 0);

    EXPECT_TRUE(w.assets->stop().isFulfilled());
    EXPECT_EQ(w.mutes, 1);
    EXPECT_TRUE(w.assets->stop().isFulfilled());
    EXPECT_EQ(w.mutes, 1) << "torn down once";
    w.stage.signalResize.dispatch();
    w.stage.signalDeactivate.dispatch();
    // This goes past exitTime, so a background timer that was still armed after the stop would
    // show up as an exit.
    w.loop.advance(700000);
    EXPECT_EQ(w.exits, 0) << "no longer listening";

    // A stop before the display's root arrived: the boot's promise hears it, nothing breaks.
    World early;
    early.assets->init(early.game);
    lib::Promise pending = early.assets->setup();
    (void)early.assets->stop();
    early.loop.drain();
    EXPECT_TRUE(pending.isRejected());
    EXPECT_EQ(early.assets->displayRoot(), nullptr);
}

TEST(MiniGameAssets, FriendsPicturesAreCachedAsTexturesPerIdAndSize) {
    World w;
    auto pictures = std::make_unique<ScriptedPictures>();
    ScriptedPictures* api = pictures.get();
    // The assets get their pictures through the game's external services, so the scripted ones are
    // installed before any request. The game owns them from here on, and api is only a view into
    // them.
    w.game.external().facebook = std::move(pictures);
    w.boot();
    lib::Promise a = w.assets->loadFacebookPicture("42", std::string("http://pic/42"), 64);
    lib::Promise b = w.assets->loadFacebookPicture("42", std::string("http://pic/42"), 64);
    lib::Promise big = w.assets->loadFacebookPicture("42", std::string("http://pic/42"), 128);
    EXPECT_TRUE(a == b);
    ASSERT_EQ(api->requests.size(), 2u) << "one download per id and size";
    // Request 0 asked for size 64 and request 1 for size 128. The second call for size 64 made no
    // request, since it received the promise of the first.
    api->requests[0].d.resolve(pictureOf(64, 64));
    api->requests[1].d.resolve(pictureOf(128, 128));
    w.loop.drain();
    auto small = a.result().as<platform::Texture>();
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, big.result().as<platform::Texture>());
    // No address is passed this time and the texture is still found, so id and size alone identify
    // a cached picture. It is ready without a drain.
    lib::Promise cached = w.assets->loadFacebookPicture("42", std::nullopt, 64);
    EXPECT_TRUE(cached.isFulfilled());
    EXPECT_EQ(cached.result().as<platform::Texture>(), small);
    EXPECT_EQ(api->requests.size(), 2u);

    // No pixels: "bitmap_security_error"; a failed download passes its reason on; neither is
    // kept, so the next request downloads again.
    lib::Promise empty = w.assets->loadFacebookPicture("7", std::nullopt, 64);
    // Requests 0 and 1 belong to id "42" and the cached answer added none, so "7" is request 2 and
    // "8" is request 3.
    api->requests[2].d.resolve(pictureOf(0, 0));
    lib::Promise failed = w.assets->loadFacebookPicture("8", std::nullopt, 64);
    api->requests[3].d.reject(lib::Value("load_failed"));
    w.loop.drain();
    EXPECT_EQ(empty.result().str(), "bitmap_security_error");
    EXPECT_EQ(failed.result().str(), "load_failed");
    (void)w.assets->loadFacebookPicture("7", std::nullopt, 64);
    // Four requests were made before, numbered 0 to 3, so the repeated one for "7" is the fifth. A
    // failure that had been kept would leave the count at 4.
    EXPECT_EQ(api->requests.size(), 5u);
    w.assets->cancelFacebookPicture("7", std::nullopt, 64);
    EXPECT_EQ(api->cancels, 1);
}

TEST(MiniGameAssets, AFrameDrawsTheDisplayThenTheRuntimeLayerAndNothingWhilePaused) {
    World w;
    platform::QuadRendererNull renderer;
    // The fixture's assets are replaced by ones that know the renderer. This has to happen before
    // boot(), or the root and the stage listeners would belong to the discarded object.
    w.assets =
        std::make_unique<lib::MiniGameAssets>(lib::MiniGameAssetsContext{w.loop.loop, w.tweens, w.fonts, &renderer});
    w.boot();
    w.assets->displayRoot()->layerViews->addChild(std::make_unique<platform::Quad>(10, 10, 0xFF0000));
    w.assets->nativeLayer().addChild(std::make_unique<platform::Quad>(10, 10, 0x00FF00));
    w.assets->drawDisplayFrame(1.0 / 60);
    // The renderer counts a frame for each pass, so a single call to drawDisplayFrame adds two
    // here.
    EXPECT_EQ(renderer.frames(), 2u) << "the display, then the runtime layer over it";
    w.stage.signalDeactivate.dispatch();
    // Deactivation alone does not stop the drawing; the display pauses once pauseTime has gone by.
    w.loop.advance(w.assets->pauseTime);
    w.assets->drawDisplayFrame(1.0 / 60);
    EXPECT_EQ(renderer.frames(), 2u) << "a paused display draws nothing";
}

TEST(MiniGameAssets, TheStatisticsShowFrameRateFrameTimeAndDrawCallsWhileOn) {
    World w;
    platform::QuadRendererNull renderer;
    w.assets =
        std::make_unique<lib::MiniGameAssets>(lib::MiniGameAssetsContext{w.loop.loop, w.tweens, w.fonts, &renderer});
    w.boot();
    w.assets->displayRoot()->layerViews->addChild(std::make_unique<platform::Quad>(10, 10, 0xFF0000));
    w.assets->drawDisplayFrame(1.0 / 60);
    EXPECT_EQ(w.assets->stats(), nullptr) << "made only when first shown";
    // Key code 70 is the letter F, which switches the statistics on and, further down, off again.
    w.assets->keyUp(70);
    std::uint64_t calls = 0;
    // Forty frames of 1/60 s make up about two thirds of a second, so the statistics have a run of
    // equal frames to average. One frame lasts 16.67 ms, which the text shows as 16.7.
    for (int i = 0; i < 40; ++i) {
        const std::size_t before = renderer.frames();
        // The counter keeps growing, so the calls of a frame are the difference before and after
        // it. After the loop, calls holds the number for the last frame, with the pass for the
        // statistics included, and the text has to show it.
        const std::uint64_t made = renderer.drawCallsMade();
        w.assets->drawDisplayFrame(1.0 / 60);
        EXPECT_EQ(renderer.frames(), before + 2) << "the display, then the statistics over it";
        calls = renderer.drawCallsMade() - made;
    }
    ASSERT_NE(w.assets->stats(), nullptr);
    const std::string text = w.assets->stats()->text();
    EXPECT_NE(text.find("60 fps"), std::string::npos) << text;
    EXPECT_NE(text.find("16.7 ms a frame"), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + std::to_string(calls) + " draw calls"), std::string::npos) << text;
    EXPECT_GE(w.assets->stats()->y() + w.assets->stats()->height(), w.assets->stageHeight() - 10) << "bottom corner";

    w.assets->keyUp(70);
    const std::size_t before = renderer.frames();
    w.assets->drawDisplayFrame(1.0 / 60);
    EXPECT_EQ(renderer.frames(), before + 1) << "off: the display alone";
}

TEST(MiniGameAssets, KeyFTogglesTheStatistics) {
    World w;
    w.boot();
    w.assets->keyUp(70);
    EXPECT_TRUE(w.assets->displayShowStats);
    // Another key between the two presses must leave the switch alone: 70 turns it on, 71 changes
    // nothing, and the second 70 turns it off.
    w.assets->keyUp(71);
    w.assets->keyUp(70);
    EXPECT_FALSE(w.assets->displayShowStats);
}

}
