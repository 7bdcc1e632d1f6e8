// A frame of an arcade run with its HUD as the player sees it: the whole game booted on the e2e
// tests' game session with the real 2D quad renderer and 3D scene renderer in a 640 x 960
// offscreen GLES 3 window (Mesa's llvmpipe through SDL's offscreen video driver), an arcade
// run started from the menu and the tests' bot keeping the runner on its feet (a fall is paid
// off with premium currency, outside the timing). Each iteration is one frame:
//   the bot's move ─ the frame (clock, loop, tweens, run tick, 3D draw, 2D draw) ─ glFinish, swap
// The 3D scene has the game's default multisampling (the 2D interface over it is drawn once a
// pixel). The time column is the wall time of the whole frame (aim: at most 8 ms). Counters, per frame unless said
// otherwise:
//   frame_ms       the same wall time
//   submit_cpu_ms  this thread's CPU time to update and submit the frame, up to glFinish;
//                  game_cpu_ms is the part outside the GL backends (run tick, tweens, scene
//                  and display trees, batching; aim: at most 0.5 ms), gl_cpu_ms the part
//                  inside them (with llvmpipe that includes its vertex work on this thread);
//                  submit_ms is the wall time of the same span
//   scene_gl_ms, hud_gl_ms  wall time inside the 3D and 2D backends (llvmpipe may wait for
//                  its rasteriser threads there)
//   process_cpu_ms CPU time of every thread, the software rasteriser's included (the
//                  renderer's real cost where there is no GPU; aim: half of what it was)
//   max_over_median the slowest frame over the median one; a local save of the profile
//                  happens in the middle frame (aim: at most 2)
//   draw_calls     glDrawElements calls, 3D and 2D (aim: at most 20); scene_draws and
//                  hud_draws split them, draw_calls_max is the worst frame
//   triangles      the 3D frame's triangles; hud_uploads, 2D textures uploaded
//   falls          falls paid off during the measured frames (not timed)
//   rss_mb         the resident set at the end, GL driver included; rss_gl_open_mb, the
//                  resident set once the window and renderers were made, before the game
// Needs scripts/install-deps.sh; ZLM_SKIP_GL_TESTS=1 skips it where there is no GL.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/controller/c_ui.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "lib/portal/member.hpp"
#include "platform/display/gl_window.hpp"
#include "platform/display/quad_renderer_gl.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_gl.hpp"
#include "support/game/game_session.hpp"
#include "support/offscreen_gl.hpp"

namespace {

using testing_support::GameSession;

constexpr int kWidth = 640, kHeight = 960;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The resident set in MB; 0 when /proc cannot be read.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Time spent inside a renderer (wall and this thread's CPU), summed over its calls.
struct Timing {
    double wall = 0, cpu = 0;
    template <class F>
    void measure(F&& call) {
        const double w = wallMs(), c = threadCpuMs();
        call();
        cpu += threadCpuMs() - c;
        wall += wallMs() - w;
    }
};

// The GL backends as the game sees them, timed.
class TimedQuads final : public platform::QuadRenderer {
public:
    explicit TimedQuads(platform::QuadRenderer& inner) : m_inner(inner) {}
    void draw(const platform::RenderList& list, int pixelWidth, int pixelHeight) override {
        timing.measure([&] { m_inner.draw(list, pixelWidth, pixelHeight); });
    }
    Timing timing;

private:
    platform::QuadRenderer& m_inner;
};

class TimedScene final : public platform::scene::SceneRenderer {
public:
    explicit TimedScene(platform::scene::SceneRenderer& inner) : m_inner(inner) {}
    void render(const platform::scene::RenderFrame& frame) override {
        timing.measure([&] { m_inner.render(frame); });
    }
    void releaseGpuMemory() override { m_inner.releaseGpuMemory(); }
    Timing timing;

private:
    platform::scene::SceneRenderer& m_inner;
};

// The window and the two GL renderers, made once for the program (Mesa does not like being set
// up twice), and the resident memory with them made and no game yet.
struct GlContext : testing_support::OffscreenGameRenderers {
    double rssAtOpen = 0;  // MB

    GlContext() : OffscreenGameRenderers("run frame", kWidth, kHeight) {
        if (ok()) rssAtOpen = residentMb();
    }
};

// A fallen runner: wait for the continue offer and pay it with premium currency.
bool payOffFall(GameSession& s) {
    s.main().account().premium = 100;
    game::VGameOverDialog* offer = nullptr;
    if (!s.waitFor([&] { return (offer = s.dialogShown<game::VGameOverDialog>()) != nullptr; }, 5)) return false;
    if (!s.tap(offer->playOn())) return false;
    return s.waitFor([] { return game::G::runner() && !game::G::runner()->isDead; }, 5);
}

bool fallen() { return game::G::runner() && game::G::runner()->isDead; }

double maxOverMedian(std::vector<double> times) {
    if (times.empty()) return 0;
    const double slowest = *std::max_element(times.begin(), times.end());
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    const double median = times[times.size() / 2];
    return median > 0 ? slowest / median : 0;
}

// The main menu as the player meets it after the boot: its 3D scene (the stadium, the
// showcase player) under the menu's 2D screens, a frame as the desktop draws it. Counters per
// frame: frame_ms (wall, up to glFinish and the swap) and process_cpu_ms (every thread's CPU,
// llvmpipe's rasteriser threads included; aim: half of what it was).
void BM_MenuFrame(benchmark::State& state, GlContext& gl) {
    if (!gl.ok()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    GameSession session(GameSession::Renderers{gl.quads.get(), gl.scene.get()});
    if (!session.boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    session.wait(1);  // the menu's pictures and models are uploaded, its tweens have run
    const platform::scene::Scene& scene3d = *session.main().gameAssets()->scene();
    double frameWall = 0, processCpu = 0, sceneDraws = 0, hudDraws = 0, triangles = 0;
    for (auto _ : state) {
        const std::uint64_t sceneCalls = gl.scene->drawCalls(), hudCalls = gl.quads->drawCalls();
        const double wall0 = wallMs(), all0 = processCpuMs();
        session.frame();
        glFinish();
        gl.window->swap();
        processCpu += processCpuMs() - all0;
        frameWall += wallMs() - wall0;
        sceneDraws += static_cast<double>(gl.scene->drawCalls() - sceneCalls);
        hudDraws += static_cast<double>(gl.quads->drawCalls() - hudCalls);
        triangles += scene3d.lastFrameStats().triangles;
    }
    using benchmark::Counter;
    state.counters["frame_ms"] = Counter(frameWall, Counter::kAvgIterations);
    state.counters["process_cpu_ms"] = Counter(processCpu, Counter::kAvgIterations);
    state.counters["scene_draws"] = Counter(sceneDraws, Counter::kAvgIterations);
    state.counters["hud_draws"] = Counter(hudDraws, Counter::kAvgIterations);
    state.counters["triangles"] = Counter(triangles, Counter::kAvgIterations);
}

// Sums over the measured frames (ms unless named otherwise).
struct FrameTotals {
    double frameWall = 0, submitWall = 0, submitCpu = 0, glCpu = 0, sceneGl = 0, hudGl = 0, processCpu = 0;
    double sceneDraws = 0, hudDraws = 0, maxDraws = 0, triangles = 0, hudUploads = 0, falls = 0;
};

void BM_RunFrame(benchmark::State& state, GlContext& gl) {
    if (!gl.ok()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    TimedQuads quads(*gl.quads);
    TimedScene scene(*gl.scene);
    GameSession session(GameSession::Renderers{&quads, &scene});
    if (!session.boot() || !session.startArcade()) {
        state.SkipWithError("the arcade run did not start");
        return;
    }
    // A second of play: every model and picture is uploaded and the run is under way.
    session.play([] { return false; }, 1);
    if (fallen() && !payOffFall(session)) {
        state.SkipWithError("the continue after a fall did not come");
        return;
    }
    const platform::scene::Scene& scene3d = *session.main().gameAssets()->scene();

    FrameTotals t;
    std::vector<double> frameTimes;
    const auto middleFrame = static_cast<std::size_t>(state.max_iterations / 2);
    for (auto _ : state) {
        session.playTurn();
        const std::uint64_t sceneCalls = gl.scene->drawCalls(), hudCalls = gl.quads->drawCalls();
        const std::size_t uploads = gl.quads->uploads();
        const Timing scene0 = scene.timing, hud0 = quads.timing;
        const double wall0 = wallMs(), cpu0 = threadCpuMs(), all0 = processCpuMs();
        if (frameTimes.size() == middleFrame) game::G::member->save();  // a local save
        session.frame();
        const double cpu1 = threadCpuMs(), wall1 = wallMs();
        glFinish();
        gl.window->swap();
        const double wall2 = wallMs();
        t.processCpu += processCpuMs() - all0;
        t.frameWall += wall2 - wall0;
        frameTimes.push_back(wall2 - wall0);
        t.submitWall += wall1 - wall0;
        t.submitCpu += cpu1 - cpu0;
        t.glCpu += (scene.timing.cpu - scene0.cpu) + (quads.timing.cpu - hud0.cpu);
        t.sceneGl += scene.timing.wall - scene0.wall;
        t.hudGl += quads.timing.wall - hud0.wall;
        const auto sceneFrame = static_cast<double>(gl.scene->drawCalls() - sceneCalls);
        const auto hudFrame = static_cast<double>(gl.quads->drawCalls() - hudCalls);
        t.sceneDraws += sceneFrame;
        t.hudDraws += hudFrame;
        t.maxDraws = std::max(t.maxDraws, sceneFrame + hudFrame);
        t.triangles += scene3d.lastFrameStats().triangles;
        t.hudUploads += static_cast<double>(gl.quads->uploads() - uploads);
        if (fallen()) {
            state.PauseTiming();
            ++t.falls;
            const bool up = payOffFall(session);
            state.ResumeTiming();
            if (!up) {
                state.SkipWithError("the continue after a fall did not come");
                break;
            }
        }
    }
    using benchmark::Counter;
    auto perFrame = [&](const char* name, double total) {
        state.counters[name] = Counter(total, Counter::kAvgIterations);
    };
    perFrame("frame_ms", t.frameWall);
    perFrame("submit_ms", t.submitWall);
    perFrame("submit_cpu_ms", t.submitCpu);
    perFrame("game_cpu_ms", t.submitCpu - t.glCpu);
    perFrame("gl_cpu_ms", t.glCpu);
    perFrame("scene_gl_ms", t.sceneGl);
    perFrame("hud_gl_ms", t.hudGl);
    perFrame("process_cpu_ms", t.processCpu);
    perFrame("draw_calls", t.sceneDraws + t.hudDraws);
    perFrame("scene_draws", t.sceneDraws);
    perFrame("hud_draws", t.hudDraws);
    perFrame("triangles", t.triangles);
    perFrame("hud_uploads", t.hudUploads);
    state.counters["draw_calls_max"] = t.maxDraws;
    state.counters["max_over_median"] = maxOverMedian(frameTimes);
    state.counters["falls"] = t.falls;
    state.counters["msaa_samples"] = gl.scene->samples();
    state.counters["rss_mb"] = residentMb();
    state.counters["rss_gl_open_mb"] = gl.rssAtOpen;
}

}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GlContext gl;
    benchmark::RegisterBenchmark("BM_MenuFrame", [&gl](benchmark::State& state) { BM_MenuFrame(state, gl); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(120);
    // A fixed two seconds of play: the set-up (boot, menu, run start) is not paid again for
    // the rounds that would otherwise look for an iteration count.
    benchmark::RegisterBenchmark("BM_RunFrame", [&gl](benchmark::State& state) { BM_RunFrame(state, gl); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(120);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
