// The window as the services layer's stage, on an offscreen context (see support/offscreen_gl.hpp
// for ZLM_SKIP_GL_TESTS).
#include "platform/display/window_app_stage.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/gl_window.hpp"
#include "support/offscreen_gl.hpp"

namespace {

using platform::GlWindow;
using platform::WindowAppStage;

// Checks that the adapter reports the window's pixel size, turns the window's active signal into
// activate and deactivate, and removes its listener when destroyed.
TEST(WindowAppStage, SizesAndMinimiseAsDeactivation) {
    std::unique_ptr<GlWindow> window;
    testing_support::openOffscreenWindow({.title = "stage", .width = 320, .height = 240, .vsync = false}, window);
    // The helper can only return from itself, so a skipped or failed start shows here as a null
    // window and the test has to leave on its own.
    if (!window) return;

    // Declared outside the block because the listeners write to it by reference.
    std::string events;
    {
        // The inner block destroys the adapter while the window is still alive, so that the
        // window's listeners can be counted afterwards.
        WindowAppStage stage(*window);
        EXPECT_EQ(stage.stageWidth(), window->pixelWidth());
        EXPECT_EQ(stage.stageHeight(), window->pixelHeight());
        EXPECT_GT(stage.screenResolutionX(), 0u);
        EXPECT_GT(stage.screenResolutionY(), 0u);
        EXPECT_GT(stage.screenDPI(), 0);
        EXPECT_FALSE(stage.os().empty());
        stage.signalActivate.add([&] { events += "A"; });
        stage.signalDeactivate.add([&] { events += "D"; });
        window->signalActive.dispatch(false);
        window->signalActive.dispatch(true);
        EXPECT_EQ(events, "DA");
    }
    EXPECT_EQ(window->signalActive.numListeners(), 0u);  // let go with the adapter
}

}

namespace {

TEST(GlWindow, AsksForAMultisampledContextAndFallsBackToNone) {
    // Each pass opens its own window and closes it at the end of the pass, so the second request
    // does not inherit the first one's context.
    for (int asked : {4, 0}) {
        SCOPED_TRACE(asked);
        std::unique_ptr<GlWindow> window;
        testing_support::openOffscreenWindow(
            {.title = "samples", .width = 64, .height = 64, .vsync = false, .samples = asked}, window);
        if (!window) return;
        // Mesa's offscreen driver grants 4x; a driver that refuses leaves a plain context.
        EXPECT_TRUE(window->samples() == asked || window->samples() == 0) << window->samples();
        if (asked == 0) {
            EXPECT_EQ(window->samples(), 0);
        }
    }
}

TEST(WindowAppStage, AWindowResizeIsTheStagesResize) {
    std::unique_ptr<GlWindow> window;
    testing_support::openOffscreenWindow({.title = "resize", .width = 64, .height = 64, .vsync = false}, window);
    if (!window) return;
    // Declared after the window and so destroyed before it, while the signals it listens to still
    // exist.
    WindowAppStage stage(*window);
    int resizes = 0;
    stage.signalResize.add([&] { ++resizes; });
    // Dispatched by hand, so the window itself keeps its size; the test checks that one signal is
    // passed on exactly once.
    window->signalResized.dispatch(80, 90);
    EXPECT_EQ(resizes, 1);
}

}
