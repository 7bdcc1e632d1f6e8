/*
 * Ends a run by a win, a fall or the player's choice, and keeps the timers that lead there. A shot
 * schedules nextLevel(), and a fall schedules the continue offer, whose refusal ends the run; both
 * build a LevelScore and meet in endRun(). Leaving through the pause prompt skips the score and
 * goes straight to the menu. Dialog answers arrive late, so each callback compares the run id it
 * captured with m_runId before it acts.
 */
#include "game/controller/c_run.hpp"

#include "game/controller/c_map.hpp"
#include "game/controller/c_sound.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/c3d.hpp"
#include "game/services/game_object.hpp"
#include "game/services/run_screens.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/event_loop.hpp"

// How a run ends (the shot and the level won, a fall and the continue offer, leaving through
// the pause prompt) and the delayed calls that belong to a run.

namespace game {

namespace {

// The language table's text; the key itself before a language is loaded (headless runs).
std::string text(const std::string& key) { return G::lang->language().empty() ? key : G::lang->t(key); }

platform::EventLoop& loop() { return platform::EventLoop::current(); }

lib::Logger& log() { return lib::Log::use("CRun"); }

}

void CRun::showMenuScene() { G::c3d->initMenuScene(); }

void CRun::endRun(const LevelScore& score) {
    m_lastScore = score;
    // Comes before the game-over screen because it closes the run's dialogs, and before the menu
    // scene so that the run is over by then.
    exitRun();
    showMenuScene();
    G::screens->showGameOver(*m_lastScore);
}

void CRun::nextLevel() {
    MainPlayer* runner = G::runner();
    if (!runner || !m_level) return;
    const std::uint32_t n = m_level->id > 0 ? static_cast<std::uint32_t>(m_level->id) : 0;
    const std::uint32_t stars = m_level->scoreStep(runner->score);
    // Read before levelCompleted() records the win. A level below unlockedLevel is a replay; the
    // one equal to it is a first win and earns endBonus.
    const bool replay = n < G::member->unlockedLevel;
    const RunTuning::EndBonus& end = replay ? G::tuning->replayBonus : G::tuning->endBonus;
    const double perLevel = end.perLevel, base = end.base;
    // Level 4 with perLevel 10 and base 50 gives (4 + 1) * 10 + 50 = 100; a fraction is cut off.
    // The member receives the coins plus this bonus, while the score keeps the two apart.
    const auto bonus = static_cast<std::uint32_t>((n + 1) * perLevel + base);
    LevelScore score(true, runner->score, runner->coins, bonus, stars);
    G::game->addAction("/level/success", lib::Json{{"level", n}, {"stars", stars}, {"score", runner->score}});
    G::member->levelCompleted(n, runner->score, runner->coins + bonus, stars);
    endRun(score);
}

void CRun::gameOver() {
    enterPhase(RunPhase::Fallen);
    runLater(kContinueOfferDelayMs, [this] { offerContinue(); });
}

void CRun::offerContinue() {
    // The pause prompt is up: the offer comes once the player has said "no" to leaving.
    if (m_phase == RunPhase::Paused) {
        m_offerAfterPause = true;
        return;
    }
    const std::uint64_t id = m_runId;
    m_offerOpen = true;
    G::screens->showContinueDialog().then(
        [this, id] {
            MainPlayer* runner = G::runner();
            if (id != m_runId || !runner) return;
            m_offerOpen = false;
            runner->getUp();
            // After a video the ready prompt is up: the runner gets up behind it.
            if (m_phase == RunPhase::Fallen) enterPhase(RunPhase::Running);
            if (m_phase == RunPhase::Paused && m_resumePhase == RunPhase::Fallen) m_resumePhase = RunPhase::Running;
        },
        [this, id] {
            MainPlayer* runner = G::runner();
            if (id != m_runId || !runner) return;
            m_offerOpen = false;
            LevelScore score(false, runner->score, runner->coins, 0, 0);
            // Only an arcade run reports its score and coins to the member here; a failed story
            // level only shows them.
            if (m_level && m_level->mode == Level::MODE_ARCADE) {
                G::member->arcadeGameOver(runner->score, runner->coins);
            }
            endRun(score);
        });
}

void CRun::shotStarted() {
    enterPhase(RunPhase::Shooting);
    // Both delays are in real time, not slowed by the shot: 4000 ms at speed 0.6 is about 2.4 game
    // seconds.
    runLater(kGoalSoundDelayMs, [] { G::csound->playGoal(); });
    runLater(kLevelEndDelayMs, [this] { nextLevel(); });
}

void CRun::pauseGame(bool continuing) {
    if (!continuing && (paused() || m_offerOpen)) {
        log().info("pauseGame: refused, the run is already asking the player");
        return;
    }
    pause();
    const std::uint64_t id = m_runId;
    if (!continuing) {
        G::screens->showConfirm(text("general.confirmExitGame"))
            .then(
                [this, id] {
                    if (id != m_runId) return;
                    exitRun();
                    showMenuScene();
                    G::screens->showMenu();
                },
                [this, id] {
                    if (id == m_runId) resume();
                });
    } else {
        // A "no" asks again, so the run stays frozen until the player is ready. The repeated
        // pause() does nothing, which keeps the saved phase and speed.
        G::screens->showConfirm(text("lib.general.ready") + "?")
            .then(
                [this, id] {
                    if (id == m_runId) resume();
                },
                [this, id] {
                    if (id == m_runId) pauseGame(true);
                });
    }
}

// ---- delayed calls of a run ----

void CRun::runLater(double ms, std::function<void()> call) {
    const std::uint64_t id = m_runId;
    // The timer's id is known only once setTimeout() returns, yet the callback needs it to strike
    // itself off the list, so the two share this cell. It does so before the call, since that call
    // may end the run and cancel the timers still listed.
    auto timer = std::make_shared<std::uint64_t>(0);
    *timer = loop().setTimeout(ms, [this, id, timer, call = std::move(call)] {
        std::erase(m_runTimers, *timer);
        if (id == m_runId) call();
    });
    m_runTimers.push_back(*timer);
}

void CRun::cancelRunCalls() {
    for (auto timer : m_runTimers) loop().clearTimeout(timer);
    m_runTimers.clear();
}

}
