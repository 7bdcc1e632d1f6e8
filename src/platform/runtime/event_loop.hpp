#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/runtime/attachments.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/loop_io.hpp"
#include "platform/signals/signal.hpp"

namespace platform {

// The game's one thread: everything (frames, timers, promise jobs, HTTP completions) runs
// from here, one task at a time. A turn of the loop runs, in this order:
//   runTurn()
//     ├─ sockets      a non-blocking step of the attached LoopIo (HTTP transfers)
//     ├─ inbox        tasks posted from other threads (saves on the disk, decoded pictures)
//     ├─ zero-delay   tasks queued with callLater() before this pass began
//     ├─ timers       one-shot timers now due, earliest first (ties: oldest first)
//     └─ frame        signalFrame, when a frame interval has passed
// Every task is wrapped: an exception escaping it goes to the uncaught-error hook and the
// turn goes on.
class EventLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;
    using UncaughtErrorHook = std::function<void(std::exception_ptr)>;

    explicit EventLoop(Clock& clock);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop();

    // The loop the process runs on: the one context pointer of the runtime (one thread, one
    // loop at a time). The program's entry owns its loop and installs it, tests install one on
    // a manual clock; everything else that must outlive a call (the promise queue, settings)
    // is the loop's, in attachments(). Asking for it with none installed is a bug: it aborts.
    static EventLoop& current();
    // The installed loop, or null.
    static EventLoop* installed();
    static void setCurrent(EventLoop* loop);

    // What the code running on this loop keeps for as long as the loop lives (the promise
    // queue's and the HTTP client's state, the storage settings): installing another loop, as
    // a test does, starts from fresh ones. Destroyed after every queued task.
    Attachments& attachments() { return m_attachments; }

    Clock& clock() const { return m_clock; }
    double nowMs() const { return m_clock.nowMs(); }

    // One-shot timer of `ms` milliseconds (negative counts as 0).
    TimerId setTimeout(double ms, Task task);
    bool clearTimeout(TimerId id);
    std::size_t pendingTimers() const { return m_timers.size(); }

    // Runs on the next zero-delay tick; tasks queued during that tick wait for the next one.
    void callLater(Task task);

    // Thread-safe: hands a task to the loop from any thread.
    void post(Task task);

    // Work running off the loop's thread that will post its outcome (the storage writer's
    // saves): counted from begin to end so that runUntilIdle waits for it instead of
    // returning while an outcome is still on its way. end() is thread-safe.
    void beginBackgroundWork();
    void endBackgroundWork();

    // Sockets this loop serves on its thread (at most a few: the HTTP transport). The owner
    // detaches before it goes; both on the loop thread.
    void attachIo(LoopIo& io);
    void detachIo(LoopIo& io);

    // Runs `task` first thing when the loop is destroyed, while the loop still works: work
    // off the thread that reports to the loop finishes there (newest first).
    void atClose(Task task);

    // Frame tick with the clock's nowMs; the app's 3D update and 2D frame listen here.
    Signal<double> signalFrame;
    void setFrameIntervalMs(double ms) { m_frameIntervalMs = ms; }

    void setUncaughtErrorHook(UncaughtErrorHook hook) { m_uncaughtHook = std::move(hook); }
    void reportUncaught(std::exception_ptr error);

    void runTurn();
    // Runs turns until quit(), sleeping until the next timer, frame or posted task (on the
    // sockets while a transfer waits on them).
    void run();
    void quit();

    // For tests on a manual clock: run zero-delay tasks and posted tasks until none is left
    // (timers do not fire unless due). Returns false when `maxTurns` did not suffice.
    bool runUntilIdle(int maxTurns = 1'000'000);
    // For tests on a ManualClock: move time forward by `ms`, stopping at each timer's due
    // time so timers fire in order and zero-delay work between them runs at the right time.
    void advance(double ms);

private:
    struct Timer {
        TimerId id;
        Task task;
    };
    using TimerKey = std::pair<double, TimerId>;  // due time, then creation order

    void runTask(const Task& task);
    bool drainInbox();
    bool runZeroDelayPass();
    void fireDueTimers();
    void maybeFrame();
    void progressIo();
    // Sleeps up to `ms` for a posted task, on the sockets when a transfer is waiting on them.
    void sleepFor(std::unique_lock<std::mutex>& lock, double ms);

    Attachments m_attachments;  // first: outlives the tasks that may still reach it
    Clock& m_clock;
    std::vector<Task> m_zeroDelay;
    std::map<TimerKey, Task> m_timers;
    std::map<TimerId, double> m_timerDue;
    TimerId m_nextTimerId = 0;

    std::mutex m_inboxMutex;
    std::condition_variable m_inboxSignal;
    std::vector<Task> m_inbox;
    int m_backgroundWork = 0;  // guarded by m_inboxMutex
    std::vector<LoopIo*> m_io;
    LoopIo* m_sleepingIn = nullptr;  // guarded by m_inboxMutex: post() wakes it
    std::vector<Task> m_atClose;

    double m_frameIntervalMs = 1000.0 / 60.0;
    double m_lastFrameMs = -1e300;
    bool m_quit = false;
    UncaughtErrorHook m_uncaughtHook;
};

}
