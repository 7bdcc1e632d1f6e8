/*
 * Pins down the core rules of Promise and Deferred: when handlers run, what their results and
 * exceptions do to the derived promise, and which errors leave the chain. Settling changes a
 * promise's state at once but only queues its handlers, so a test can check isFulfilled() straight
 * away while calls stays empty until oneDrain() or loop.drain(). oneDrain() is used where the work
 * must fit in a single pass. Errors raised outside the handlers land in the fixture's uncaught
 * list, on a later pass than the handler that raised them.
 */
#include "lib/promise/promise.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "lib/promise/detail/callback_queue.hpp"
#include "promise_fixture.hpp"

namespace {

using lib::Deferred;
using lib::Error;
using lib::Promise;
using lib::Value;
using promise_testing::PromiseTest;
using Calls = std::vector<std::string>;

// ---- order of execution ----

TEST_F(PromiseTest, NoHandlerRunsInsideThenResolveRejectOrCancel) {
    // Covers the four ways a handler can become due: registered on a settled promise, or waiting
    // when its promise is resolved, rejected or cancelled. In each case it is only queued, and the
    // four run in the order they were queued.
    Promise settled = Promise::resolvedWith(1);
    settled.then(note("on settled"));
    Deferred d;
    d.promise().then(note("fulfilled"));
    d.resolve(2);
    Deferred r;
    r.promise().otherwise(note("rejected"));
    r.reject("x");
    Deferred c;
    c.promise().otherwise(note("cancelled"));
    c.promise().cancel("stop");
    EXPECT_TRUE(calls.empty());
    loop.drain();
    EXPECT_EQ(calls, (Calls{"on settled", "fulfilled", "rejected", "cancelled"}));
}

TEST_F(PromiseTest, HandlersRunInTheOrderTheirJobsWereQueued) {
    Deferred a;
    Deferred b;
    a.promise().then(note("a1"));
    b.promise().then(note("b1"));
    a.promise().then(note("a2"));
    b.resolve(0);                                 // queues b1
    a.resolve(0);                                 // queues a1, a2
    Promise::resolvedWith(0).then(note("late"));  // queued at registration
    loop.drain();
    // b1 was registered second but runs first, and a2 stays with a1: what counts is when a promise
    // settles, then the order of registration on it.
    EXPECT_EQ(calls, (Calls{"b1", "a1", "a2", "late"}));
}

// A registration without a handler for the outcome settles its derived promise during the
// source's completion, so F (on that derived promise) is queued before G (registered on A
// after it).
TEST_F(PromiseTest, PassThroughRegistrationQueuesItsOwnHandlersFirst) {
    Deferred a;
    Promise derived = a.promise().otherwise([] { return Value(); });
    derived.then(note("F"));
    a.promise().then(note("G"));
    a.resolve(1);
    EXPECT_TRUE(derived.isFulfilled());  // settled inside resolve, though no handler ran
    EXPECT_TRUE(calls.empty());
    // A single pass has to be enough for both, as F and G were already queued when resolve()
    // returned.
    oneDrain();
    EXPECT_EQ(calls, (Calls{"F", "G"}));
}

TEST_F(PromiseTest, AdoptionCostsOneTripThroughTheQueue) {
    Deferred adopting;
    adopting.resolve(Promise::resolvedWith(1));
    // The adopted promise is settled already, but its value still has to come through the queue.
    EXPECT_TRUE(adopting.promise().isPending());
    adopting.promise().then(note("adopter"));
    Promise::resolvedWith(0).then(note("plain"));
    oneDrain();
    // The adoption job is queued first, yet "adopter" is queued only when that job settles the
    // promise. By then "plain" is already waiting, so it runs earlier.
    EXPECT_EQ(calls, (Calls{"plain", "adopter"}));
    EXPECT_EQ(adopting.promise().result(), Value(1));
}

TEST_F(PromiseTest, ChainedStepsOnSettledPromisesFinishWithinOneDrain) {
    Promise p = Promise::resolvedWith(0);
    for (int i = 0; i < 50; ++i) {
        // Each step returns a settled promise, which is adopted through the queue, so the 50 steps
        // keep adding jobs while the drain is running. The value goes up by one per step, from 0
        // to 50.
        p = p.then([](const Value& v) { return Promise::resolvedWith(v.json().get<int>() + 1); });
    }
    oneDrain();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(p.result(), Value(50));
    // Shows that the pass left nothing behind for a later one.
    EXPECT_EQ(lib::detail::CallbackQueue::instance().count(), 0u);
}

TEST_F(PromiseTest, JobsQueuedDuringADrainRunInThatDrain) {
    Promise settled = Promise::resolvedWith(0);
    settled.then([&] {
        calls.push_back("outer");
        // "second" is already waiting when this is registered, so "inner" goes behind it but still
        // runs in the same pass.
        settled.then(note("inner"));
    });
    settled.then(note("second"));
    oneDrain();
    EXPECT_EQ(calls, (Calls{"outer", "second", "inner"}));
}

TEST_F(PromiseTest, MoreJobsThanTheInitialCapacityAllRunInOrder) {
    // Goes 500 beyond the initial capacity, so the queue has to grow while it holds jobs, and must
    // keep their order as it does.
    const int jobs = static_cast<int>(lib::detail::CallbackQueue::kInitialCapacity) + 500;
    std::vector<int> order;
    Deferred d;
    for (int i = 0; i < jobs; ++i) d.promise().then([&order, i] { order.push_back(i); });
    d.resolve();
    // resolve() queued one job per handler and ran none of them.
    EXPECT_EQ(lib::detail::CallbackQueue::instance().count(), static_cast<std::uint32_t>(jobs));
    oneDrain();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(jobs));
    // An ASSERT stops at the first job out of place instead of reporting each one after it.
    for (int i = 0; i < jobs; ++i) ASSERT_EQ(order[i], i);
    EXPECT_GE(lib::detail::CallbackQueue::instance().capacity(), static_cast<std::size_t>(jobs));
}

TEST_F(PromiseTest, LongPassThroughChainsNeitherRecurseOnSettleNorOnDrop) {
    Deferred d;
    Promise tail = d.promise();
    // success() has no handler for a rejection, so each link only passes it on. Settling by one
    // nested call per link would go 200000 calls deep and could exhaust the stack.
    for (int i = 0; i < 200000; ++i) tail = tail.success([] {});
    d.reject("deep");  // the rejection passes down the whole chain at once
    // Read without a drain: with no handler to run, the reason reaches the last link inside
    // reject().
    EXPECT_EQ(tail.result(), Value("deep"));
    // A pending chain nobody settles is released link by link when dropped.
    auto pending = std::make_unique<Deferred>();
    Promise head = pending->promise();
    for (int i = 0; i < 200000; ++i) head = head.then([] {});
    // head has moved on to the last link, and this drops the Deferred at the other end. A release
    // that nested once per link would go as deep as the chain is long.
    pending.reset();
}

// ---- handlers and their results ----

TEST_F(PromiseTest, ThrowingHandlerRejectsItsDerivedPromiseAndTheDrainGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        Value expected;  // the reason, or an Error with its message
    };
    // A thrown Value is kept as the reason, and so is an Error with its name. A std::exception
    // becomes an Error with its what() text, and other types an Error reading "unknown exception".
    const Case cases[] = {
        {"a Value", [] { throw Value("notFound"); }, Value("notFound")},
        {"an Error",
         [] {
             throw Error{"broken", "RangeError"};
         },
         Value(Error{"broken", "RangeError"})},
        {"a std::exception", [] { throw std::runtime_error("boom"); }, Value(Error{"boom"})},
        {"anything else", [] { throw 42; }, Value(Error{"unknown exception"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Promise source = Promise::resolvedWith(1);
        Promise derived = source.then([&] { c.raise(); });
        // Registered on the same source after the throwing handler, so it runs only if the
        // exception doesn't end the drain.
        source.then(note("next"));
        oneDrain();
        ASSERT_TRUE(derived.isRejected());
        // Errors are compared by message and name, the two parts that the cases fix; other reasons
        // are compared as whole Values.
        if (c.expected.isError()) {
            ASSERT_TRUE(derived.result().isError());
            EXPECT_EQ(derived.result().error().message, c.expected.error().message);
            EXPECT_EQ(derived.result().error().name, c.expected.error().name);
        } else {
            EXPECT_EQ(derived.result(), c.expected);
        }
        EXPECT_EQ(calls, (Calls{"next"}));
    }
    // The throws ended up as results of the derived promises, so nothing was raised on the loop.
    EXPECT_TRUE(uncaught.empty());  // nothing is reported for a handled throw
}

TEST_F(PromiseTest, SelfResolutionRejectsWithATypeErrorAndLogsIt) {
    Deferred d;
    // Waiting for itself would leave the promise pending for good, so it is rejected inside
    // resolve(), with no drain needed.
    d.resolve(d.promise());
    ASSERT_TRUE(d.promise().isRejected());
    EXPECT_EQ(d.promise().result().error().message, "A Promise cannot be resolved with itself.");
    EXPECT_NE(lib::Log::logText().find("[Resolver] TypeError: A Promise cannot be resolved with itself."),
              std::string::npos);

    // The handler has to return the very promise that then() creates, which doesn't exist when the
    // lambda is written. The shared optional is filled by the assignment, in time because then()
    // never runs a handler itself.
    auto self = std::make_shared<std::optional<Promise>>();
    *self = Promise::resolvedWith(1).then([self] { return **self; });
    loop.drain();
    ASSERT_TRUE((*self)->isRejected());
    EXPECT_EQ((*self)->result().error().message, "A Promise cannot be resolved with itself.");
    self->reset();  // the handler held its own promise
}

TEST_F(PromiseTest, SettlingIsFirstComeFirstServed) {
    Deferred resolvedFirst;
    // The first call settles the promise; the rejection and the second value after it change
    // nothing.
    resolvedFirst.resolve(1);
    resolvedFirst.reject("late");
    resolvedFirst.resolve(2);
    EXPECT_TRUE(resolvedFirst.promise().isFulfilled());
    EXPECT_EQ(resolvedFirst.promise().result(), Value(1));

    // A plain value given during an adoption wins; the adopted outcome is ignored.
    Deferred adopted;
    Deferred adopting;
    // Only starts following the other promise: adopting stays pending, so it can still be settled
    // directly.
    adopting.resolve(adopted.promise());
    adopting.resolve("plain");
    adopted.reject("ignored");
    loop.drain();
    EXPECT_TRUE(adopting.promise().isFulfilled());
    EXPECT_EQ(adopting.promise().result(), Value("plain"));
}

TEST_F(PromiseTest, OperationsOnEachOutcome) {
    struct Case {
        const char* name;
        bool rejectSource;
        // Attaches the operation under test and returns the derived promise; called is set only if
        // the operation's own handler runs. silent and log take no handler, so it stays false for
        // them.
        std::function<Promise(const Promise&, bool& called)> apply;
        bool expectCalled;
        bool expectFulfilled;
        Value expectResult;
    };
    // The source ends with 7 or with "why", so an expected result of either means it was passed
    // on, an empty Value that it was dropped, and anything else that the handler supplied it.
    const Case cases[] = {
        {"after on a rejection fulfils with the handler's result", true,
         [](const Promise& p, bool& called) {
             return p.after([&called](const Value& r) {
                 called = true;
                 return r.str() + "!";
             });
         },
         true, true, Value("why!")},
        {"after with no result fulfils with none", true,
         [](const Promise& p, bool& called) { return p.after([&called] { called = true; }); }, true, true, Value()},
        {"silent drops a rejection", true, [](const Promise& p, bool&) { return p.silent(); }, false, true, Value()},
        {"silent drops a value", false, [](const Promise& p, bool&) { return p.silent(); }, false, true, Value()},
        {"success skips a rejection", true,
         [](const Promise& p, bool& called) { return p.success([&called] { called = true; }); }, false, false,
         Value("why")},
        {"otherwise skips a value", false,
         [](const Promise& p, bool& called) { return p.otherwise([&called] { called = true; }); }, false, true,
         Value(7)},
        {"otherwise recovers", true,
         [](const Promise& p, bool& called) {
             // Returning normally from a rejection handler ends the failure: the derived promise
             // is fulfilled with 0.
             return p.otherwise([&called] {
                 called = true;
                 return 0;
             });
         },
         true, true, Value(0)},
        {"always passes a value on", false,
         [](const Promise& p, bool& called) { return p.always([&called] { called = true; }); }, true, true, Value(7)},
        {"always passes a rejection on", true,
         [](const Promise& p, bool& called) { return p.always([&called] { called = true; }); }, true, false,
         Value("why")},
        {"always rejects with a thrown non-error", false,
         [](const Promise& p, bool& called) {
             // A thrown Value that is no Error replaces the outcome, here the 7. An Error thrown
             // from always() leaves the outcome as it was and is raised later instead.
             return p.always([&called] {
                 called = true;
                 throw Value("oops");
             });
         },
         true, false, Value("oops")},
        {"log passes a value on", false, [](const Promise& p, bool&) { return p.log("test"); }, false, true, Value(7)},
        {"log passes a rejection on", true, [](const Promise& p, bool&) { return p.log("test"); }, false, false,
         Value("why")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Deferred d;
        bool called = false;
        Promise derived = c.apply(d.promise(), called);
        // The operation was attached while the source was pending, so each case goes through the
        // settling path.
        c.rejectSource ? d.reject("why") : d.resolve(7);
        loop.drain();
        EXPECT_EQ(called, c.expectCalled);
        EXPECT_EQ(derived.isFulfilled(), c.expectFulfilled);
        EXPECT_EQ(derived.result(), c.expectResult);
    }
    // None of the operations, not even the throw inside always(), may raise anything on the loop.
    EXPECT_TRUE(uncaught.empty());
}

TEST_F(PromiseTest, OtherwiseOnAValuePassesItOnDuringTheSourcesCompletion) {
    Deferred d;
    Promise derived = d.promise().otherwise([] { return 0; });
    d.resolve(3);
    // No drain comes before this check: without a handler for a value, the derived promise settles
    // inside resolve().
    EXPECT_TRUE(derived.isFulfilled());
    EXPECT_EQ(derived.result(), Value(3));
}

TEST_F(PromiseTest, CancelRejectsOnlyThePendingPromiseItIsCalledOn) {
    Deferred source;
    bool upstreamRan = false;
    Promise derived = source.promise().then([&] {
        upstreamRan = true;
        return 5;
    });
    // Cancelling works on this one promise and doesn't travel up: the source stays pending and its
    // handler stays registered.
    derived.cancel("user left");
    EXPECT_FALSE(upstreamRan);
    ASSERT_TRUE(derived.isRejected());
    // The reason is an Error with a name of its own, which lets a handler tell a cancellation from
    // a failure; the text given to cancel() becomes its message.
    EXPECT_EQ(derived.result().error().name, "CancellationError");
    EXPECT_EQ(derived.result().error().message, "user left");
    EXPECT_TRUE(source.promise().isPending());

    source.resolve(1);
    loop.drain();
    EXPECT_TRUE(upstreamRan);
    EXPECT_TRUE(derived.isRejected());  // the handler's 5 is discarded

    Promise done = Promise::resolvedWith(1);
    // The promise is already settled, so cancel() has no effect.
    done.cancel("too late");
    EXPECT_TRUE(done.isFulfilled());
}

// ---- errors raised again outside every handler ----

TEST_F(PromiseTest, AlwaysRaisesAThrownErrorLaterAndKeepsTheOutcome) {
    Deferred d;
    // The Error from the cleanup must not hide the original reason "why", so it leaves the chain
    // and reaches the loop's error handling.
    Promise derived = d.promise().always([] { throw Error{"cleanup failed"}; });
    d.reject("why");
    loop.drain();
    EXPECT_TRUE(derived.isRejected());
    EXPECT_EQ(derived.result(), Value("why"));
    ASSERT_EQ(uncaught.size(), 1u);
    // The Error arrives as text, its name and message first and then a "Rethrown from:" line.
    EXPECT_EQ(uncaught[0], Value("Error: cleanup failed\nRethrown from:"));
    EXPECT_NE(lib::Log::logText().find("Uncaught Unknown error: Error: cleanup failed"), std::string::npos);
}

TEST_F(PromiseTest, DoneRaisesARejectionLater) {
    struct Case {
        const char* name;
        Value reason;
        Value raised;
    };
    const Case cases[] = {
        {"a text unchanged", Value("notFound"), Value("notFound")},
        {"an error as its stack trace", Value(Error{"lost", "Error", "Error: lost\n  at load()"}),
         Value("Error: lost\n  at load()\nRethrown from:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so a size of 1 means that this case raised exactly once.
        uncaught.clear();
        // done() ends the chain: no later promise could carry the rejection, so it is raised on
        // the loop.
        Promise::rejectedWith(c.reason).done();
        oneDrain();  // the handler queues the raise on a tick of its own
        EXPECT_TRUE(uncaught.empty());
        loop.drain();
        ASSERT_EQ(uncaught.size(), 1u);
        EXPECT_EQ(uncaught[0], c.raised);
    }
    Promise::resolvedWith(1).done();
    loop.drain();
    // The one entry is left from the last case; a fulfilled promise raises nothing.
    EXPECT_EQ(uncaught.size(), 1u);
}

// ---- promise loggers ----

TEST_F(PromiseTest, LogReportsEachOutcomeToTheRegisteredLoggers) {
    std::vector<std::string> lines;
    auto id = Promise::registerLogger([&](const std::string& category, int level, const std::string& message) {
        lines.push_back(category + "|" + lib::numberToString(level) + "|" + message);
    });
    // The second argument names the promise in the message, and without it the text says
    // "Promise". In the lines expected below, a fulfilment is logged at level 2 and a rejection at
    // level 8.
    Promise::resolvedWith(5).log("load", "atlas");
    Promise::rejectedWith("content_null").log("load");
    loop.drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"load|2|atlas resolved with value: 5",
                                               "load|8|Promise rejected with reason: content_null"}));

    // The logger is called inside a step of the chain, so its exception rejects the promise that
    // log() returned, even though the source was fulfilled.
    auto thrower = Promise::registerLogger([](const std::string&, int, const std::string&) { throw Value("no"); });
    Promise rejectedByLogger = Promise::resolvedWith(1).log("load", "x");
    loop.drain();
    EXPECT_EQ(rejectedByLogger.result(), Value("no"));
    // Removed first so that the check on unregistering the other logger isn't disturbed by another
    // throw.
    Promise::unregisterLogger(thrower);

    Promise::unregisterLogger(id);
    Promise::resolvedWith(1).log("load");
    loop.drain();
    // Two lines come from the first part and one from the call with the throwing logger, which the
    // recording logger also saw. The log after unregistering adds none.
    EXPECT_EQ(lines.size(), 3u);
}

}

namespace {

// A loop that goes away with a drain still due (a finished test, a closed game) must not
// leave the shared queue waiting for it forever.
TEST(CallbackQueue, StaysUsableAfterItsLoopIsDestroyed) {
    bool staleRan = false;
    {
        testing_support::ManualLoop first;
        // Queues a job and leaves the scope without draining, so the loop goes away while that job
        // is still due.
        lib::Promise::resolvedWith(1).then([&] { staleRan = true; });
    }
    // Created only after the first loop is gone, so the queue has to ask this new loop for a drain
    // and can't count on the earlier request.
    testing_support::ManualLoop second;
    bool ran = false;
    lib::Promise::resolvedWith(1).then([&] { ran = true; });
    second.drain();
    EXPECT_TRUE(ran);
    // The job left on the destroyed loop is dropped, not carried over to the next one.
    EXPECT_FALSE(staleRan);
    EXPECT_EQ(lib::detail::CallbackQueue::instance().count(), 0u);
}

}
