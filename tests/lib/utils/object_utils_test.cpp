/*
 * Checks the helpers that merge, compare and print JSON values by JavaScript's rules. Extend
 * merges sources into a target, diff produces the delta a save sends, and differs answers only
 * whether there would be one, so it has to agree with diff. Merging and diffing both stop at
 * kMaxDepth, and the helper nested builds values deep enough to reach it. Expected results are
 * mostly written as JSON text and parsed just before they are compared.
 */
#include "lib/utils/object_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "lib/log/log.hpp"

namespace {

using lib::Json;
using lib::ObjectUtils;

Json J(const char* text) { return Json::parse(text); }

// {"n": {"n": ... {"leaf": 1}}}, each level also holding "keep": 0 when asked.
Json nested(int depth, bool siblings = false) {
    Json root = Json::object();
    Json* at = &root;
    for (int i = 0; i < depth; ++i) {
        // The sibling goes in before the step down. Nothing is added to a parent once the pointer
        // refers to a value inside it, so the pointer stays valid.
        if (siblings) (*at)["keep"] = 0;
        at = &((*at)["n"] = Json::object());
    }
    (*at)["leaf"] = 1;
    return root;
}

// Holds only if a call with a target and no source compiles, which lets a test state that it must
// not.
template <class T>
concept ExtendsWithoutSource = requires(T& x) {
    ObjectUtils::extend(true, x);
};

TEST(ObjectUtils, ExtendMergesByKeyAndIndex) {
    // A deep merge walks containers by key, and list positions act as keys: merging [9] into
    // [1,2,3] writes position 0 and leaves 2 and 3 in place. A shallow one replaces members whole.
    // Null in a source counts as a value and overwrites.
    struct Case {
        const char* name;
        bool deep;
        const char* target;
        const char* source;
        const char* expected;
    } cases[] = {
        {"deep list merge keeps later entries", true, R"({"a":[1,2,3]})", R"({"a":[9]})", R"({"a":[9,2,3]})"},
        {"shallow replaces the list", false, R"({"a":[1,2,3]})", R"({"a":[9]})", R"({"a":[9]})"},
        {"null in a source overwrites", true, R"({"b":1})", R"({"b":null})", R"({"b":null})"},
        {"deep merges records level by level", true, R"({"a":{"x":1,"y":2}})", R"({"a":{"y":3,"z":4}})",
         R"({"a":{"x":1,"y":3,"z":4}})"},
        {"shallow replaces the record", false, R"({"a":{"x":1,"y":2}})", R"({"a":{"y":3}})", R"({"a":{"y":3}})"},
        {"null target member becomes a copy", true, R"({"a":null})", R"({"a":{"b":[1,{"c":2}]}})",
         R"({"a":{"b":[1,{"c":2}]}})"},
        {"simple member replaced by a container", true, R"({"a":5})", R"({"a":{"b":1}})", R"({"a":{"b":1}})"},
        {"list into record goes by index text", true, R"({"a":{"x":1}})", R"({"a":[7]})", R"({"a":{"x":1,"0":7}})"},
        {"lists at top level", true, R"([1,2,3])", R"([4])", R"([4,2,3])"},
        {"a simple source has no keys", true, R"({"a":1})", R"(5)", R"({"a":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json target = J(c.target);
        Json& result = ObjectUtils::extend(c.deep, target, J(c.source));
        // Compares addresses: extend changes the target in place and returns that same object, not
        // a copy.
        EXPECT_EQ(&result, &target);
        EXPECT_EQ(target, J(c.expected));
    }
}

TEST(ObjectUtils, ExtendOfNullTargetIsADeepCopyAndSourcesApplyInOrder) {
    Json source = J(R"({"a":{"b":[1,2]},"c":"x"})");
    Json copy = ObjectUtils::extend(true, nullptr, source);
    EXPECT_EQ(copy, source);
    // A write deep inside the copy must not show in the source, which proves that nested
    // containers are not shared.
    copy["a"]["b"][0] = 99;
    EXPECT_EQ(source["a"]["b"][0], 1);

    // Later sources win: b is 1 after the first source and 2 after the second.
    Json merged = ObjectUtils::extend(true, Json::object(), J(R"({"a":1,"b":1})"), J(R"({"b":2})"), J(R"({"c":3})"));
    EXPECT_EQ(merged, J(R"({"a":1,"b":2,"c":3})"));
}

TEST(ObjectUtils, ExtendNeedsASource) {
    static_assert(!ExtendsWithoutSource<Json>, "extend without a source must not compile");
    Json target = Json::object();
    try {
        // The sources arrive here as a list, so an empty one can only be caught at run time.
        ObjectUtils::extendAll(true, target, {});
        FAIL() << "no error raised";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ObjectUtils.extend: invalid arguments");
    }
}

TEST(ObjectUtils, ExtendAndCopyStopAtTheDepthLimit) {
    Json deep = nested(ObjectUtils::kMaxDepth + 10);
    Json copy = ObjectUtils::extend(true, Json::object(), deep);
    int depth = 0;
    // Counts the levels that were really copied by following the member n until it is missing.
    for (const Json* at = &copy; at->contains("n"); at = &(*at)["n"]) ++depth;
    EXPECT_LT(depth, ObjectUtils::kMaxDepth);
    // Cutting a value short is not silent: it leaves a message in the log.
    EXPECT_NE(lib::Log::logText().find("deeper than"), std::string::npos);

    Json shallowEnough = nested(20);
    EXPECT_EQ(ObjectUtils::extend(true, Json::object(), shallowEnough), shallowEnough);
}

TEST(ObjectUtils, DiffGivesTheSaveDelta) {
    // A delta names only what changed, and a member that is gone or became null is written as
    // "--delete". Lists are compared by position, so going from [1,2,3] to [1,2] gives
    // {"2":"--delete"}. Simple values are compared loosely, so 1 against "1" is no change. A
    // container against a simple value is a change even where the loose comparison would call them
    // equal, as with [1,2] and "1,2".
    struct Case {
        const char* name;
        const char* oldValue;
        const char* newValue;
        const char* expected;  // nullptr: no delta
    } cases[] = {
        {"unchanged", R"({"a":1})", R"({"a":1})", nullptr},
        {"removed member", R"({"a":1})", R"({})", R"({"a":"--delete"})"},
        {"nulled member", R"({"a":1})", R"({"a":null})", R"({"a":"--delete"})"},
        {"new member whole", R"({})", R"({"a":{"b":2}})", R"({"a":{"b":2}})"},
        {"nested change only", R"({"a":{"b":1,"c":2}})", R"({"a":{"b":1,"c":3}})", R"({"a":{"c":3}})"},
        {"list lost its last", R"([1,2,3])", R"([1,2])", R"({"2":"--delete"})"},
        {"list gained one", R"([1,2])", R"([1,2,5])", R"({"2":5})"},
        {"loosely equal number and text", R"({"a":1})", R"({"a":"1"})", nullptr},
        {"true and 1", R"({"a":true})", R"({"a":1})", nullptr},
        {"empty text and 0", R"({"a":""})", R"({"a":0})", nullptr},
        {"list replaced by record", R"({"a":[1]})", R"({"a":{"0":1}})", R"({"a":{"0":1}})"},
        {"record replaced by list", R"({"a":{"0":1}})", R"({"a":[1]})", R"({"a":[1]})"},
        {"list became its text", R"({"a":[1,2]})", R"({"a":"1,2"})", R"({"a":"1,2"})"},
        {"empty list became 0", R"({"a":[]})", R"({"a":0})", R"({"a":0})"},
        {"number became a list", R"({"a":1})", R"({"a":[1]})", R"({"a":[1]})"},
        {"null against null", "null", "null", nullptr},
        {"number deleted", "5", "null", R"("--delete")"},
        {"null to value", "null", "5", "5"},
        {"null member to value", R"({"a":null})", R"({"a":2})", R"({"a":2})"},
        {"new null member is no change", R"({})", R"({"a":null})", nullptr},
        {"text changed", R"({"a":"x"})", R"({"a":"y"})", R"({"a":"y"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto delta = ObjectUtils::diff(J(c.oldValue), J(c.newValue));
        // Each row also checks the quick yes-or-no answer against the full delta.
        EXPECT_EQ(ObjectUtils::differs(J(c.oldValue), J(c.newValue)), delta.has_value());
        if (!c.expected) {
            // The text after the check is built only when it fails, and then there is a delta to
            // print.
            EXPECT_FALSE(delta.has_value()) << delta->dump();
        } else {
            // Stops the test here if there is no delta, before the next line reads it.
            ASSERT_TRUE(delta.has_value());
            EXPECT_EQ(*delta, J(c.expected));
        }
    }
}

TEST(ObjectUtils, DiffTreatsNaNAsNull) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Json withNaN = {{"speed", nan}, {"coins", 3}};
    // NaN is not equal to itself, so a plain comparison would report a change on every save of an
    // untouched value.
    EXPECT_FALSE(ObjectUtils::diff(withNaN, withNaN).has_value());
    EXPECT_FALSE(ObjectUtils::diff(J(R"({"speed":null,"coins":3})"), withNaN).has_value());
    EXPECT_FALSE(ObjectUtils::diff(withNaN, J(R"({"speed":null,"coins":3})")).has_value());
    // A member that first appears as NaN is treated like a new null member and gives no delta.
    EXPECT_FALSE(ObjectUtils::diff(J(R"({"coins":3})"), withNaN).has_value());

    auto delta = ObjectUtils::diff(withNaN, Json{{"speed", 2.5}, {"coins", 3}});
    ASSERT_TRUE(delta);
    EXPECT_EQ(*delta, J(R"({"speed":2.5})"));
}

TEST(ObjectUtils, DiffPastTheDepthLimitSendsTheMemberWhole) {
    // The extra member "keep" gives the levels above the leaf two members. That is what later
    // tells a subtree sent whole from a level that only names the path.
    Json oldValue = nested(ObjectUtils::kMaxDepth + 5, true);
    Json newValue = nested(ObjectUtils::kMaxDepth + 5, true);
    // Walks to the innermost record, so the single change lies five levels beyond the limit.
    Json* leaf = &newValue;
    while (leaf->contains("n")) leaf = &(*leaf)["n"];
    (*leaf)["leaf"] = 2;
    auto delta = ObjectUtils::diff(oldValue, newValue);
    ASSERT_TRUE(delta);
    // Down to the limit the delta names only the path; there it carries the new subtree whole,
    // so the server's copy still ends up right.
    const Json* d = &*delta;
    const Json* n = &newValue;
    int depth = 0;
    // One member, n, means the delta is still only naming the path. The walk ends at the first
    // level that also carries "keep", which is where the whole subtree begins.
    while (d->size() == 1 && d->contains("n")) {
        d = &(*d)["n"];
        n = &(*n)["n"];
        ++depth;
    }
    EXPECT_EQ(*d, *n);
    EXPECT_EQ(depth, ObjectUtils::kMaxDepth);
}

TEST(ObjectUtils, DiffOfBigRecordsFindsEveryChange) {
    Json oldValue = Json::object(), newValue = Json::object();
    for (int i = 0; i < 2000; ++i) oldValue["k" + std::to_string(i)] = i;
    // Same keys in reverse order, two changes, one removal, one addition.
    for (int i = 1999; i >= 0; --i) newValue["k" + std::to_string(i)] = i;
    // The changes sit far apart in the records, so a search that relied on matching positions or
    // gave up early would miss some.
    newValue["k5"] = -5;
    newValue["k1500"] = "changed";
    newValue.erase("k7");
    newValue["extra"] = true;
    auto delta = ObjectUtils::diff(oldValue, newValue);
    ASSERT_TRUE(delta);
    EXPECT_EQ(*delta, J(R"({"k5":-5,"k7":"--delete","k1500":"changed","extra":true})"));
}

// The save's quick check answers as the delta would, in the cases where stopping early or
// skipping the second pass could go wrong.
TEST(ObjectUtils, DiffersAgreesWithDiff) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Json deepOld = nested(ObjectUtils::kMaxDepth + 5, true);
    Json deepNew = deepOld;
    Json* leaf = &deepNew;
    while (leaf->contains("n")) leaf = &(*leaf)["n"];
    (*leaf)["leaf"] = 2;
    Json reversed = Json::object(), forward = Json::object();
    for (int i = 0; i < 50; ++i) forward["k" + std::to_string(i)] = i;
    for (int i = 49; i >= 0; --i) reversed["k" + std::to_string(i)] = i;
    // Holds one key more than forward but differs in nothing that counts, so comparing the number
    // of keys alone would give the wrong answer.
    Json reversedPlusNull = reversed;
    reversedPlusNull["extra"] = nullptr;
    Json reversedPlusOne = reversed;
    reversedPlusOne["extra"] = 1;
    Json lastChanged = forward;
    // The only change is in the last key, which a check that stopped too early would not reach.
    lastChanged["k49"] = "x";
    // The rows with a "length" member matter because such a record counts as array-like and can be
    // taken for a list. The rows with nulls past the end try the same rule as a new null member,
    // but on lists.
    struct Case {
        const char* name;
        Json oldValue;
        Json newValue;
    } cases[] = {
        {"NaN against NaN", Json{{"speed", nan}}, Json{{"speed", nan}}},
        {"null against NaN", J(R"({"speed":null})"), Json{{"speed", nan}}},
        {"NaN against a number", Json{{"speed", nan}}, Json{{"speed", 2.5}}},
        {"new NaN member", Json::object(), Json{{"speed", nan}}},
        {"past the depth limit", deepOld, deepNew},
        {"deep and equal", deepOld, deepOld},
        {"same keys in another order", forward, reversed},
        {"a new null member among many", forward, reversedPlusNull},
        {"a new member among many", forward, reversedPlusOne},
        {"the last member changed", forward, lastChanged},
        {"list against a record with a length", J("[1,2]"), J(R"({"0":1,"1":2,"length":2})")},
        {"record with a length against a list", J(R"({"0":1,"length":1})"), J("[1]")},
        {"list with nulls past the end", J("[1]"), J("[1,null,null]")},
        {"list gained a value past nulls", J("[1]"), J("[1,null,3]")},
        {"list against a record", J(R"({"a":[1]})"), J(R"({"a":{"b":1}})")},
        {"equal lists in records", J(R"({"a":[1,{"b":2}]})"), J(R"({"a":[1,{"b":2}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows state no expected answer, only that both functions agree; the deltas themselves
        // are pinned in the tests above.
        EXPECT_EQ(ObjectUtils::differs(c.oldValue, c.newValue), ObjectUtils::diff(c.oldValue, c.newValue).has_value());
    }
}

TEST(ObjectUtils, LooseEquality) {
    // Text is turned into a number when it meets one: spaces around it are dropped, "0x10" reads
    // as 16, and "12abc" matches no number. Null equals null but neither 0 nor empty text. A
    // container meeting text is turned into text first, while two containers are equal only if
    // they are the same object.
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"1 and text 1", "1", R"("1")", true},
        {"true and 1", "true", "1", true},
        {"false and empty text", "false", R"("")", true},
        {"0 and empty text", "0", R"("")", true},
        {"padded text", R"(" 12 ")", "12", true},
        {"hex text", R"("0x10")", "16", true},
        {"junk text", R"("12abc")", "12", false},
        {"null and 0", "null", "0", false},
        {"null and empty text", "null", R"("")", false},
        {"null and null", "null", "null", true},
        {"list and its text", "[1,2]", R"("1,2")", true},
        {"record and its text", "{}", R"("[object Object]")", true},
        {"two equal lists are different objects", "[1]", "[1]", false},
        {"texts by value", R"("a")", R"("b")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ObjectUtils::looseEquals(J(c.a), J(c.b)), c.equal);
        // Swapped operands must give the same answer, so each pair is tried both ways.
        EXPECT_EQ(ObjectUtils::looseEquals(J(c.b), J(c.a)), c.equal);
    }
    Json list = J("[1]");
    // The same list on both sides is equal, unlike the two separate [1] lists in the table.
    EXPECT_TRUE(ObjectUtils::looseEquals(list, list));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Unlike diff, which treats NaN as null and reports no change, the loose comparison keeps NaN
    // unequal to itself.
    EXPECT_FALSE(ObjectUtils::looseEquals(Json(nan), Json(nan)));
}

TEST(ObjectUtils, KeysLengthAndKinds) {
    Json record = J(R"({"b":1,"a":[true]})");
    // Keys come back in the order they were written, b before a, and not sorted.
    EXPECT_EQ(ObjectUtils::keys(record), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ObjectUtils::keys(J("[5,6]")), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(ObjectUtils::values(record), (std::vector<Json>{1, J("[true]")}));
    // Null is accepted and counts as empty, so callers need no check of their own for it.
    EXPECT_EQ(ObjectUtils::length(nullptr), 0u);
    EXPECT_TRUE(ObjectUtils::isEmpty(nullptr));
    EXPECT_TRUE(ObjectUtils::isEmpty(Json::object()));
    EXPECT_TRUE(ObjectUtils::isArrayLike(J("[]")));
    // A record with a "length" member passes as array-like, but text does not, although it has a
    // length in JavaScript.
    EXPECT_TRUE(ObjectUtils::isArrayLike(J(R"({"length":0})")));
    EXPECT_FALSE(ObjectUtils::isArrayLike(J(R"("text")")));
    EXPECT_TRUE(ObjectUtils::isPlainObject(J("{}")));
    EXPECT_FALSE(ObjectUtils::isPlainObject(J("[]")));
    // These checks look at a C++ type and need no value.
    EXPECT_TRUE(ObjectUtils::isArrayLikeClass<lib::ValueList>());
    EXPECT_FALSE(ObjectUtils::isArrayLikeClass<std::string>());
    EXPECT_TRUE(ObjectUtils::isBasicType(typeid(std::uint32_t)));
    EXPECT_FALSE(ObjectUtils::isBasicType(typeid(Json)));
}

TEST(ObjectUtils, IndentedDump) {
    // A container is printed as its JavaScript text and then member by member, one tab deeper. So
    // "b: 2" is the text of the list [2], and "0: 2" below it is the list's first entry.
    EXPECT_EQ(ObjectUtils::toIndentedString(J(R"({"a":1,"b":[2]})"), "data"),
              "data: [object Object]\n\ta: 1\n\tb: 2\n\t\t0: 2\n");
}

}
