/*
 * Checks what a class descriptor reports about `Profile` and `Untagged`: the properties with their
 * kinds, the tags and the stored attribute list. The expected values mirror the descriptors in
 * test_records.hpp, so a field moved, renamed or retagged there can change the results here.
 * Lookups go by name, and unknown names are checked beside the known ones: they give null, false
 * or an empty list.
 */
#include "lib/meta/meta_descriptor.hpp"

#include <gtest/gtest.h>

#include "lib/meta/test_records.hpp"

namespace {

using lib::Kind;
using lib::MetaDescriptor;
using testrecords::Profile;

TEST(MetaDescriptor, DescribesPropertiesInOrderWithTheirKinds) {
    const MetaDescriptor& meta = MetaDescriptor::of<Profile>();
    EXPECT_EQ(&meta, &MetaDescriptor::of<Profile>());  // made once
    EXPECT_EQ(meta.className(), "test.Profile");

    // For a vector, `typeName` is that of its elements, so `skins` has the kind TypedVector and
    // the type uint32. The two plain JSON members are told apart as Object and Array.
    struct Case {
        const char* name;
        Kind kind;
        std::string typeName;
        bool settable;
        bool gettable;
    } cases[] = {
        {"flag", Kind::Boolean, "bool", true, true},           {"count", Kind::Int32, "int32", true, true},
        {"coins", Kind::UInt32, "uint32", true, true},         {"date", Kind::Double, "double", true, true},
        {"pseudo", Kind::Text, "string", true, true},          {"extra", Kind::PlainObject, "Object", true, true},
        {"actions", Kind::Array, "Array", true, true},         {"skins", Kind::TypedVector, "uint32", true, true},
        {"items", Kind::TypedVector, "test.Item", true, true}, {"best", Kind::Record, "test.Item", true, true},
        {"doubled", Kind::UInt32, "uint32", true, true},       {"total", Kind::UInt32, "uint32", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up among the readable properties because `total` has no setter and is missing
        // from the settable ones.
        const lib::MetaProperty* p = meta.gettable(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind(), c.kind);
        EXPECT_EQ(p->typeName(), c.typeName);
        EXPECT_EQ(meta.settable(c.name) != nullptr, c.settable);
    }
    EXPECT_EQ(meta.gettable("items")->elementKind(), Kind::Record);
    EXPECT_EQ(meta.settable("secret"), nullptr);
    // Properties keep the order of the descriptor calls, which begin with `flag`; the ToJSON list
    // begins with `coins`.
    EXPECT_EQ(meta.properties().front().name(), "flag");
    EXPECT_EQ(meta.properties().back().name(), "total");
}

TEST(MetaDescriptor, ClassAndPropertyTags) {
    const MetaDescriptor& meta = MetaDescriptor::of<Profile>();
    ASSERT_TRUE(meta.hasClassAnnotation("ToJSON"));
    EXPECT_EQ(*meta.getClassAnnotation("ToJSON").front()->argument("attributes"),
              "coins,flag,count,date,pseudo,extra,actions,skins,items,best,doubled");
    EXPECT_FALSE(meta.hasClassAnnotation("FromJSONArray"));
    EXPECT_TRUE(meta.getClassAnnotation("Other").empty());

    ASSERT_TRUE(meta.hasAnnotation("skins", "FromJSONArray"));
    EXPECT_EQ(*meta.getAnnotation("skins", "FromJSONArray").front()->argument("type"), "uint32");
    EXPECT_EQ(*meta.getAnnotation("items", "FromJSONArray").front()->argument("type"), "test.Item");
    EXPECT_EQ(meta.getAnnotation("skins", "FromJSONArray").front()->argument("other"), nullptr);
    EXPECT_FALSE(meta.hasAnnotation("untagged", "FromJSONArray"));
    EXPECT_FALSE(meta.hasAnnotation("nothing", "FromJSONArray"));
    EXPECT_EQ(*meta.getAnnotation("best", "Inspectable").front()->argument("label"), "best item");

    // The ToJSON list resolved to properties, in its order.
    ASSERT_EQ(meta.storedAttributes().size(), 11u);
    // Each entry is an index into `properties()`: position 0 of the list leads to `coins`, the
    // third property declared.
    EXPECT_EQ(meta.properties()[meta.storedAttributes()[0]].name(), "coins");
    EXPECT_EQ(meta.properties()[meta.storedAttributes()[10]].name(), "doubled");

    EXPECT_FALSE(MetaDescriptor::of<testrecords::Untagged>().hasClassAnnotation("ToJSON"));
    EXPECT_TRUE(MetaDescriptor::of<testrecords::Untagged>().storedAttributes().empty());
}

}
