/*
 * Exercises PromiseGroup, which waits for a set of members and then settles its own promise with
 * the group itself, as the value if all members were fulfilled and as the reason if one was
 * rejected. Members come as a list, as separate arguments or as a keyed record, and are read back
 * by key or index. Tests drain the loop before reading the group, because even a group with
 * nothing to wait for settles from the queue. The last part covers who keeps a group alive.
 */
#include "lib/promise/promise_group.hpp"

#include <gtest/gtest.h>

#include "promise_fixture.hpp"

namespace {

using lib::Deferred;
using lib::Json;
using lib::Promise;
using lib::PromiseGroup;
using lib::Value;
using lib::ValueList;
using lib::ValueRecord;
using promise_testing::PromiseTest;

// Its own name keeps these tests in a suite apart from the other users of the fixture.
class PromiseGroupTest : public PromiseTest {};

// Works for fulfilled and rejected promises alike, since both carry the group; while the promise
// is pending it gives null.
std::shared_ptr<PromiseGroup> groupOf(const Promise& p) { return p.result().as<PromiseGroup>(); }

// Keeps the record's own order of iteration, so comparing the keys also checks the order of the
// members.
std::vector<std::string> keysOf(const ValueRecord& record) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record) keys.push_back(key);
    return keys;
}

TEST_F(PromiseGroupTest, EmptyGroupsFulfilFromTheQueue) {
    bool ran = false;
    Promise none = PromiseGroup::when();
    Promise emptyList = PromiseGroup::when(ValueList{});
    none.then([&] { ran = true; });
    // There is no member to wait for, yet the handler must not run inside then().
    EXPECT_FALSE(ran);
    loop.drain();
    EXPECT_TRUE(ran);
    ASSERT_TRUE(none.isFulfilled());
    EXPECT_TRUE(groupOf(none)->results().empty());
    ASSERT_TRUE(emptyList.isFulfilled());
    EXPECT_EQ(groupOf(emptyList)->size(), 0u);
}

TEST_F(PromiseGroupTest, KeyedGroupWithAFailedMemberRejectsWithItself) {
    Deferred a;
    Deferred b;
    Promise p = PromiseGroup::when(ValueRecord{{"a", a.promise()}, {"b", b.promise()}});
    // b settles before a, so the key order checked below can't come from the order of settling.
    b.reject("notFound");
    a.resolve(1);
    loop.drain();
    ASSERT_TRUE(p.isRejected());
    auto group = groupOf(p);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->promise(), p);
    EXPECT_EQ(group->result("a"), Value(1));
    EXPECT_EQ(group->result("b"), Value("notFound"));
    EXPECT_EQ(keysOf(group->results()), (std::vector<std::string>{"a", "b"}));  // member order
    // Both lists keep one place per member: a null in values() marks the failed b, and a null in
    // errors() the fulfilled a.
    EXPECT_EQ(group->values(), (ValueList{1, nullptr}));
    EXPECT_EQ(group->errors(), (ValueList{nullptr, "notFound"}));
}

TEST_F(PromiseGroupTest, SeparateMembersAreKeyedByIndex) {
    Deferred d0, d1, d2;
    std::vector<std::pair<unsigned, unsigned>> progress;
    auto group = PromiseGroup::create();
    // Registered before the members are added, so the count is seen from the first one that
    // settles.
    group->progress([&](unsigned settled, unsigned total) { progress.emplace_back(settled, total); });
    group->withArray(ValueList{d0.promise(), d1.promise(), d2.promise()});
    Promise p = group->promise();
    group.reset();  // the members' handlers keep it alive

    d2.resolve("two");
    loop.drain();
    // One of three has settled, so the promise has no group to give yet.
    EXPECT_EQ(groupOf(p), nullptr);  // still waiting
    d0.resolve("zero");
    d1.resolve("one");
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    auto settled = groupOf(p);
    EXPECT_EQ(keysOf(settled->results()), (std::vector<std::string>{"0", "1", "2"}));
    // The index 2 finds the entry whose key is "2"; below, the text "0" reaches the first member
    // in the same way.
    EXPECT_EQ(settled->result(2), Value("two"));
    EXPECT_EQ(settled->results().at(1), Value("one"));
    EXPECT_EQ(settled->result("0"), Value("zero"));
    // One report per settled member, in order of arrival (d2, d0, d1), with the total fixed at 3.
    EXPECT_EQ(progress, (std::vector<std::pair<unsigned, unsigned>>{{1, 3}, {2, 3}, {3, 3}}));

    // A rejected member doesn't stop the others from being recorded: all three keys are there and
    // only place 1 lacks a value.
    Promise variadic = PromiseGroup::when(Promise::resolvedWith(1), Promise::rejectedWith("x"), 3);
    loop.drain();
    ASSERT_TRUE(variadic.isRejected());
    EXPECT_EQ(keysOf(groupOf(variadic)->results()), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(groupOf(variadic)->values(), (ValueList{1, nullptr, 3}));  // a plain value counts as fulfilled
}

TEST_F(PromiseGroupTest, MembersSettledBeforeTheGroupStillSettleItFromTheQueue) {
    Promise single = PromiseGroup::when(Promise::resolvedWith("only"));
    Promise list = PromiseGroup::when(Value::list({Promise::resolvedWith(1), Promise::resolvedWith(2)}));
    // A JSON object is taken as a keyed record, so its plain 1 becomes the member "config".
    Promise record = PromiseGroup::when(Value(Json{{"config", 1}}));
    Promise bracedList = PromiseGroup::when({Promise::resolvedWith(1), Promise::resolvedWith(2)});
    // Nested braces of text and promise must select the keyed form, not a list of members.
    Promise bracedRecord =
        PromiseGroup::when({{"config", Promise::resolvedWith(1)}, {"gpu", Promise::resolvedWith(2)}});
    EXPECT_TRUE(single.isPending());
    loop.drain();
    ASSERT_TRUE(single.isFulfilled());
    EXPECT_EQ(groupOf(single)->result("0"), Value("only"));
    EXPECT_EQ(groupOf(list)->values(), (ValueList{1, 2}));
    EXPECT_EQ(groupOf(record)->result("config"), Value(1));
    EXPECT_EQ(keysOf(groupOf(bracedList)->results()), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(keysOf(groupOf(bracedRecord)->results()), (std::vector<std::string>{"config", "gpu"}));
}

TEST_F(PromiseGroupTest, ResultsCanBeReplaced) {
    Promise p =
        PromiseGroup::when(ValueRecord{{"config.json", Promise::resolvedWith("{}")}}).success([](const Value& g) {
            // Replaces the whole record, so "config.json" is gone. Returning g keeps the same
            // group as the result of the derived promise.
            g.as<PromiseGroup>()->setResults(ValueRecord{{"config", Value(Json::object())}});
            return g;
        });
    loop.drain();
    auto group = groupOf(p);
    ASSERT_TRUE(group);
    EXPECT_EQ(keysOf(group->results()), (std::vector<std::string>{"config"}));
    EXPECT_TRUE(group->result("config").json().is_object());
}

TEST_F(PromiseGroupTest, InvalidSingleArgumentNeverSettles) {
    ::testing::internal::CaptureStderr();
    Promise p = PromiseGroup::when(Value(5));
    // Taken before the drain: the message is printed by the call itself.
    std::string printed = ::testing::internal::GetCapturedStderr();
    loop.drain();
    EXPECT_EQ(printed, "PromiseGroup.when: invalid arguments\n");
    EXPECT_TRUE(p.isPending());
}

TEST_F(PromiseGroupTest, SettledGroupIsReleasedWithItsPromise) {
    // Watches the group without owning it, so the check at the end shows whether something else
    // still holds it.
    std::weak_ptr<PromiseGroup> watched;
    {
        Promise p = PromiseGroup::when(Promise::resolvedWith(1));
        loop.drain();
        watched = groupOf(p);
        ASSERT_FALSE(watched.expired());
        // Asked again after its promise is gone, a kept group still answers the same way.
        auto kept = watched.lock();
        // Lets go of the promise that carried the group; from here on kept is the test's only hold
        // on it.
        p = Promise::resolvedWith(0);
        EXPECT_TRUE(kept->promise().isFulfilled());
        EXPECT_EQ(groupOf(kept->promise()), kept);
    }
    // A group and a promise that owned each other would still be alive here.
    EXPECT_TRUE(watched.expired());
}

}
