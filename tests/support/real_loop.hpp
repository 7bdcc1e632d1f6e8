#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace testing_support {

// A loop on the real clock, for tests that talk to a real socket. Waits are bounded, and
// no test reads how long they took.
struct RealLoop {
    platform::RealClock clock;
    platform::EventLoop loop{clock};

    RealLoop() : m_previous(platform::EventLoop::installed()) { platform::EventLoop::setCurrent(&loop); }
    ~RealLoop() { platform::EventLoop::setCurrent(m_previous); }
    RealLoop(const RealLoop&) = delete;
    RealLoop& operator=(const RealLoop&) = delete;

    // Turns the loop until `done` holds; false when `maxMs` passed first.
    bool runUntil(const std::function<bool()>& done, double maxMs = 10'000) {
        double end = clock.nowMs() + maxMs;
        while (!done()) {
            if (clock.nowMs() > end) return false;
            loop.runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void runFor(double ms) {
        runUntil([] { return false; }, ms);
    }

private:
    platform::EventLoop* m_previous;  // put back afterwards (a program's own loop, or none)
};

}
