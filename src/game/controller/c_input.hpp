#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/controller/key_input.hpp"
#include "game/controller/swipe_input.hpp"
#include "game/model/run_links.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class Stage;
class TouchEvent;
}

namespace game {

class RunnerInput;

// The input controller (G.cinput): gathers the runner's moves (up, down, left and right) from
// its sources (arrow keys, swipes, and any script added) and hands each to one handler, which
// the runner's behaviour installs. The run loop starts it when a run starts and stops it when
// the run ends; the tutorial performs an awaited input through triggerInput. The registry's
// null form (before a boot) hears nothing and hands nothing on.
class CInput {
public:
    static constexpr RunnerCommand NONE = RunnerCommand::None;
    static constexpr RunnerCommand UP = RunnerCommand::Up;
    static constexpr RunnerCommand DOWN = RunnerCommand::Down;
    static constexpr RunnerCommand LEFT = RunnerCommand::Left;
    static constexpr RunnerCommand RIGHT = RunnerCommand::Right;

    using Handler = std::function<void(RunnerCommand)>;

    CInput();
    virtual ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    // Starts or stops every source.
    virtual void start();
    virtual void stop();
    bool started() const { return m_started; }

    // Calls the handler with the input when one is set.
    virtual void triggerInput(RunnerCommand command);

    // The handler and who installed it (not owned). Clearing only clears the owner's own, so a
    // dropped behaviour cannot remove its successor's.
    virtual void setInput(const void* owner, Handler handler);
    virtual void clearInput(const void* owner);
    bool hasInput() const { return static_cast<bool>(m_handler); }

    // Sources beyond the keys and swipes (not owned); started with the others.
    virtual void addSource(RunnerInput& source);
    virtual void removeSource(RunnerInput& source);

    // Hears the stage's touches (the display's stage, in its units) as swipes: on the desktop
    // the mouse's (touch 0), on a touch device the fingers'. The stage must outlive the
    // listening, or `unlisten` first. A second call replaces the first.
    virtual void listen(platform::Stage& stage, bool tactile);
    // Hears key presses (key code, pressed) as the arrow keys of KeyInput; the app's window
    // translates its own key codes at its edge. The signal must outlive the listening.
    virtual void listenKeys(platform::Signal<int, bool>& keySignal);
    virtual void unlisten();

    // The stage's key and touch events arrive here.
    KeyInput keys;
    SwipeInput swipes;

private:
    void stageTouch(const platform::TouchEvent& event);

    platform::Stage* m_stage = nullptr;  // not owned
    platform::SignalConnection m_touchConnection = 0;
    bool m_tactile = false;
    platform::Signal<int, bool>* m_keySignal = nullptr;  // not owned
    platform::SignalConnection m_keyConnection = 0;
    Handler m_handler;
    const void* m_owner = nullptr;
    std::vector<RunnerInput*> m_sources;
    bool m_started = false;
};

}
