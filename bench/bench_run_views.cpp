// The run's 3D views on the null renderer in a busy scene: an arcade run with extra rows of
// tokens and defenders ahead. Each iteration is one tick (map update, views posed and placed)
// plus one submitted frame (draw list built). Reports draw calls and triangles per frame
// (aim: at most 40 draws) and the CPU time of a frame in microseconds. A second benchmark draws
// the same run into a 640x960 offscreen GLES 3 context on Mesa's software renderer and reports
// the whole frame time (glFinish included).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "support/game/fake_services.hpp"
#include "support/game/level_files.hpp"
#include "support/game/view_world.hpp"

namespace {

void crowd(int tick) {
    game::MainPlayer* runner = game::G::runner();
    if (!runner || tick % 20 != 0) return;
    for (int lane = -1; lane <= 1; ++lane) {
        auto* coin = game::G::cmap->retrieve<game::Coin>();
        coin->setup(lib::Json{{"x", lane * 100}, {"y", 0}, {"z", runner->z + 900}});
        game::G::cmap->add(*coin);
        auto* d = game::G::cmap->retrieve<game::Defender>();
        d->setup(lib::Json{{"x", lane * 100 + 400}, {"z", runner->z + 950}, {"skin", 100 + lane + 1}}, runner);
        game::G::cmap->add(*d);
    }
}

// An arcade run whose falls are always continued, started and warmed up with a crowded pitch.
struct BusyRun {
    testing_support::ViewWorld& w;
    testing_support::ContinuingCUI cui;
    int tick = 0;

    BusyRun(testing_support::ViewWorld& world, int warmUpFrames) : w(world) {
        game::G::screens = &cui;
        start();
        for (int i = 0; i < warmUpFrames; ++i) step();
    }
    void start() {
        w.world.crun->startArcade();
        w.world.loop.drain();
    }
    // Restarts a run that ended and adds the next crowd; not part of a measured frame.
    void prepare() {
        if (!game::G::runner()) start();
        crowd(tick++);
    }
    void step() {
        crowd(tick++);
        w.frame();
    }
};

void BM_RunViewsFrame(benchmark::State& state) {
    testing_support::loadPackagedLevels();
    testing_support::ViewWorld w;
    BusyRun run(w, 300);
    std::vector<double> micros;
    double draws = 0, triangles = 0, elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.prepare();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        w.frame();
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        draws += double(w.renderer.lastDraws().size());
        triangles += double(w.renderer.lastTriangles());
        elements += double(w.world.map.size());
    }
    std::sort(micros.begin(), micros.end());
    const double n = std::max<double>(1, double(micros.size()));
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["draws_per_frame"] = draws / n;
    state.counters["triangles_per_frame"] = triangles / n;
    state.counters["elements"] = elements / n;
}
BENCHMARK(BM_RunViewsFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_RunViewsFrameGl640x960(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto opened = platform::GlWindow::open({.title = "bench", .width = 640, .height = 960, .vsync = false});
    if (auto* error = std::get_if<std::string>(&opened)) {
        state.SkipWithError(("no offscreen OpenGL ES 3 context: " + *error).c_str());
        return;
    }
    auto window = std::move(std::get<std::unique_ptr<platform::GlWindow>>(opened));
    auto created = platform::scene::SceneRendererGl::create();
    if (!created.ok()) {
        state.SkipWithError(created.error.c_str());
        return;
    }
    auto renderer = std::move(created.value);
    testing_support::loadPackagedLevels();
    {
        testing_support::ViewWorld w(ZLM_ASSETS_DIR, 3000, renderer.get());
        w.scene.setViewport(0, 0, window->pixelWidth(), window->pixelHeight());
        BusyRun run(w, 120);
        glFinish();
        for (auto _ : state) {
            state.PauseTiming();
            run.prepare();
            state.ResumeTiming();
            w.frame();
            glFinish();
            window->swap();
        }
    }
    renderer.reset();
    window.reset();
}
BENCHMARK(BM_RunViewsFrameGl640x960)->Iterations(120)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
