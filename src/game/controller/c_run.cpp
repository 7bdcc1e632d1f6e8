/*
 * Drives a run from the scene's tick: an unpaused tick measures scaled game time, moves the map
 * and, while a run is on, the camera, level, collisions and lessons. A start goes through
 * initRun(), which freezes the world and loads the assets, then buildRun(), which sets up the
 * pitch and the runner and lets them go. m_phase gates what may happen, and m_runId tells a late
 * callback whether its run is still the current one. Leaving or replacing a run therefore cancels
 * its timers, raises m_runId and settles its dialogs and lesson wait, in that order.
 */
#include "game/controller/c_run.hpp"

#include <numbers>

#include "game/c.hpp"
#include "game/controller/c_camera.hpp"
#include "game/controller/c_collisions.hpp"
#include "game/controller/c_input.hpp"
#include "game/controller/c_level.hpp"
#include "game/controller/c_map.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/controller/run_scene.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/map.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/c3d.hpp"
#include "game/services/game_object.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "platform/runtime/event_loop.hpp"

namespace game {

namespace {

lib::Logger& log() { return lib::Log::use("CRun"); }

platform::EventLoop& loop() { return platform::EventLoop::current(); }

}

CRun::CRun(RunScene& scene) : m_scene(scene) {
    m_tickConnection = m_scene.signalUpdate.add([this] { update(); });
}

CRun::~CRun() {
    stop();
    // The pending timers capture this object, so none may be left to fire after it is gone.
    cancelRunCalls();
    if (m_waitingRunner && m_inputConnection) m_waitingRunner->signalInput.remove(m_inputConnection);
    // The pooled runner outlives this loop: it must not call back into it.
    if (MainPlayer* runner = G::runner()) {
        runner->signalFell.removeAll();
        runner->signalShotStarted.removeAll();
    }
}

void CRun::stop() {
    if (m_tickConnection) m_scene.signalUpdate.remove(m_tickConnection);
    // Zero stands for no connection, so a second stop(), such as the destructor's after a
    // shutdown, removes nothing.
    m_tickConnection = 0;
}

// A paused run still counts as running, judged by the phase it will return to. Loading does not
// count, nor does a pause entered from the menu, so exitRun() works from the pause prompt but does
// nothing without a run.
bool CRun::running() const {
    auto isRun = [](RunPhase p) { return p == RunPhase::Running || p == RunPhase::Fallen || p == RunPhase::Shooting; };
    return isRun(m_phase) || (m_phase == RunPhase::Paused && isRun(m_resumePhase));
}

void CRun::enterPhase(RunPhase phase) {
    m_phase = phase;
    switch (phase) {
        case RunPhase::Running: break;
        case RunPhase::Shooting:
            m_scene.frameSpeed = kShotSpeedFactor;  // slow motion for the whole world
            break;
        case RunPhase::Menu:
        case RunPhase::Loading:
        case RunPhase::Paused:
        case RunPhase::Fallen: break;
    }
}

// ---- the tick ----

void CRun::update() {
    const double clock = loop().nowMs();
    if (m_hasTicked) {
        // Milliseconds become game seconds: a 16 ms tick at shot speed 0.6 gives 0.0096. The limit
        // below applies after scaling, so a 150 ms tick counts as 0 at speed 1 but passes as 0.09
        // at speed 0.6.
        m_elapsed = (clock - m_lastFrameTimer) * m_scene.frameSpeed * 0.001;
        // A hitch moves nothing rather than everything at once.
        if (m_elapsed > kMaxTickSeconds) m_elapsed = 0;
    }
    m_hasTicked = true;
    // Kept up to date during a pause as well, so the first tick after resuming measures one tick
    // and not the whole pause.
    m_lastFrameTimer = clock;
    if (paused()) return;

    G::cmap->update(m_elapsed);
    // The map also moves in the menu; what follows needs a run. The phase and the runner are read
    // after the map's update, so a change made there counts in this same tick.
    if (!running()) return;
    MainPlayer* runner = G::runner();
    G::ccamera->update(m_elapsed);
    if (!runner) return;
    G::clevel->update(runner->z);
    CCollisions::update(*runner, G::map->elements());
    if (m_tutoMode) G::tutorial->update(m_level ? m_level->id : -1, runner->z);
}

// ---- pause ----

void CRun::pause() {
    // A second pause would save Paused and speed 0 as the state to return to, and the world would
    // stay frozen after resume().
    if (paused()) return;
    log().info("pause");
    m_resumePhase = m_phase;
    m_frameSpeed = m_scene.frameSpeed;
    m_scene.frameSpeed = 0;
    enterPhase(RunPhase::Paused);
}

void CRun::resume() {
    if (!paused()) return;
    log().info("resume");
    m_scene.frameSpeed = m_frameSpeed;
    enterPhase(m_resumePhase);
    // The continue offer came due during the pause. It is made only now that the phase is Fallen
    // again, because offerContinue() would put it off once more while paused.
    if (m_offerAfterPause && m_phase == RunPhase::Fallen) {
        m_offerAfterPause = false;
        offerContinue();
    }
}

void CRun::resumeAtNormalSpeed() {
    resume();
    // Set even when resume() returned early, which replaces a speed left over from a shot (0.6) or
    // from a load that failed (0).
    m_scene.frameSpeed = 1;
}

// ---- starting ----

void CRun::startRun() {
    if (running()) return;
    log().info("start run");
    enterPhase(RunPhase::Running);
    G::cinput->start();
}

void CRun::exitRun() {
    if (!running()) return;
    log().info("exit run");
    cancelRunCalls();
    // Raised before the dialogs close and the lesson wait resolves, so a callback holding the old
    // id sees that its run is over.
    ++m_runId;
    settleRunFlows();
    enterPhase(RunPhase::Menu);
    G::cinput->stop();
}

void CRun::settleRunFlows() {
    m_offerOpen = false;
    m_offerAfterPause = false;
    dropWaitForInput();
    G::screens->closeRunDialogs();
}

void CRun::startArcade() {
    if (m_phase == RunPhase::Loading) {
        log().warn("startArcade: a run is already loading, refused");
        return;
    }
    log().info("start arcade");
    G::ran->randomize();
    G::game->trackEvent("arcade", "start");
    setTutoMode(false);
    initRun(Level::generate());
}

void CRun::startLevel(std::uint32_t levelId) {
    if (m_phase == RunPhase::Loading) {
        log().warn("startLevel: a run is already loading, refused");
        return;
    }
    log().info("start level " + std::to_string(levelId));
    std::optional<Level> level = Level::getLevel(levelId);
    Member* member = G::member;
    // The highest unlocked level itself may be played: with unlockedLevel 5, level 5 starts and
    // level 6 is ignored. A member without lives is sent to the add-balls screen before anything
    // is spent or recorded.
    if (member && levelId > member->unlockedLevel) return;
    if (member && !member->hasLives()) {
        G::screens->showAddBalls();
        return;
    }
    // No life, action or lesson for a level that does not exist.
    if (!level) {
        log().info("initRun: level is null");
        return;
    }
    if (member && levelId >= G::tuning->consumeLivesAtLevel) member->consumeLife();
    G::game->trackEvent("level", "start_" + std::to_string(levelId));
    G::game->addAction("/level/start", lib::Json{{"level", levelId}});
    G::cworldcup->setCurrentLevelId(static_cast<std::int32_t>(levelId));
    setTutoMode(false);
    G::tutorial->startLevel(levelId);
    initRun(std::move(level));
}

void CRun::initRun(std::optional<Level> level) {
    log().info("init run");
    if (!level) {
        log().info("initRun: level is null");
        return;
    }
    // The same teardown as in exitRun(), done here too because a new run may replace one that is
    // still going.
    cancelRunCalls();
    ++m_runId;
    settleRunFlows();
    m_level = std::move(level);
    // Does nothing if the last run was already paused, leaving its saved phase and speed in place.
    // Both are therefore overwritten below, so that the resume() in buildRun() returns to Menu at
    // speed 1.
    pause();
    // The new run starts afresh whatever the last one was doing (fallen, shooting, asking).
    m_resumePhase = RunPhase::Menu;
    m_frameSpeed = 1;
    enterPhase(RunPhase::Loading);
    G::screens->setBackgroundVisible(true);
    G::screens->showLoadingModal();

    // Loading ends later. Both callbacks compare this id and the phase, so a load overtaken by
    // another run neither builds nor closes anything.
    const std::uint64_t id = m_runId;
    lib::Promise assets = G::c3d->loadRun();
    assets.then(
        [this, id] {
            if (id == m_runId && m_phase == RunPhase::Loading) buildRun();
        },
        [this, id](const lib::Value& reason) {
            if (id != m_runId || m_phase != RunPhase::Loading) return;
            // Never leave the player behind the loading overlay: back to the menu.
            log().error("initRun: the run assets failed to load:", reason);
            G::screens->hideLoadingModal();
            G::screens->setBackgroundVisible(false);
            ++m_runId;
            enterPhase(RunPhase::Menu);
            showMenuScene();
            G::screens->showMenu();
        });
}

void CRun::buildRun() {
    ++G::member->runs;
    G::cmap->reset();
    G::clevel->setup(*m_level);

    double speed, maxSpeed, acceleration;
    // Story speeds grow in a straight line with the level id: a minBase of 10 and a minRate of 0.5
    // give 11.5 at level 3, or 10.35 on a touch screen. Arcade uses fixed values from the tuning.
    if (m_level->mode == Level::MODE_STORY) {
        const double n = m_level->id;
        const RunTuning::StorySpeed& story = G::tuning->storySpeed;
        speed = story.minBase + story.minRate * n;
        maxSpeed = story.maxBase + story.maxRate * n;
        acceleration = story.accelerationBase + story.accelerationRate * n;
    } else {
        const RunTuning::ArcadeSpeed& arcade = G::tuning->arcadeSpeed;
        speed = arcade.min;
        maxSpeed = arcade.max;
        acceleration = arcade.acceleration;
    }
    const double touch = G::game->isTactile() ? kTouchPace : 1;

    MainPlayer* runner = G::cmap->retrieve<MainPlayer>();
    if (!runner) {
        log().error("buildRun: no map controller");
        return;
    }
    G::mainplayer = runner;
    runner->setup(lib::Json{{"angle", std::numbers::pi},
                            {"speed", speed * touch},
                            {"maxSpeed", maxSpeed * touch},
                            {"acceleration", acceleration * touch},
                            {"ball", true},
                            {"skin", G::member->selectedSkin}});
    // A fall leads to the continue offer and a shot to the end of the level; both handlers are in
    // place before the runner joins the map.
    runner->signalFell.add([this] { gameOver(); });
    runner->signalShotStarted.add([this] { shotStarted(); });
    setRunnerFilter();
    G::cmap->add(*runner);
    G::ccamera->setup(runner);
    G::screens->showUIGame();
    G::screens->setBackgroundVisible(false);
    G::screens->hideLoadingModal();
    // Must come before startRun(): it lifts Loading to Menu and restores the speed. In the other
    // order the phase would already be Running, resume() would return early and the world would
    // stay at speed 0.
    resume();
    startRun();
}

// ---- tutorial ----

void CRun::setRunnerFilter() {
    MainPlayer* runner = G::runner();
    if (!runner) return;
    // In tuto mode the filter holds RunnerCommand::None instead of being empty; an empty filter
    // stands for any input, as in waitForInput().
    if (m_tutoMode) {
        runner->tutoWantedInput = RunnerCommand::None;
    } else {
        runner->tutoWantedInput.reset();
    }
}

void CRun::setTutoMode(bool on) {
    if (on == m_tutoMode) return;
    m_tutoMode = on;
    setRunnerFilter();
}

// Freezes the run, gives the runner's filter the wanted command and returns a promise that
// onTutoInput() resolves at the runner's next input signal. Without a runner there is no listener,
// so the promise waits for cancelWaitForInput() or the end of the run.
lib::Promise CRun::waitForInput(std::optional<RunnerCommand> type) {
    pause();
    MainPlayer* runner = G::runner();
    if (m_waitForInputDeferred) onTutoInput();  // one wait at a time
    m_waitForInputDeferred.emplace();
    if (runner) {
        runner->tutoWantedInput = type;
        m_waitingRunner = runner;
        m_inputConnection = runner->signalInput.add([this](RunnerCommand) { onTutoInput(); });
    }
    return m_waitForInputDeferred->promise();
}

void CRun::onTutoInput() {
    resume();
    setRunnerFilter();
    if (m_waitingRunner && m_inputConnection) m_waitingRunner->signalInput.remove(m_inputConnection);
    m_waitingRunner = nullptr;
    m_inputConnection = 0;
    if (m_waitForInputDeferred) {
        // The wait is copied out and cleared before it resolves, so whatever the resolution sets
        // off finds no wait open and can begin the next one.
        lib::Deferred d = *m_waitForInputDeferred;
        m_waitForInputDeferred.reset();
        d.resolve(true);
    }
}

void CRun::cancelWaitForInput() {
    if (m_waitForInputDeferred) onTutoInput();
}

// Unlike onTutoInput() this does not resume: its callers are ending or replacing the run and set
// the phase themselves.
void CRun::dropWaitForInput() {
    if (m_waitingRunner && m_inputConnection) m_waitingRunner->signalInput.remove(m_inputConnection);
    m_waitingRunner = nullptr;
    m_inputConnection = 0;
    setRunnerFilter();
    if (!m_waitForInputDeferred) return;
    // The lesson ends with its run: its overlay goes as after the move.
    lib::Deferred d = *m_waitForInputDeferred;
    m_waitForInputDeferred.reset();
    d.resolve(true);
}

}
