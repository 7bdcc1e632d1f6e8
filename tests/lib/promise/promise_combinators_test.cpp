/*
 * Runs the combinators of Promise on the fixture's manual loop, where handlers run and timers
 * expire only when a test calls drain() or advance(). A typical test builds its inputs from
 * Deferreds and plain values, drains so the combinator can subscribe, settles the Deferreds in a
 * chosen order, drains again and reads result(). That first drain matters because list work starts
 * in a handler, not in the call. Bad arguments show up in two ways: as an exception when the call
 * itself can see them, and as a rejection when they arrive through a promise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "lib/promise/promise.hpp"
#include "promise_fixture.hpp"

namespace {

using lib::Deferred;
using lib::Error;
using lib::Json;
using lib::Promise;
using lib::Value;
using lib::ValueList;
using promise_testing::PromiseTest;

// GoogleTest names a suite after its fixture class, so this empty class gives the tests their own
// suite while keeping the shared setup.
class PromiseCombinatorsTest : public PromiseTest {};

// Fixes the type of a braced list to ValueList, so promises, numbers and texts can be mixed as
// entries.
Value list(ValueList entries) { return Value::list(std::move(entries)); }

// Gives an empty text when the result is no error, so a wrong kind of result fails the comparison
// instead of being read as an error.
std::string errorMessage(const Promise& p) { return p.result().isError() ? p.result().error().message : ""; }

int intOf(const Value& v) { return v.json().get<int>(); }

TEST_F(PromiseCombinatorsTest, InvalidArgumentsThrowAtTheCall) {
    const std::string listText = "Invalid parameter: expected an Array or Promise of an Array.";
    const std::string functionText = "Invalid parameter: expected a function.";
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;
    };
    // The two cases without a function use a valid empty list: the function has to be checked even
    // though there is no entry to call it on.
    const Case cases[] = {
        {"all of a number", [] { Promise::all(Value(3)); }, listText},
        {"any of a text", [] { Promise::any(Value("x")); }, listText},
        {"some of a record", [] { Promise::some(Value(Json::object()), 1); }, listText},
        {"map of nothing", [] { Promise::map(Value(), [](const Value& v) { return v; }); }, listText},
        {"reduce of null", [] { Promise::reduce(Value(nullptr), [](const Value& a) { return a; }); }, listText},
        {"map without a function", [] { Promise::map(list({}), Promise::MapFunction()); }, functionText},
        {"reduce without a function", [] { Promise::reduce(list({}), Promise::ReduceFunction()); }, functionText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the call returned normally; without it an accepted bad argument
            // would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST_F(PromiseCombinatorsTest, AllKeepsIndexOrderAndTakesPlainValues) {
    Deferred later;
    // The plain 1 is ready at once and index 0 arrives last, so the expected {2, 1} can only come
    // from ordering by index, not by arrival.
    Promise result = Promise::all(list({later.promise(), 1}));
    loop.drain();
    EXPECT_TRUE(result.isPending());
    later.resolve(2);
    loop.drain();
    ASSERT_TRUE(result.isFulfilled());
    EXPECT_EQ(result.result().toList(), (ValueList{2, 1}));

    Promise fromJson = Promise::all(Value(Json::array({3, "a"})));
    Promise empty = Promise::all(list({}));
    // Two levels are unwrapped here: the promise that delivers the list, and the promise that is
    // the list's one entry.
    Promise ofAPromise = Promise::all(Promise::resolvedWith(list({Promise::resolvedWith(4)})));
    EXPECT_TRUE(empty.isPending());  // work starts in a handler
    loop.drain();
    EXPECT_EQ(fromJson.result().toList(), (ValueList{3, "a"}));
    EXPECT_TRUE(empty.isFulfilled());
    EXPECT_TRUE(empty.result().toList().empty());
    EXPECT_EQ(ofAPromise.result().toList(), (ValueList{4}));
}

TEST_F(PromiseCombinatorsTest, AllRejectsWithTheFirstRejection) {
    Deferred first;
    Deferred second;
    Promise result = Promise::all(list({first.promise(), second.promise(), 1}));
    // Lets the combinator subscribe to both members while they are pending, so the order of the
    // two rejections below decides the result: index 1 rejects first and wins with "timeout".
    loop.drain();
    second.reject("timeout");
    first.reject("cancelled");
    loop.drain();
    EXPECT_EQ(result.result(), Value("timeout"));

    // The call can't know yet what the promise will deliver, so the bad value 5 rejects the result
    // with the same text that a direct 5 would throw.
    Promise notAList = Promise::all(Promise::resolvedWith(5));
    loop.drain();
    EXPECT_EQ(errorMessage(notAList), "Invalid parameter: expected an Array or Promise of an Array.");
}

TEST_F(PromiseCombinatorsTest, SomeTakesTheFirstValuesToArrive) {
    Deferred a, b, c;
    Promise two = Promise::some(list({a.promise(), b.promise(), c.promise()}), 2);
    loop.drain();
    // The values arrive as c, then a, and the result keeps that order; index order would give
    // {"a", "c"}.
    c.resolve("c");
    a.resolve("a");
    loop.drain();
    ASSERT_TRUE(two.isFulfilled());
    // Two values were already taken, so this third one must leave the settled result alone.
    b.resolve("b");
    loop.drain();
    EXPECT_EQ(two.result().toList(), (ValueList{"c", "a"}));
}

TEST_F(PromiseCombinatorsTest, SomeAndAnyFailureTexts) {
    struct Case {
        const char* name;
        // make builds the promise while a and b are pending; settle runs after a drain, when the
        // combinator has subscribed to them.
        std::function<Promise(Deferred& a, Deferred& b)> make;
        std::function<void(Deferred& a, Deferred& b)> settle;
        bool fulfilled;
        Value value;          // when fulfilled
        std::string message;  // when rejected with an error
    };
    // For cases that the list alone decides, with no member left to settle.
    auto nothing = [](Deferred&, Deferred&) {};
    const Case cases[] = {
        {"some asking for more than the list",
         [](Deferred& a, Deferred&) { return Promise::some(list({a.promise()}), 2); },
         nothing,
         false,
         {},
         "Too few Promises were resolved."},
        {"some once too many rejected",
         [](Deferred& a, Deferred& b) {
             // Two of three are needed. The plain 3 supplies one, so one rejection can be borne,
             // but the second leaves at most one value.
             return Promise::some(list({a.promise(), b.promise(), 3}), 2);
         },
         [](Deferred& a, Deferred& b) { a.reject("x"), b.reject("y"); },
         false,
         {},
         "Too few Promises were resolved."},
        {"some of none", [](Deferred&, Deferred&) { return Promise::some(list({}), 0); }, nothing, true, list({}), ""},
        {"any of an empty list",
         [](Deferred&, Deferred&) { return Promise::any(list({})); },
         nothing,
         false,
         {},
         "No Promises were resolved."},
        {"any once all rejected",
         [](Deferred& a, Deferred& b) {
             // One rejection is not enough to fail here; the error comes once no member is left
             // that could deliver.
             return Promise::any(list({a.promise(), b.promise()}));
         },
         [](Deferred& a, Deferred& b) { a.reject("x"), b.reject("y"); },
         false,
         {},
         "No Promises were resolved."},
        {"any takes the first value",
         [](Deferred& a, Deferred& b) {
             // The rejection of a comes first but doesn't settle the result, because b can still
             // deliver its 9.
             return Promise::any(list({a.promise(), b.promise()}));
         },
         [](Deferred& a, Deferred& b) { a.reject("x"), b.resolve(9); }, true, Value(9), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Deferred a, b;
        Promise p = c.make(a, b);
        loop.drain();
        c.settle(a, b);
        loop.drain();
        // Stops the test on a wrong outcome, since the checks below read the result as the kind
        // that the case expects.
        ASSERT_EQ(p.isFulfilled(), c.fulfilled);
        if (c.fulfilled) {
            if (c.value.isList()) {
                EXPECT_EQ(p.result().toList(), c.value.toList());
            } else {
                EXPECT_EQ(p.result(), c.value);
            }
        } else {
            EXPECT_EQ(errorMessage(p), c.message);
        }
    }

    // Here the list itself never arrives, so its reason is kept and not replaced by "No Promises
    // were resolved."
    Promise otherReason = Promise::any(Promise::rejectedWith("offline"));
    loop.drain();
    EXPECT_EQ(otherReason.result(), Value("offline"));  // passed on unchanged
}

TEST_F(PromiseCombinatorsTest, MapPassesOnlyWhatTheFunctionDeclares) {
    // The second entry is a promise, yet the function receives the plain 2: entries are unwrapped
    // before the call.
    Promise doubled = Promise::map(list({1, Promise::resolvedWith(2)}), [](const Value& v) { return intOf(v) * 2; });
    ValueList seen;
    // The three-parameter form also gets the index and the result list. The promise it returns is
    // followed, so the entries become "a0" and "b1" instead of promises.
    Promise indexed = Promise::map(list({"a", "b"}), [&](const Value& v, int index, const ValueList& results) {
        seen.push_back(Value(static_cast<int>(results.size())));
        return Promise::resolvedWith(v.str() + lib::numberToString(index));
    });
    loop.drain();
    EXPECT_EQ(doubled.result().toList(), (ValueList{2, 4}));
    EXPECT_EQ(indexed.result().toList(), (ValueList{"a0", "b1"}));
    EXPECT_EQ(seen, (ValueList{2, 2}));  // the result list being filled, sized for every entry

    // The first entry maps well, but a throw for the second rejects the whole map with the thrown
    // Value as it is.
    Promise failing = Promise::map(list({1, 2}), [](const Value& v) -> Value {
        if (intOf(v) == 2) throw Value("bad entry");
        return v;
    });
    loop.drain();
    EXPECT_EQ(failing.result(), Value("bad entry"));
}

TEST_F(PromiseCombinatorsTest, ReduceFoldsInIndexOrder) {
    auto sum = [](const Value& a, const Value& b) { return intOf(a) + intOf(b); };
    // Without an initial value the fold starts from the first entry: 1 + 2 = 3, then 3 + 3 = 6,
    // with the middle promise unwrapped first.
    Promise six = Promise::reduce(list({1, Promise::resolvedWith(2), 3}), sum);
    Promise zero = Promise::reduce(list({}), sum, Value(0));
    // No entries and no initial value give a fulfilled promise with a null result, not a
    // rejection.
    Promise none = Promise::reduce(list({}), sum);
    Promise single = Promise::reduce(list({Promise::resolvedWith(5)}), sum);
    std::string trace;
    // With an initial value the function is also called for index 0: ">" + "x", then ">x" + "y".
    // The trace notes index/size for both calls.
    Promise withIndex = Promise::reduce(
        list({"x", "y"}),
        [&](const Value& acc, const Value& v, int index, const ValueList& all) {
            trace += lib::numberToString(index) + "/" + lib::numberToString(static_cast<double>(all.size())) + " ";
            return acc.str() + v.str();
        },
        Value(">"));
    loop.drain();
    EXPECT_EQ(six.result(), Value(6));
    EXPECT_EQ(zero.result(), Value(0));
    EXPECT_TRUE(none.isFulfilled());
    EXPECT_TRUE(none.result().isNull());
    EXPECT_EQ(single.result(), Value(5));
    EXPECT_EQ(withIndex.result(), Value(">xy"));
    EXPECT_EQ(trace, "0/2 1/2 ");
}

TEST_F(PromiseCombinatorsTest, DelaySettlesOnlyAfterItsTime) {
    Promise rejected = Promise::delay(Promise::rejectedWith("late"), 100);
    Promise value = Promise::delay(Value(1), 100);
    // A negative or NaN delay counts as no wait, so both are settled long before the 100 of the
    // others.
    Promise negative = Promise::delay(Value(2), -5);
    Promise notANumber = Promise::delay(Value(3), std::nan(""));
    // One short of the delay: the rejection has to be held back just like the value.
    loop.advance(99);
    EXPECT_TRUE(rejected.isPending());
    EXPECT_TRUE(value.isPending());
    EXPECT_TRUE(negative.isFulfilled());
    EXPECT_TRUE(notANumber.isFulfilled());
    loop.advance(1);
    EXPECT_EQ(rejected.result(), Value("late"));
    EXPECT_TRUE(rejected.isRejected());
    EXPECT_EQ(value.result(), Value(1));

    Deferred slow;
    // Its delay of 10 is over well within the 20 advanced, so only the unsettled source can keep
    // it pending.
    Promise followed = Promise::delay(slow.promise(), 10);
    loop.advance(20);
    EXPECT_TRUE(followed.isPending());  // still following the pending promise
    slow.resolve("done");
    loop.drain();
    EXPECT_EQ(followed.result(), Value("done"));
}

TEST_F(PromiseCombinatorsTest, TimeoutRejectsOnlyWhenTheTimerWins) {
    Deferred fast;
    Deferred slow;
    Promise inTime = Promise::timeout(fast.promise(), 50);
    Promise late = Promise::timeout(slow.promise(), 50);
    Promise plain = Promise::timeout(Value(1), 50);
    // fast settles at 10, ahead of the timers; the next 40 bring the time to exactly 50, where the
    // one for slow expires.
    loop.advance(10);
    fast.resolve("fast");
    loop.advance(40);
    EXPECT_EQ(inTime.result(), Value("fast"));
    EXPECT_TRUE(inTime.isFulfilled());
    EXPECT_EQ(plain.result(), Value(1));
    ASSERT_TRUE(late.isRejected());
    EXPECT_EQ(errorMessage(late), "Promise timed out.");
    // The timeout has already settled the promise, so the late value is ignored.
    slow.resolve("too late");
    loop.drain();
    EXPECT_TRUE(late.isRejected());
}

TEST_F(PromiseCombinatorsTest, WhenAsksTheAdaptersFirst) {
    // An adapter claims a value by returning a promise for it; nullopt leaves the value to the
    // normal handling.
    auto id = Promise::registerAdapter([](const Value& v) -> std::optional<Promise> {
        if (v.str() == "cached:atlas") return Promise::resolvedWith("atlas");
        return std::nullopt;
    });
    Promise adapted = Promise::when(Value("cached:atlas"));
    Promise plain = Promise::when(Value("other"));
    // Removed before the drain, so the first promise can only become "atlas" if the adapter was
    // asked during the when() call.
    Promise::unregisterAdapter(id);
    Promise afterwards = Promise::when(Value("cached:atlas"));
    loop.drain();
    EXPECT_EQ(adapted.result(), Value("atlas"));
    EXPECT_EQ(plain.result(), Value("other"));
    EXPECT_EQ(afterwards.result(), Value("cached:atlas"));

    Deferred pending;
    // Resolving with a promise adopts its outcome, and that includes a rejection, despite the name
    // of the call.
    Promise adopted = Promise::resolvedWith(pending.promise());
    pending.reject("no");
    loop.drain();
    EXPECT_EQ(adopted.result(), Value("no"));
}

}
