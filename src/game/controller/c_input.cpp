/*
 * Brings the moves of several sources together and passes them to one installed handler. Stage
 * touches become movement deltas for the swipe source and key presses go to the key source, while
 * start gives each source this controller to report to. Handlers are tied to an owner, and the
 * run_links functions at the end install and clear them on the global controller.
 */
#include "game/controller/c_input.hpp"

#include <algorithm>

#include "game/controller/runner_input.hpp"
#include "game/g.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/touch.hpp"
#include "platform/runtime/event_loop.hpp"

namespace game {

namespace {
SwipeInput::Phase phaseOf(platform::TouchPhase phase) {
    switch (phase) {
        case platform::TouchPhase::Began: return SwipeInput::Phase::Began;
        case platform::TouchPhase::Moved: return SwipeInput::Phase::Moved;
        case platform::TouchPhase::Ended: return SwipeInput::Phase::Ended;
        default: return SwipeInput::Phase::Other;
    }
}
}

// The list points at this object's own members, so those two must not be deleted through it.
CInput::CInput() { m_sources = {&keys, &swipes}; }

// The signal callbacks capture this, so they have to be disconnected before the object goes.
CInput::~CInput() { unlisten(); }

void CInput::listen(platform::Stage& stage, bool tactile) {
    if (m_stage) m_stage->signalTouch.remove(m_touchConnection);
    m_stage = &stage;
    m_tactile = tactile;
    m_touchConnection = stage.signalTouch.add([this](platform::TouchEvent& event) { stageTouch(event); });
}

void CInput::listenKeys(platform::Signal<int, bool>& keySignal) {
    if (m_keySignal) m_keySignal->remove(m_keyConnection);
    m_keySignal = &keySignal;
    m_keyConnection = keySignal.add([this](int code, bool down) {
        // Releases are ignored; only the press makes a move.
        if (down) (void)keys.keyDown(code);
    });
}

void CInput::unlisten() {
    if (m_stage) m_stage->signalTouch.remove(m_touchConnection);
    if (m_keySignal) m_keySignal->remove(m_keyConnection);
    m_stage = nullptr;
    m_keySignal = nullptr;
    m_touchConnection = m_keyConnection = 0;
}

void CInput::stageTouch(const platform::TouchEvent& event) {
    // One time in seconds is shared by all touches of the event.
    const double nowSeconds = platform::EventLoop::current().nowMs() / 1000.0;
    // With tactile false, touch 0 is kept and touch 1 skipped; with tactile true it is the
    // reverse.
    for (const platform::Touch& t : event.touches()) {
        // The mouse is touch 0: the desktop swipes with it, a touch device with its fingers.
        if ((t.id == 0) == m_tactile) continue;
        if (t.phase == platform::TouchPhase::Hover || t.phase == platform::TouchPhase::Stationary) continue;
        (void)swipes.touch(phaseOf(t.phase), t.global.x - t.previousGlobal.x, t.global.y - t.previousGlobal.y,
                           nowSeconds);
    }
}

void CInput::start() {
    m_started = true;
    for (auto* s : m_sources) s->start(*this);
}

void CInput::stop() {
    m_started = false;
    for (auto* s : m_sources) s->stop();
}

// A move that arrives while no handler is set is dropped, not kept for later.
void CInput::triggerInput(RunnerCommand command) {
    if (m_handler) m_handler(command);
}

void CInput::setInput(const void* owner, Handler handler) {
    m_owner = owner;
    m_handler = std::move(handler);
}

void CInput::clearInput(const void* owner) {
    // If A installed a handler and B replaced it, a late clear from A changes nothing.
    if (owner != m_owner) return;
    m_owner = nullptr;
    m_handler = nullptr;
}

void CInput::addSource(RunnerInput& source) {
    // Adding a source twice has no effect. One added during a run is started at once, since start
    // has already gone through the list.
    if (std::find(m_sources.begin(), m_sources.end(), &source) != m_sources.end()) return;
    m_sources.push_back(&source);
    if (m_started) source.start(*this);
}

void CInput::removeSource(RunnerInput& source) {
    auto it = std::find(m_sources.begin(), m_sources.end(), &source);
    if (it == m_sources.end()) return;
    // Stopped before it leaves the list, as stop would no longer reach it. Sources are not owned,
    // so call this before destroying one.
    source.stop();
    m_sources.erase(it);
}

namespace run_links {

void listenToMoves(const void* owner, std::function<void(RunnerCommand)> handler) {
    G::cinput->setInput(owner, std::move(handler));
}

void stopListeningToMoves(const void* owner) { G::cinput->clearInput(owner); }

}

}
