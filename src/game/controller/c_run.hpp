#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/level/level.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/runner_command.hpp"
#include "lib/promise/promise.hpp"
#include "platform/signals/signal.hpp"

namespace game {

class MainPlayer;
class RunScene;

// The run loop (G.crun): drives the pitch from the scene's per-tick event, pauses and resumes
// the world through the scene's speed factor, starts arcade runs and story levels, builds the
// run and ends it (the winning shot, a fall not continued, or leaving through the pause
// prompt). One per boot; the registry's null form (before a boot) does none of it.
//
//   tick (scene "update")
//     ├─ elapsed     game seconds since the last tick (a tick over 0.1 s counts as 0)
//     ├─ (paused: stop)
//     ├─ map         every element and behaviour, G.worldZ, animators, views
//     └─ (running)   camera, level streamer, collision pass, tutorial
//
// Delayed calls (the continue offer 1 s after a fall, the shot's goal sound and level end)
// belong to the run that made them: leaving or starting a run cancels them, so they never act
// on a later run.
class CRun {
public:
    // One value per stage of the flow; transitions happen only in enterPhase.
    enum class RunPhase {
        Menu,      // no run: the menu scene
        Loading,   // a run is being built behind the loading overlay (world frozen)
        Running,   // the runner runs and takes input
        Paused,    // the pause prompt, the ready prompt or a tutorial wait (world frozen)
        Fallen,    // the runner lies on the pitch; the continue offer decides
        Shooting,  // the winning shot in slow motion, until the level ends
    };

    static constexpr double kMaxTickSeconds = 0.1;
    // On a touch screen the runner's speeds are this share of the configured ones.
    static constexpr double kTouchPace = 0.9;
    static constexpr double kShotSpeedFactor = 0.6;
    static constexpr double kContinueOfferDelayMs = 1000;
    static constexpr double kGoalSoundDelayMs = 1100;
    static constexpr double kLevelEndDelayMs = 4000;

    // Listens to the scene's per-tick event at once.
    explicit CRun(RunScene& scene);
    virtual ~CRun();
    CRun(const CRun&) = delete;
    CRun& operator=(const CRun&) = delete;

    // Stops listening to the scene (shutdown).
    virtual void stop();

    double elapsed() const { return m_elapsed; }
    void pause();
    void resume();
    bool paused() const { return m_phase == RunPhase::Paused || m_phase == RunPhase::Loading; }
    bool running() const;
    RunPhase phase() const { return m_phase; }

    virtual void startArcade();
    virtual void startLevel(std::uint32_t levelId);
    // A story level won; the runner's shot calls it 4 s after it starts.
    void nextLevel();
    // A fall: the continue offer one second later.
    void gameOver();
    // The pause prompt; `continuing` is the ready prompt after a rewarded video. The pause
    // prompt is refused while the run is paused already or its continue offer is open: one
    // flow at a time. A pause while the runner falls holds the offer back until it resumes.
    virtual void pauseGame(bool continuing = false);

    bool tutoMode() const { return m_tutoMode; }
    virtual void setTutoMode(bool on);
    // Pauses until the runner receives that input (any input when none).
    virtual lib::Promise waitForInput(std::optional<RunnerCommand> type = std::nullopt);
    virtual void cancelWaitForInput();

    // The runner's shot began: slow motion, the goal sound and the level end later.
    void shotStarted();
    // The menu scene's part of the run loop: the world runs again at normal speed.
    virtual void resumeAtNormalSpeed();

    // The level of the current (or last) run.
    const std::optional<Level>& level() const { return m_level; }
    const std::optional<LevelScore>& lastScore() const { return m_lastScore; }
    // Counts runs built; a delayed call made for one run never acts on another.
    std::uint64_t runId() const { return m_runId; }
    std::size_t pendingRunCalls() const { return m_runTimers.size(); }

    // The scene tick; public so headless drivers can tick without a scene event.
    virtual void update();

protected:
    struct Idle {};
    // The null form's: hears no scene tick.
    CRun(RunScene& scene, Idle) : m_scene(scene) {}

    void startRun();
    void exitRun();
    void initRun(std::optional<Level> level);
    void onTutoInput();

private:
    void enterPhase(RunPhase phase);
    void buildRun();
    void showMenuScene();
    void endRun(const LevelScore& score);
    // The continue offer of a fall (held back while the run is paused).
    void offerContinue();
    // A lesson's wait of a run that ends: its listener goes and the lesson is let go.
    void dropWaitForInput();
    // Nothing of the run that ends stays: its lesson wait, its offer and every dialog it opened.
    void settleRunFlows();
    void runLater(double ms, std::function<void()> call);
    void cancelRunCalls();
    void setRunnerFilter();

    RunScene& m_scene;
    platform::SignalConnection m_tickConnection = 0;
    RunPhase m_phase = RunPhase::Menu;
    RunPhase m_resumePhase = RunPhase::Menu;  // where resume() returns to
    double m_elapsed = 0;
    double m_lastFrameTimer = 0;
    bool m_hasTicked = false;
    double m_frameSpeed = 1;
    bool m_tutoMode = false;
    std::optional<lib::Deferred> m_waitForInputDeferred;
    MainPlayer* m_waitingRunner = nullptr;
    platform::SignalConnection m_inputConnection = 0;
    std::optional<Level> m_level;
    std::optional<LevelScore> m_lastScore;
    std::uint64_t m_runId = 0;
    std::vector<std::uint64_t> m_runTimers;
    bool m_offerOpen = false;        // the continue offer is on screen, not yet settled
    bool m_offerAfterPause = false;  // the offer came due during a pause
};

}
