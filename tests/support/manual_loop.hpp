#pragma once
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace testing_support {

// A loop on a manual clock, installed as the current loop for the test's lifetime.
struct ManualLoop {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};

    ManualLoop() { platform::EventLoop::setCurrent(&loop); }
    ~ManualLoop() { platform::EventLoop::setCurrent(nullptr); }
    ManualLoop(const ManualLoop&) = delete;
    ManualLoop& operator=(const ManualLoop&) = delete;

    void drain() { loop.runUntilIdle(); }
    void advance(double ms) { loop.advance(ms); }
};

}  // namespace testing_support
