/*
 * Reads JSON into typed records and writes them back, checking each conversion by the declared
 * type of the property. The tables send one property through `readBack`, so an expected value
 * reflects both reading and writing. The later tests call the reader directly to watch object
 * identity, the record provider and the nesting limit. Where input is left unread, the defaults of
 * the test records are the expected result.
 */
#include "lib/meta/json_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lib/log/log.hpp"
#include "lib/meta/test_records.hpp"
#include "support/log_capture.hpp"

namespace {

using lib::Json;
using lib::JSONUtils;
using testrecords::Item;
using testrecords::Node;
using testrecords::Profile;

const double kNaN = std::nan("");

// NaN is unequal to itself, so two NaN floats are matched here first. Otherwise JSON equality
// compares numbers by value: 12 equals 12.0, and the table does not tell them apart.
bool sameValue(const Json& a, const Json& b) {
    if (a.is_number_float() && b.is_number_float() && std::isnan(a.get<double>())) return std::isnan(b.get<double>());
    return a == b;
}

// Reads {property: input} into a fresh profile and returns the property as written back.
Json readBack(const std::string& property, const Json& input) {
    // A fresh profile lets the defaults show when input is not read: 5 given to `skins` returns
    // [0]. Every property is written because some, such as `offsets`, are not in the ToJSON list.
    Profile p;
    JSONUtils::fromJSON(p, Json{{property, input}});
    return JSONUtils::toJSONEveryProperty(p)[property];
}

// A row of the read-back tables: `input` stored under `property` comes back as `expected`.
struct ReadBackCase {
    const char* name;
    const char* property;
    Json input;
    Json expected;
};

// The order comes from the ToJSON list and not from the fields: `coins` precedes `flag`. `doubled`
// is computed from `half`, 4 giving 8, the unset `date` is NaN and written as null, and the shared
// item is written in full in both places that hold it.
TEST(JSONUtils, WritesExactlyTheToJSONAttributesInOrder) {
    Profile p;
    p.coins = 12;
    p.pseudo = "zelmo";
    p.half = 4;
    p.best = std::make_shared<Item>();
    p.best->name = "boots";
    p.items = {nullptr, p.best};
    const Json json = JSONUtils::toJSON(p);
    EXPECT_EQ(
        json.dump(),
        R"({"coins":12,"flag":false,"count":0,"date":null,"pseudo":"zelmo","extra":{},"actions":[],)"
        R"("skins":[0],"items":[null,{"name":"boots","level":0}],"best":{"name":"boots","level":0},"doubled":8})");
    // `secret` has no descriptor entry at all; `untagged` has one but is missing from the ToJSON
    // list.
    EXPECT_FALSE(json.contains("secret"));
    EXPECT_FALSE(json.contains("untagged"));

    // A class without a ToJSON list gives {}, while values that are no records are written by
    // their own type, a null pointer as null.
    EXPECT_EQ(JSONUtils::toJSON(testrecords::Untagged()), Json::object());
    EXPECT_EQ(JSONUtils::toJSON(0), Json(0));
    EXPECT_EQ(JSONUtils::toJSON(std::optional<std::string>("")), Json(""));
    EXPECT_EQ(JSONUtils::toJSON(Json(nullptr)), Json(nullptr));
    EXPECT_EQ(JSONUtils::toJSON(std::shared_ptr<Item>()), Json(nullptr));
    EXPECT_EQ(JSONUtils::toJSON(std::vector<bool>{true, false}), Json::parse("[true,false]"));
}

TEST(JSONUtils, RoundTripsThroughText) {
    Profile p;
    p.flag = true;
    p.count = -3;
    // Above the int32 maximum of 2147483647, so it survives only if it stays unsigned all the way.
    p.coins = 4000000000u;
    p.pseudo = "r\u00e9my";
    p.extra = Json{{"nested", Json{{"a", Json::array({1, 2})}}}};
    p.actions = Json::array({Json{{"type", "buy"}}});
    p.skins = {0, 3, 7};
    // Travels as `doubled` 42, which the setter halves to 21 again.
    p.half = 21;
    p.best = std::make_shared<Item>();
    p.best->level = 2;
    p.items = {p.best, nullptr};

    Profile q;
    JSONUtils::fromJSON(q, Json::parse(JSONUtils::toJSON(p).dump()));
    EXPECT_TRUE(q.actions.empty());  // an array without an element type is never read: its owner puts it back
    q.actions = p.actions;
    EXPECT_EQ(JSONUtils::toJSON(q).dump(), JSONUtils::toJSON(p).dump());
    EXPECT_TRUE(std::isnan(q.date));  // NaN is written as null and read back as NaN
    EXPECT_EQ(q.half, 21u);
    ASSERT_TRUE(q.best);
    EXPECT_NE(q.best, p.best);
}

TEST(JSONUtils, CoercesByDeclaredType) {
    const Json big = 1e10;
    // Of the boolean rows, only true and the text "true" give true. Integers drop the fraction
    // towards zero (-5.9 gives -5), take the leading digits of a text, stop at the largest value
    // of their type and are 0 without digits; 1e-7 must give 0, not the 1 it is spelled with. A
    // double without a leading number becomes NaN instead, and "Infinity" is understood where
    // "inf" is not. Text keeps null as null.
    const ReadBackCase cases[] = {
        {"bool true", "flag", true, true},
        {"bool text true", "flag", "true", true},
        {"bool text 1", "flag", "1", false},
        {"bool number 1", "flag", 1, false},
        {"bool null", "flag", nullptr, false},
        {"int fraction", "count", 12.7, 12},
        {"int negative fraction", "count", -5.9, -5},
        {"int text with letters", "count", "12abc", 12},
        {"int text with blanks", "count", "  42", 42},
        {"int no digits", "count", "abc", 0},
        {"int null", "count", nullptr, 0},
        {"int true", "count", true, 0},
        {"int too large", "count", big, 2147483647},
        {"int list", "count", Json::array({5, 6}), 5},
        {"uint text fraction", "coins", "12.9", 12},
        {"uint negative is 0", "coins", -1, 0},
        {"uint negative text is 0", "coins", "-3", 0},
        {"uint no digits is 0", "coins", "abc", 0},
        {"uint largest", "coins", 4294967295.0, 4294967295u},
        {"uint too large", "coins", 5e9, 4294967295u},
        {"uint tiny", "coins", 1e-7, 0},
        {"double leading number", "date", "12.5kg", 12.5},
        {"double exponent", "date", "1e3", 1000.0},
        {"double half", "date", " -.5", -0.5},
        {"double infinity", "date", "Infinity", INFINITY},
        {"double huge", "date", "1e999", INFINITY},
        {"double inf is no number", "date", "inf", kNaN},
        {"double no number", "date", "abc", kNaN},
        {"double null", "date", nullptr, kNaN},
        {"text", "pseudo", "abc", "abc"},
        {"text number", "pseudo", 12.5, "12.5"},
        {"text big number", "pseudo", 1e21, "1e+21"},
        {"text true", "pseudo", true, "true"},
        {"text null", "pseudo", nullptr, nullptr},
        {"object copied", "extra", Json{{"a", Json::array({1})}}, Json{{"a", Json::array({1})}}},
        {"object false-like kept", "extra", 0, 0},
        {"computed setter", "doubled", "10", 10},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Json got = readBack(c.property, c.input);
        EXPECT_TRUE(sameValue(got, c.expected)) << got.dump() << " vs " << c.expected.dump();
    }
}

TEST(JSONUtils, UnsignedValuesThatCannotBeReadAreLogged) {
    // Taken before the read, as `added` gives what is logged from here on. The value still becomes
    // 0, but the log names the property and the input.
    const testing_support::LogCapture before;
    EXPECT_EQ(readBack("coins", -1), Json(0));
    const std::string added = before.added();
    EXPECT_NE(added.find("[JSONUtils]"), std::string::npos) << added;
    EXPECT_NE(added.find("coins -1"), std::string::npos) << added;
}

TEST(JSONUtils, TypedArrays) {
    // A keyed record is read from "0" upwards to the first missing index, whatever the order of
    // its keys: {"0": 1, "2": 3} gives [1], while a stored 0 does not end it. Null empties the
    // array and a plain number leaves it alone. A null element becomes 0 for uint32 but stays null
    // for texts and records.
    const ReadBackCase cases[] = {
        {"coerced elements", "skins", Json::parse(R"([3, null, "7"])"), Json::parse("[3,0,7]")},
        {"keyed record read whole", "skins", Json::parse(R"({"0": 5, "1": 0, "2": 7})"), Json::parse("[5,0,7]")},
        {"keyed record up to a gap", "skins", Json::parse(R"({"0": 1, "2": 3})"), Json::parse("[1]")},
        {"keyed record coerced", "skins", Json::parse(R"({"1": 2, "0": "4"})"), Json::parse("[4,2]")},
        {"null empties", "skins", nullptr, Json::array()},
        {"a number leaves it", "skins", 5, Json::parse("[0]")},
        {"ints", "offsets", Json::parse(R"([-2, "3x", 1.5])"), Json::parse("[-2,3,1]")},
        {"doubles", "times", Json::parse(R"([1.5, "2", true])"), Json::parse("[1.5,2.0,null]")},
        {"bools", "flags", Json::parse(R"(["true", 1, true])"), Json::parse("[true,false,true]")},
        {"texts", "names", Json::parse(R"([null, "a", 3])"), Json::parse(R"([null,"a","3"])")},
        {"records", "items", Json::parse(R"([null, {"name": "x", "level": "2"}])"),
         Json::parse(R"([null,{"name":"x","level":2}])")},
        {"untagged vector never read", "untagged", Json::parse("[9]"), Json::parse("[4,5]")},
        {"untagged array never read", "actions", Json::parse(R"([{"a": 1}])"), Json::array()},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares text rather than values, so 2.0 differs from 2, and the NaN made from `true` in
        // `times` shows as null.
        EXPECT_EQ(readBack(c.property, c.input).dump(), c.expected.dump());
    }

    // A keyed record replaces what the array held.
    Profile p;
    p.skins = {1, 2, 3, 4};
    JSONUtils::fromJSON(p, Json::parse(R"({"skins": {"0": 9}})"));
    EXPECT_EQ(p.skins, (std::vector<std::uint32_t>{9}));
}

TEST(JSONUtils, FromJSONArray) {
    // Starts longer than the input, so leftovers of the earlier content would show.
    std::vector<std::uint32_t> numbers{8, 8, 8, 8};
    EXPECT_EQ(JSONUtils::fromJSONArray(numbers, "uint32", Json::parse(R"([3, null, "7"])")),
              (std::vector<std::uint32_t>{3, 0, 7}));
    EXPECT_TRUE(JSONUtils::fromJSONArray(numbers, "uint32", Json(nullptr)).empty());

    std::vector<std::shared_ptr<Item>> items;
    JSONUtils::fromJSONArray(items, "test.Item", Json::parse(R"([null, {"level": 4}])"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], nullptr);
    ASSERT_NE(items[1], nullptr);
    EXPECT_EQ(items[1]->level, 4u);
}

TEST(JSONUtils, NestedRecords) {
    // A record already held is filled in place; null keeps it.
    Profile p;
    // A second pointer to the record shows whether the same object is kept or a new one takes its
    // place.
    auto held = std::make_shared<Item>();
    held->name = "a";
    held->level = 3;
    p.best = held;
    JSONUtils::fromJSON(p, Json::parse(R"({"best": null})"));
    EXPECT_EQ(p.best, held);
    EXPECT_EQ(held->name, "a");
    EXPECT_EQ(held->level, 3u);
    // Only the keys present are written: `level` goes from 3 to 5 and `name` stays "a".
    JSONUtils::fromJSON(p, Json::parse(R"({"best": {"level": 5}})"));
    EXPECT_EQ(p.best, held);
    EXPECT_EQ(held->name, "a");
    EXPECT_EQ(held->level, 5u);

    // Without a record, a true-like value makes one and a false-like one does not.
    Profile q;
    JSONUtils::fromJSON(q, Json::parse(R"({"best": 0})"));
    EXPECT_EQ(q.best, nullptr);
    JSONUtils::fromJSON(q, Json::parse(R"({"best": {"name": "b"}})"));
    ASSERT_NE(q.best, nullptr);
    EXPECT_EQ(q.best->name, "b");

    // Not an object, unknown keys, a missing instance: nothing happens.
    Profile r;
    JSONUtils::fromJSON(r, Json::parse("[1, 2]"));
    // `secret` is not described, `total` has only a getter and `nothing` is unknown, so none of
    // them can be set.
    JSONUtils::fromJSON(r, Json::parse(R"({"secret": "x", "total": 5, "nothing": 1})"));
    EXPECT_EQ(r.secret, "kept");
    EXPECT_EQ(JSONUtils::fromJSON(std::shared_ptr<Profile>(), Json::object()), nullptr);
}

TEST(JSONUtils, ProviderMakesNestedRecords) {
    std::vector<std::string> asked;
    // Notes each request, then returns a `Node` for input with the key `wrong` and a ready `Item`
    // otherwise, so `asked` shows when the reader turns to the provider and in which order.
    lib::RecordProvider provider = [&](const std::string& type, const Json& tree) -> std::shared_ptr<lib::Record> {
        asked.push_back(type + " " + tree.dump());
        if (tree.is_object() && tree.contains("wrong")) return std::make_shared<Node>();
        auto item = std::make_shared<Item>();
        item->name = "provided";
        return item;
    };

    Profile p;
    // With a provider, null for the empty `best` still makes a record, whereas null inside `items`
    // stays null without asking.
    JSONUtils::fromJSON(p, Json::parse(R"({"best": null, "items": [{"level": 1}, null]})"), provider);
    ASSERT_NE(p.best, nullptr);
    EXPECT_EQ(p.best->name, "provided");
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0]->name, "provided");
    EXPECT_EQ(p.items[0]->level, 0u);  // what the provider made is taken as it is
    EXPECT_EQ(p.items[1], nullptr);
    // Properties are read in declaration order: the items before the best one.
    EXPECT_EQ(asked, (std::vector<std::string>{R"(test.Item {"level":1})", "test.Item null"}));

    // A record of another class is refused, with a logged error.
    Profile q;
    const testing_support::LogCapture before;
    JSONUtils::fromJSON(q, Json::parse(R"({"best": {"wrong": 1}})"), provider);
    EXPECT_EQ(q.best, nullptr);
    EXPECT_TRUE(before.has("the provider made a test.Node"));

    // A record filled in place is read without the provider.
    asked.clear();
    Node n;
    // This child exists already and is filled in place; the record missing below it is then made
    // without the provider, so `asked` stays empty.
    n.child = std::make_shared<Node>();
    JSONUtils::fromJSON(n, Json::parse(R"({"child": {"child": {"value": 3}}})"), provider);
    EXPECT_TRUE(asked.empty());
    ASSERT_NE(n.child->child, nullptr);
    EXPECT_EQ(n.child->child->value, 3);
}

TEST(JSONUtils, DeepNestingStopsWithAnError) {
    Json tree = Json{{"value", 100}};
    // Wraps from the inside out: values 0 to 100 give 101 nested records, far beyond the limit of
    // 32.
    for (int i = 99; i >= 0; --i) tree = Json{{"value", i}, {"child", tree}};

    const testing_support::LogCapture before;
    Node root;
    JSONUtils::fromJSON(root, tree);
    int levels = 0;
    // The root is counted too, so both 32 and 33 pass, whether or not the limit includes it.
    for (const Node* n = &root; n; n = n->child.get()) ++levels;
    EXPECT_LE(levels, 33);
    EXPECT_GE(levels, 32);
    EXPECT_TRUE(before.has("records nested deeper than 32"));

    // A record that holds itself is written down to the limit, not forever.
    auto loop = std::make_shared<Node>();
    loop->child = loop;
    const Json written = JSONUtils::toJSON(*loop);
    // Breaks the cycle once the JSON is made: a record that owns itself through a shared pointer
    // would never be freed.
    loop->child.reset();
    const Json* n = &written;
    int depth = 0;
    // Each object met is one written level, and the walk ends at the first `child` that is no
    // object.
    while (n->is_object()) {
        n = &(*n)["child"];
        ++depth;
    }
    EXPECT_EQ(depth, 32);
}

}
