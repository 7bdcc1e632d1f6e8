#pragma once
// The offscreen OpenGL ES 3 context of the GL tests: Mesa's software driver through SDL's
// offscreen video driver, so no display is needed. Included by the GL suites only.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "platform/display/gl_window.hpp"
#include "platform/display/quad_renderer_gl.hpp"
#include "platform/scene/scene_renderer_gl.hpp"

namespace testing_support {

// ZLM_SKIP_GL_TESTS set to anything but 0 skips the GL tests on a machine without GL.
inline bool glTestsSkipped() {
    const char* skip = std::getenv("ZLM_SKIP_GL_TESTS");
    return skip && *skip && std::string(skip) != "0";
}

// Keeps Mesa's driver loaded to the end of the process. It holds a few allocations for good;
// left loaded, its blocks are not orphaned when it unloads, and its frames keep the module
// names the sanitizer's suppressions go by when the leak check runs at exit. A module that
// is missing is fine: there is nothing to keep.
inline void keepGlDriverLoaded() {
    for (const char* module : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(module, RTLD_NOW | RTLD_NODELETE);
    }
}

// Opens the game's window offscreen into `window`. Skips the test where the GL tests are
// switched off; otherwise a context that cannot start fails it, so CI notices. Either way
// `window` stays empty, and the caller returns.
inline void openOffscreenWindow(const platform::GlWindowOptions& options, std::unique_ptr<platform::GlWindow>& window) {
    if (glTestsSkipped()) GTEST_SKIP() << "ZLM_SKIP_GL_TESTS is set";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    keepGlDriverLoaded();
    auto opened = platform::GlWindow::open(options);
    if (auto* error = std::get_if<std::string>(&opened)) {
        FAIL() << "no offscreen OpenGL ES 3 context: " << *error
               << " (run scripts/install-deps.sh, or set ZLM_SKIP_GL_TESTS=1 where GL is unavailable)";
    }
    window = std::move(std::get<std::unique_ptr<platform::GlWindow>>(opened));
}

// A bare SDL window and GLES 3 context (with a depth buffer) for the 3D renderer's tests,
// made once for the whole program: Mesa does not like being set up twice.
class OffscreenGlContext : public ::testing::Environment {
public:
    OffscreenGlContext(const char* title, int width, int height) : m_title(title), m_width(width), m_height(height) {}

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow(m_title, 0, 0, m_width, m_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << "no GLES 3 context (are the Mesa EGL and driver packages installed?): "
                                    << SDL_GetError();
    }
    void TearDown() override {
#if !defined(__SANITIZE_ADDRESS__)
        // Mesa's software driver leaves a few small blocks unreachable when its context and
        // display are torn down (it unloads itself), from code without frame pointers, so the
        // leak checker cannot even name the driver to suppress it. Under the sanitizer the
        // context is left to the end of the process instead.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
#endif
    }

    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;

private:
    const char* m_title;
    int m_width, m_height;
};

// The game's window offscreen with both of its renderers (the 2D quads over the 3D scene), for
// the GL tests and benchmarks that draw the whole game. `error` says why there is none (GL
// switched off, no context, a renderer that did not start); the caller skips or fails on it.
// Dropped in reverse order while the context is current.
struct OffscreenGameRenderers {
    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<platform::QuadRendererGl> quads;
    std::unique_ptr<platform::scene::SceneRendererGl> scene;
    std::string error;

    OffscreenGameRenderers(const char* title, int width, int height) {
        if (glTestsSkipped()) {
            error = "ZLM_SKIP_GL_TESTS is set";
            return;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        keepGlDriverLoaded();
        auto opened = platform::GlWindow::open({.title = title, .width = width, .height = height, .vsync = false});
        if (auto* e = std::get_if<std::string>(&opened)) {
            error = "no offscreen OpenGL ES 3 context: " + *e;
            return;
        }
        window = std::move(std::get<std::unique_ptr<platform::GlWindow>>(opened));
        auto q = platform::QuadRendererGl::create();
        if (auto* e = std::get_if<std::string>(&q)) {
            error = *e;
            return;
        }
        quads = std::move(std::get<std::unique_ptr<platform::QuadRendererGl>>(q));
        auto sceneRenderer = platform::scene::SceneRendererGl::create();
        if (!sceneRenderer.ok()) {
            error = sceneRenderer.error;
            return;
        }
        scene = std::move(sceneRenderer.value);
    }
    ~OffscreenGameRenderers() {
        scene.reset();
        quads.reset();
        window.reset();
    }
    OffscreenGameRenderers(const OffscreenGameRenderers&) = delete;
    OffscreenGameRenderers& operator=(const OffscreenGameRenderers&) = delete;
    bool ok() const { return error.empty(); }
};

}
