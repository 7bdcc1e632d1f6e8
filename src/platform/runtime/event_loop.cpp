/*
 * Runs queued tasks, timers and frames on one thread, and sleeps when nothing is due. Other
 * threads reach it through the inbox; m_inboxMutex guards that, the background count and
 * m_sleepingIn, while the timers and the zero-delay queue have no lock and belong to the loop's
 * thread. Each queue is emptied into a local before its tasks run, so a task may queue more work
 * without disturbing the pass. run() drives turns in real time; runUntilIdle() and advance() drive
 * the same steps without the frame.
 */
#include "platform/runtime/event_loop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

// The loop the process runs on; owned by the program's entry (or a test), never made here.
EventLoop* g_current = nullptr;

void printUncaught(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Uncaught exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Uncaught exception of unknown type\n");
    }
}

}

EventLoop::EventLoop(Clock& clock) : m_clock(clock) {}

EventLoop::~EventLoop() {
    // Each task is taken off the list before it runs, so one that calls atClose() again is still
    // served by this loop.
    while (!m_atClose.empty()) {
        Task task = std::move(m_atClose.back());
        m_atClose.pop_back();
        runTask(task);
    }
    // If another loop has been installed meanwhile, it stays installed.
    if (g_current == this) g_current = nullptr;
}

EventLoop& EventLoop::current() {
    if (!g_current) {
        // A program that runs game code installs its loop first; going on would lose the
        // timers, promise jobs and settings asked of a loop nobody runs.
        std::fprintf(stderr, "EventLoop::current: no loop is installed (EventLoop::setCurrent)\n");
        std::abort();
    }
    return *g_current;
}

EventLoop* EventLoop::installed() { return g_current; }

void EventLoop::setCurrent(EventLoop* loop) { g_current = loop; }

EventLoop::TimerId EventLoop::setTimeout(double ms, Task task) {
    auto id = ++m_nextTimerId;
    double due = m_clock.nowMs() + std::max(ms, 0.0);
    // The due time goes into both maps: m_timers sorts by it, and m_timerDue lets clearTimeout()
    // rebuild the full key from the id alone.
    m_timers.emplace(TimerKey{due, id}, std::move(task));
    m_timerDue.emplace(id, due);
    return id;
}

bool EventLoop::clearTimeout(TimerId id) {
    auto it = m_timerDue.find(id);
    if (it == m_timerDue.end()) return false;
    m_timers.erase(TimerKey{it->second, id});
    m_timerDue.erase(it);
    return true;
}

void EventLoop::callLater(Task task) { m_zeroDelay.push_back(std::move(task)); }

void EventLoop::post(Task task) {
    {
        std::lock_guard lock(m_inboxMutex);
        m_inbox.push_back(std::move(task));
        // Under the lock: the loop cannot leave the wait and drop its sockets meanwhile.
        if (m_sleepingIn) m_sleepingIn->wake();
    }
    m_inboxSignal.notify_one();
}

void EventLoop::attachIo(LoopIo& io) { m_io.push_back(&io); }

void EventLoop::detachIo(LoopIo& io) { std::erase(m_io, &io); }

void EventLoop::progressIo() {
    // Indexed because progress() may run code that attaches another LoopIo, and the vector's
    // growth would invalidate an iterator.
    for (std::size_t i = 0; i < m_io.size(); ++i) m_io[i]->progress();
}

// Called with the inbox lock held and returns with it held; both kinds of wait release it in
// between, otherwise post() would block for the whole sleep.
void EventLoop::sleepFor(std::unique_lock<std::mutex>& lock, double ms) {
    LoopIo* waiting = nullptr;
    int activeCount = 0;
    for (LoopIo* io : m_io) {
        if (!io->active()) continue;
        if (!waiting) waiting = io;
        ++activeCount;
    }
    if (!waiting) {
        m_inboxSignal.wait_for(lock, std::chrono::duration<double, std::milli>(ms));
        return;
    }
    // With transfers on more than one set of sockets, each sleep is short and all get turns.
    int waitMs = static_cast<int>(std::ceil(activeCount > 1 ? std::min(ms, 1.0) : ms));
    // Set before the lock is released, so a post() landing just before wait() still sees whom to
    // wake; curl_multi_wakeup also ends a poll that starts after it.
    m_sleepingIn = waiting;
    lock.unlock();
    waiting->wait(waitMs);
    lock.lock();
    m_sleepingIn = nullptr;
}

void EventLoop::beginBackgroundWork() {
    std::lock_guard lock(m_inboxMutex);
    ++m_backgroundWork;
}

// Post the outcome before calling this: with the count at 0 and the inbox still empty,
// runUntilIdle() would report idle too early.
void EventLoop::endBackgroundWork() {
    {
        std::lock_guard lock(m_inboxMutex);
        --m_backgroundWork;
    }
    m_inboxSignal.notify_all();
}

void EventLoop::atClose(Task task) { m_atClose.push_back(std::move(task)); }

void EventLoop::reportUncaught(std::exception_ptr error) {
    if (m_uncaughtHook) {
        try {
            m_uncaughtHook(error);
            return;
        } catch (...) {
            // A hook that throws is not called again; its own exception is printed in place of the
            // first one.
            error = std::current_exception();
        }
    }
    printUncaught(error);
}

void EventLoop::runTask(const Task& task) {
    try {
        task();
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

bool EventLoop::drainInbox() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(m_inboxMutex);
        // Tasks run after the lock is released, so they can call post() themselves; what they post
        // waits for the next drain.
        tasks.swap(m_inbox);
    }
    for (auto& task : tasks) runTask(task);
    return !tasks.empty();
}

bool EventLoop::runZeroDelayPass() {
    if (m_zeroDelay.empty()) return false;
    std::vector<Task> tasks;
    tasks.swap(m_zeroDelay);
    for (auto& task : tasks) runTask(task);
    return true;
}

void EventLoop::fireDueTimers() {
    // Timers set while firing with a zero delay wait for the next turn, so a timer loop
    // cannot starve the frame.
    double now = m_clock.nowMs();
    TimerId lastExisting = m_nextTimerId;
    while (!m_timers.empty()) {
        auto it = m_timers.begin();
        if (it->first.first > now) break;
        // Ids only grow, so a higher one was set during this pass. With ids up to 7 at the start,
        // a zero-delay timer set by a task gets id 8 and stops the loop; older due timers sort
        // before it and have already fired.
        if (it->first.second > lastExisting) break;
        Task task = std::move(it->second);
        // Both entries go before the task runs, so the task can set or clear timers freely;
        // clearing its own id returns false.
        m_timerDue.erase(it->first.second);
        m_timers.erase(it);
        runTask(task);
    }
}

void EventLoop::maybeFrame() {
    double now = m_clock.nowMs();
    if (now - m_lastFrameMs + 1e-9 < m_frameIntervalMs) return;
    // Counted from now, not from the missed frame time: after a 50 ms stall one frame is sent, not
    // three. The very low starting value of m_lastFrameMs makes the first call send one at once.
    m_lastFrameMs = now;
    try {
        signalFrame.dispatch(now);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

void EventLoop::runTurn() {
    progressIo();
    drainInbox();
    runZeroDelayPass();
    fireDueTimers();
    maybeFrame();
}

void EventLoop::run() {
    m_quit = false;
    while (!m_quit) {
        runTurn();
        if (m_quit) break;
        // Held from this check until the sleep begins, so a task posted in between cannot be
        // missed.
        std::unique_lock lock(m_inboxMutex);
        if (!m_inbox.empty() || !m_zeroDelay.empty()) continue;
        double now = m_clock.nowMs();
        double next = m_lastFrameMs + m_frameIntervalMs;
        if (!m_timers.empty()) next = std::min(next, m_timers.begin()->first.first);
        // With a frame due in 12 ms and a timer in 4, this sleeps 4; an overdue one gives 0. Waits
        // of 0.5 ms or less are spent in another turn instead of sleeping.
        double waitMs = std::clamp(next - now, 0.0, 100.0);
        if (waitMs > 0.5) sleepFor(lock, waitMs);
    }
}

void EventLoop::quit() {
    m_quit = true;
    std::lock_guard lock(m_inboxMutex);
    if (m_sleepingIn) m_sleepingIn->wake();
    m_inboxSignal.notify_one();
}

bool EventLoop::runUntilIdle(int maxTurns) {
    for (int turn = 0; turn < maxTurns; ++turn) {
        progressIo();
        drainInbox();
        runZeroDelayPass();
        fireDueTimers();
        std::unique_lock lock(m_inboxMutex);
        if (!m_zeroDelay.empty() || !m_inbox.empty()) continue;
        // Outcomes still on their way from another thread are waited for before calling it idle.
        m_inboxSignal.wait(lock, [this] { return !m_inbox.empty() || m_backgroundWork == 0; });
        // The wait ended with an empty inbox, so the background count is 0 and nothing more is on
        // its way.
        if (m_inbox.empty()) return true;
    }
    return false;
}

void EventLoop::advance(double ms) {
    auto* manual = dynamic_cast<ManualClock*>(&m_clock);
    if (!manual) throw std::logic_error("EventLoop::advance needs a ManualClock");
    double target = manual->nowMs() + std::max(ms, 0.0);
    runUntilIdle();
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        // Timers at 10 and 30 with advance(20) from 0: the clock stops at 10, fires the first,
        // then ends at 20. A 5 ms timer set at 10 is due at 15 and fires too. The max keeps an
        // overdue timer from turning the clock back.
        manual->set(std::max(manual->nowMs(), m_timers.begin()->first.first));
        fireDueTimers();
        runUntilIdle();
    }
    manual->set(target);
    runUntilIdle();
}

}
