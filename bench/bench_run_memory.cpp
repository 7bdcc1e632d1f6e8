// The game's resident memory over five arcade runs in a row, played through the screen flow as
// a player would on the e2e tests' game session (headless display, null renderers, manual
// clock): the arcade button of the menu, a run in which nobody steers so the runner falls, the
// continue offer refused with its close button, the arcade results, and their play button for
// the next run. The resident set (/proc/self/statm) is read when each run's results show.
// Counters (MB): rss_run1 .. rss_run5, rss_after_5 (aim: under 150) and growth_2_to_5, the
// change from the second run's results to the fifth's (aim: about 0; the first run loads the
// run's models, shirts and sounds once), and game_s, the game time the five runs took.
// GPU copies are not part of it: the renderers are null.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <fstream>
#include <string>

#include "game/controller/c_ui.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "support/game/game_session.hpp"

namespace {

using game::G;
using testing_support::GameSession;

constexpr int kRuns = 5;

// The resident set in MB; 0 when /proc cannot be read.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool runStarted(GameSession& s) {
    return s.waitFor([] { return G::runner() != nullptr; }, 20) &&
           s.waitFor([&] { return s.ui().gui && GameSession::shown(s.ui().gui); }, 5);
}

// One run from its start button to the arcade results: the runner falls, the offer is refused.
bool playToResults(GameSession& s, platform::DisplayObject* start) {
    G::member->lives = game::Member::MAX_LIVES();
    if (!s.tap(start) || !runStarted(s)) return false;
    game::VGameOverDialog* offer = nullptr;
    if (!s.waitFor([&] { return (offer = s.dialogShown<game::VGameOverDialog>()) != nullptr; }, 60)) return false;
    s.wait(0.5);
    if (offer->close() && GameSession::shown(offer->close()) && !s.tap(offer->close())) return false;
    return s.waitFor([&] { return s.ui().arcade() && GameSession::shown(s.ui().arcade()); }, 12);
}

void BM_FiveArcadeRuns(benchmark::State& state) {
    std::array<double, kRuns> rss{};
    bool played = true;
    double gameSeconds = 0;
    for (auto _ : state) {
        GameSession session;
        if (!session.boot()) {
            played = false;
            break;
        }
        session.skipMenuHints();
        const double start = session.loop().loop.nowMs();
        for (int run = 0; run < kRuns && played; ++run) {
            platform::DisplayObject* start =
                run == 0 ? static_cast<platform::DisplayObject*>(session.ui().mainMenu()->arcade)
                         : session.ui().arcade()->play();
            played = playToResults(session, start);
            if (played) rss[static_cast<std::size_t>(run)] = residentMb();
        }
        gameSeconds = (session.loop().loop.nowMs() - start) / 1000;
    }
    if (!played) {
        state.SkipWithError("a run did not reach the arcade results");
        return;
    }
    for (int run = 0; run < kRuns; ++run)
        state.counters["rss_run" + std::to_string(run + 1)] = rss[static_cast<std::size_t>(run)];
    state.counters["game_s"] = gameSeconds;
    state.counters["rss_after_5"] = rss[kRuns - 1];
    state.counters["growth_2_to_5"] = rss[kRuns - 1] - rss[1];
}
// One pass is the measurement: five runs of game time each, played on the manual clock.
BENCHMARK(BM_FiveArcadeRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}

BENCHMARK_MAIN();
