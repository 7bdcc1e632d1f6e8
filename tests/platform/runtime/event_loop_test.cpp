#include "platform/runtime/event_loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/manual_loop.hpp"

using testing_support::ManualLoop;

TEST(EventLoop, TimersFireInDueOrderThenCreationOrder) {
    ManualLoop m;
    std::vector<std::string> order;
    m.loop.setTimeout(20, [&] { order.push_back("b20"); });
    m.loop.setTimeout(10, [&] { order.push_back("a10"); });
    m.loop.setTimeout(20, [&] { order.push_back("c20"); });
    m.loop.setTimeout(-5, [&] { order.push_back("now"); });
    m.advance(15);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "a10"}));
    m.advance(5);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "a10", "b20", "c20"}));
    EXPECT_EQ(m.loop.pendingTimers(), 0u);
}

TEST(EventLoop, ClearedTimerNeverFires) {
    ManualLoop m;
    int fired = 0;
    auto id = m.loop.setTimeout(10, [&] { ++fired; });
    EXPECT_TRUE(m.loop.clearTimeout(id));
    EXPECT_FALSE(m.loop.clearTimeout(id));
    m.advance(100);
    EXPECT_EQ(fired, 0);
}

TEST(EventLoop, TimerSeesItsOwnDueTimeAndZeroDelayWorkRunsBetweenTimers) {
    ManualLoop m;
    std::vector<double> seen;
    m.loop.setTimeout(10, [&] {
        seen.push_back(m.clock.nowMs());
        m.loop.callLater([&] { seen.push_back(-m.clock.nowMs()); });
    });
    m.loop.setTimeout(30, [&] { seen.push_back(m.clock.nowMs()); });
    m.advance(50);
    EXPECT_EQ(seen, (std::vector<double>{10, -10, 30}));
    EXPECT_EQ(m.clock.nowMs(), 50);
}

TEST(EventLoop, ZeroDelayTasksQueuedDuringAPassRunOnTheNextTurn) {
    ManualLoop m;
    std::vector<int> order;
    m.loop.callLater([&] {
        order.push_back(1);
        m.loop.callLater([&] { order.push_back(3); });
    });
    m.loop.callLater([&] { order.push_back(2); });
    m.loop.runTurn();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    m.loop.runTurn();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(EventLoop, EscapingExceptionsReachTheHookAndTheTurnGoesOn) {
    ManualLoop m;
    std::vector<std::string> errors;
    m.loop.setUncaughtErrorHook([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            errors.push_back(ex.what());
        }
    });
    bool after = false;
    m.loop.callLater([] { throw std::runtime_error("boom"); });
    m.loop.callLater([&] { after = true; });
    m.loop.setTimeout(0, [] { throw std::runtime_error("timer"); });
    m.drain();
    EXPECT_EQ(errors, (std::vector<std::string>{"boom", "timer"}));
    EXPECT_TRUE(after);
}

TEST(EventLoop, PostedTasksFromOtherThreadsRunOnTheLoop) {
    ManualLoop m;
    std::thread::id ran;
    std::thread worker([&] { m.loop.post([&] { ran = std::this_thread::get_id(); }); });
    worker.join();
    m.drain();
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(EventLoop, FrameTicksAtItsInterval) {
    ManualLoop m;
    m.loop.setFrameIntervalMs(10);
    int frames = 0;
    m.loop.signalFrame.add([&](double) { ++frames; });
    m.loop.runTurn();
    m.clock.advance(5);
    m.loop.runTurn();
    m.clock.advance(5);
    m.loop.runTurn();
    EXPECT_EQ(frames, 2);
}
