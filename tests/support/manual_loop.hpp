#pragma once
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace testing_support {

// A loop on a manual clock, installed as the current loop for the test's lifetime; the loop
// that was installed before comes back afterwards.
struct ManualLoop {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};

    ManualLoop() : m_previous(platform::EventLoop::installed()) { platform::EventLoop::setCurrent(&loop); }
    ~ManualLoop() { platform::EventLoop::setCurrent(m_previous); }
    ManualLoop(const ManualLoop&) = delete;
    ManualLoop& operator=(const ManualLoop&) = delete;

    void drain() { loop.runUntilIdle(); }
    void advance(double ms) { loop.advance(ms); }

private:
    platform::EventLoop* m_previous;  // put back afterwards (a program's own loop, or none)
};

}
