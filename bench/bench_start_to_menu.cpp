// The desktop game from the process's start to its first menu frame, as a player with a saved
// profile meets it: the built game binary run under SDL's offscreen video driver and the dummy
// audio driver, in a data folder holding the profile a first start (the e2e tests' game session,
// answered "guest") left. The game reports the frame when ZLM_FIRST_MENU_FRAME is set (it logs
// "first menu frame" with its own count since the process started, at most a frame late) and
// quits. Each iteration is one start. Counters:
//   start_to_menu_ms  wall time from spawning the process to the report (aim: at most 500)
//   in_process_ms     the game's own count (from the kernel's start time of the process)
// Needs scripts/install-deps.sh; ZLM_SKIP_GL_TESTS=1 skips it where there is no GL.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/game/game_session.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "first menu frame";
constexpr double kGiveUpMs = 15000;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A data folder (XDG_DATA_HOME) with the game's storage after one guest start.
struct SavedProfile {
    fs::path home = fs::temp_directory_path() / ("zlm_bench_start_" + std::to_string(getpid()));
    bool ok = false;

    SavedProfile() {
        testing_support::GameSession session;
        if (!session.boot()) return;
        session.wait(1);
        std::error_code ec;
        fs::create_directories(home, ec);
        fs::copy(session.storage().path, home / "zelmo-runner", fs::copy_options::recursive, ec);
        ok = !ec;
    }
    ~SavedProfile() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

struct Start {
    double wallMs = -1, inProcessMs = -1;
    std::string error;
};

// Runs the game once; the wall time until it reports its first menu frame.
Start startOnce(const SavedProfile& profile) {
    Start result;
    int out[2];
    if (pipe(out) != 0) return {-1, -1, "no pipe"};
    const double t0 = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", profile.home.c_str(), 1);
        setenv("ZLM_FIRST_MENU_FRAME", "quit", 1);
        execl(ZLM_GAME_BINARY, ZLM_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string buffered;
    char chunk[4096];
    while (result.wallMs < 0) {
        const double left = kGiveUpMs - (nowMs() - t0);
        if (left <= 0) {
            result.error = "no first menu frame reported (does the start-up call game::reportFirstMenuFrame?)";
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) {
            result.error = "the game ended without a first menu frame";
            break;
        }
        buffered.append(chunk, static_cast<std::size_t>(n));
        if (const auto at = buffered.find(kMarker);
            at != std::string::npos && buffered.find('\n', at) != std::string::npos) {
            result.wallMs = nowMs() - t0;
            result.inProcessMs = std::atof(buffered.c_str() + at + std::strlen(kMarker));
        }
    }
    close(out[0]);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

void BM_StartToMenu(benchmark::State& state, const SavedProfile& profile) {
    const char* skip = std::getenv("ZLM_SKIP_GL_TESTS");
    if (skip && *skip && std::string(skip) != "0") {
        state.SkipWithError("ZLM_SKIP_GL_TESTS is set");
        return;
    }
    if (!profile.ok) {
        state.SkipWithError("no saved profile: the first start did not boot");
        return;
    }
    double wall = 0, inProcess = 0;
    for (auto _ : state) {
        const Start start = startOnce(profile);
        if (!start.error.empty()) {
            state.SkipWithError(start.error.c_str());
            return;
        }
        state.SetIterationTime(start.wallMs / 1000);
        wall += start.wallMs;
        inProcess += start.inProcessMs;
    }
    using benchmark::Counter;
    state.counters["start_to_menu_ms"] = Counter(wall, Counter::kAvgIterations);
    state.counters["in_process_ms"] = Counter(inProcess, Counter::kAvgIterations);
}

}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SavedProfile profile;
    benchmark::RegisterBenchmark("BM_StartToMenu",
                                 [&profile](benchmark::State& state) { BM_StartToMenu(state, profile); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
