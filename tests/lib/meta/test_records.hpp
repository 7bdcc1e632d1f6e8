/*
 * Describes small record classes to the JSON reader and writer, so that tests have known types,
 * tags and defaults to work on. Each `metaDescriptor` builds its description once, in a local
 * static made on the first call, and returns the same object afterwards. The `field`, `array` and
 * `property` calls fix the order in which properties are read, while `toJSON` names what is
 * written and in which order. The defaults are part of what the tests expect.
 */
#pragma once
// Small record classes for the typed JSON tests: one of each declared type.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/meta/meta_builder.hpp"

namespace testrecords {

struct Item : lib::RecordOf<Item> {
    static const lib::MetaDescriptor& metaDescriptor();

    std::optional<std::string> name;
    std::uint32_t level = 0;
};

// No ToJSON tag: written as {}.
struct Untagged : lib::RecordOf<Untagged> {
    static const lib::MetaDescriptor& metaDescriptor();

    std::int32_t value = 1;
};

struct Profile : lib::RecordOf<Profile> {
    static const lib::MetaDescriptor& metaDescriptor();

    bool flag = false;
    std::int32_t count = 0;
    std::uint32_t coins = 0;
    double date = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> pseudo;
    lib::Json extra = lib::Json::object();
    lib::Json actions = lib::Json::array();
    // Not empty, so a test can tell an array left alone, [0], from one that was emptied, [].
    std::vector<std::uint32_t> skins{0};
    std::vector<std::int32_t> offsets;
    std::vector<double> times;
    std::vector<bool> flags;
    std::vector<std::optional<std::string>> names;
    std::vector<std::shared_ptr<Item>> items;
    std::vector<std::uint32_t> untagged{4, 5};
    std::shared_ptr<Item> best;
    std::string secret = "kept";  // not described: never read nor written

    // Stored halved, shown doubled: a computed property with a getter and a setter.
    std::uint32_t half = 0;
};

// Records holding records of their own class, for the nesting limit.
struct Node : lib::RecordOf<Node> {
    static const lib::MetaDescriptor& metaDescriptor();

    std::int32_t value = 0;
    // A shared pointer lets a node hold itself; such a cycle must be reset by hand or it is never
    // freed.
    std::shared_ptr<Node> child;
};

inline const lib::MetaDescriptor& Item::metaDescriptor() {
    static const lib::MetaDescriptor meta = lib::MetaDescriptor::make<Item>("test.Item", [](lib::MetaBuilder<Item>& m) {
        m.toJSON("name,level");
        m.field("name", &Item::name);
        m.field("level", &Item::level);
    });
    return meta;
}

inline const lib::MetaDescriptor& Untagged::metaDescriptor() {
    static const lib::MetaDescriptor meta = lib::MetaDescriptor::make<Untagged>(
        "test.Untagged", [](lib::MetaBuilder<Untagged>& m) { m.field("value", &Untagged::value); });
    return meta;
}

inline const lib::MetaDescriptor& Profile::metaDescriptor() {
    static const lib::MetaDescriptor meta =
        lib::MetaDescriptor::make<Profile>("test.Profile", [](lib::MetaBuilder<Profile>& m) {
            // `offsets`, `times`, `flags`, `names`, `untagged` and `total` are described but not
            // listed here, so `toJSON` leaves them out.
            m.toJSON("coins,flag,count,date,pseudo,extra,actions,skins,items,best,doubled");
            m.field("flag", &Profile::flag);
            m.field("count", &Profile::count);
            m.field("coins", &Profile::coins);
            m.field("date", &Profile::date);
            m.field("pseudo", &Profile::pseudo);
            m.field("extra", &Profile::extra);
            // `extra` and `actions` have the same C++ type, so it takes this call to mark
            // `actions` as an array.
            m.array("actions", &Profile::actions);
            m.field("skins", &Profile::skins).fromJSONArray("uint32");
            m.field("offsets", &Profile::offsets).fromJSONArray("int32");
            m.field("times", &Profile::times).fromJSONArray("double");
            m.field("flags", &Profile::flags).fromJSONArray("bool");
            m.field("names", &Profile::names).fromJSONArray("string");
            m.field("items", &Profile::items).fromJSONArray("test.Item");
            // Without an element type this vector is described but never read from JSON.
            m.field("untagged", &Profile::untagged);
            m.field("best", &Profile::best).tag("Inspectable", {{"label", "best item"}});
            // The setter halves with integer division: 10 is stored as 5 and read as 10, but 7 is
            // stored as 3 and read as 6.
            m.property<std::uint32_t>(
                "doubled", [](const Profile& p) { return p.half * 2; },
                [](Profile& p, std::uint32_t v) { p.half = v / 2; });
            // No setter is given, so it can be read, but a value for it in the JSON is ignored.
            m.property<std::uint32_t>("total", [](const Profile& p) { return p.coins + p.half; });
        });
    return meta;
}

inline const lib::MetaDescriptor& Node::metaDescriptor() {
    // The child has the class being described: asking for `Node::metaDescriptor()` while this
    // lambda runs would re-enter an unfinished static, which is undefined behaviour.
    static const lib::MetaDescriptor meta = lib::MetaDescriptor::make<Node>("test.Node", [](lib::MetaBuilder<Node>& m) {
        m.toJSON("value,child");
        m.field("value", &Node::value);
        m.field("child", &Node::child);
    });
    return meta;
}

}
