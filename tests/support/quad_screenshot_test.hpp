#pragma once
// The fixture of the 2D screenshot tests: an offscreen window (320 × 240 unless a suite sets
// windowWidth/windowHeight in its constructor) with the 2D GL
// backend, a frame drawn from a stage over a plain grey and read back. GL suites only.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "platform/display/gl_window.hpp"
#include "platform/display/painter.hpp"
#include "platform/display/quad_renderer_gl.hpp"
#include "platform/display/stage.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "support/offscreen_gl.hpp"
#include "support/screenshot_pixels.hpp"

namespace testing_support {

class QuadScreenshotTest : public ::testing::Test {
protected:
    // The grey every frame starts from; it stands for the 3D image under the 2D layer.
    static constexpr std::uint32_t kBackground = 0x404040;

    void SetUp() override {
        openOffscreenWindow({.title = "screenshot", .width = windowWidth, .height = windowHeight, .vsync = false},
                            window);
        if (!window) return;
        auto created = platform::QuadRendererGl::create();
        if (auto* error = std::get_if<std::string>(&created)) FAIL() << *error;
        renderer = std::move(std::get<std::unique_ptr<platform::QuadRendererGl>>(created));
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    platform::Bitmap drawFrame(platform::Stage& stage) {
        glClearColor(0.25f, 0.25f, 0.25f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        platform::Painter painter;
        stage.render(painter);
        drawCalls = painter.list().batches.size();
        renderer->draw(painter.list(), window->pixelWidth(), window->pixelHeight());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return window->readPixels();
    }

    // Percent of the region whose colour is far from the frame's grey start (something drawn).
    static int drawn(const platform::Bitmap& b, platform::Rectangle r) {
        const int hits = count(b, r, [](Rgb c) { return !within(c, kBackground, 10); });
        return static_cast<int>(100.0 * hits / std::max(1.0f, r.width * r.height));
    }
    // With ZLM_SCREENSHOT_DIR set, the frame is also written there as `name`, to be looked at.
    static void saveScreenshot(const platform::Bitmap& frame, const std::string& name) {
        if (const char* out = std::getenv("ZLM_SCREENSHOT_DIR"))
            platform::saveBitmapPng(frame, std::string(out) + "/" + name);
    }

    int windowWidth = 320;
    int windowHeight = 240;
    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<platform::QuadRendererGl> renderer;
    std::size_t drawCalls = 0;  // batches in the last frame drawn
};

}
