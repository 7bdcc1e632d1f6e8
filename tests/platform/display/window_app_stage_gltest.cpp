// The window as the services layer's stage, on an offscreen context (see screenshot_gltest.cpp
// for ZLM_SKIP_GL_TESTS).
#include "platform/display/window_app_stage.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/gl_window.hpp"

namespace {

using platform::GlWindow;
using platform::WindowAppStage;

TEST(WindowAppStage, SizesAndMinimiseAsDeactivation) {
    if (const char* skip = std::getenv("ZLM_SKIP_GL_TESTS"); skip && *skip && std::string(skip) != "0") {
        GTEST_SKIP() << "ZLM_SKIP_GL_TESTS is set";
    }
    // Mesa's driver stays loaded so that the sanitizer's suppressions (screenshot_gltest.cpp)
    // still recognise its few never-freed allocations at exit.
    for (const char* module : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(module, RTLD_NOW | RTLD_NODELETE);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto opened = GlWindow::open({.title = "stage", .width = 320, .height = 240, .vsync = false});
    if (auto* error = std::get_if<std::string>(&opened)) FAIL() << *error;
    std::unique_ptr<GlWindow> window = std::move(std::get<std::unique_ptr<GlWindow>>(opened));

    std::string events;
    {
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

}  // namespace
