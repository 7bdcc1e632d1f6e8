// The state the promise queue, the loggers, the storage settings and the random source keep
// belongs to the current loop: a test's own loop starts from fresh state and, when it goes,
// the outer loop's comes back untouched.
#include <gtest/gtest.h>

#include <string>

#include "lib/promise/promise.hpp"
#include "lib/utils/math_utils.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/storage.hpp"
#include "support/manual_loop.hpp"

TEST(LoopState, ATestsLoopStartsFreshAndGivesTheOuterOneBack) {
    testing_support::ManualLoop outer;
    platform::setStorageDirectory("/outer-store");
    lib::MathUtils::setRandomSource([] { return 0.25; });
    int logged = 0;
    const auto logger = lib::Promise::registerLogger([&](const std::string&, int, const std::string&) { ++logged; });
    {
        testing_support::ManualLoop inner;
        EXPECT_EQ(&platform::EventLoop::current(), &inner.loop);
        EXPECT_NE(platform::storageDirectory(), "/outer-store");
        EXPECT_NE(lib::MathUtils::random(), 0.25);  // the default generator: [0, 1), never the swap
        lib::Promise::log("test", 1, "inner");
        EXPECT_EQ(logged, 0);
        platform::setStorageDirectory("/inner-store");
    }
    EXPECT_EQ(&platform::EventLoop::current(), &outer.loop);
    EXPECT_EQ(platform::storageDirectory(), "/outer-store");
    EXPECT_EQ(lib::MathUtils::random(), 0.25);
    lib::Promise::log("test", 1, "outer");
    EXPECT_EQ(logged, 1);
    lib::Promise::unregisterLogger(logger);
}

TEST(LoopState, PromiseJobsRunOnTheLoopTheyWereQueuedOn) {
    testing_support::ManualLoop outer;
    int ran = 0;
    lib::Promise::resolvedWith(1).then([&](const lib::Value&) { ++ran; });
    {
        testing_support::ManualLoop inner;
        inner.drain();
        EXPECT_EQ(ran, 0);  // the outer loop's queue, not this one's
    }
    outer.drain();
    EXPECT_EQ(ran, 1);
}
