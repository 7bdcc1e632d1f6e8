#include "platform/runtime/amf3_decoder.hpp"
#include "platform/runtime/amf3_encoder.hpp"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::Amf3Decoder;
using platform::Amf3Limits;
using platform::Json;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// U29 of a value below 2^14.
Bytes u29(int value) {
    if (value < 0x80) return {static_cast<std::uint8_t>(value)};
    return {static_cast<std::uint8_t>(value >> 7 | 0x80), static_cast<std::uint8_t>(value & 0x7F)};
}

// 1400000000000.0 as an IEEE 754 double, big-endian.
const Bytes kDate2014 = {0x42, 0x74, 0x5f, 0x68, 0x0b, 0x00, 0x00, 0x00};

struct Case {
    const char* name;
    Bytes bytes;
    Json expected;
};

// Appends `count` members "k0", "k1", … holding 0, 1, … to the dynamic object being written,
// and to the object it should decode to: a large object with no nesting.
void addIntegerMembers(Bytes& bytes, Json& expected, int count) {
    for (int i = 0; i < count; ++i) {
        std::string key = "k";
        key += std::to_string(i);
        bytes.push_back(static_cast<std::uint8_t>(key.size() << 1 | 1));
        bytes.insert(bytes.end(), key.begin(), key.end());
        bytes.insert(bytes.end(), {0x04, static_cast<std::uint8_t>(i)});
        expected[key] = i;
    }
}

void expectDecodes(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Amf3Decoder::decode(c.bytes);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.value, c.expected) << result.value.dump();
    }
}

}

TEST(Amf3Decoder, ScalarsAndIntegersAtTheU29Edges) {
    expectDecodes({
        {"undefined", {0x00}, nullptr},
        {"null", {0x01}, nullptr},
        {"false", {0x02}, false},
        {"true", {0x03}, true},
        {"0", {0x04, 0x00}, 0},
        {"127", {0x04, 0x7F}, 127},
        {"128", {0x04, 0x81, 0x00}, 128},
        {"16383", {0x04, 0xFF, 0x7F}, 16383},
        {"16384", {0x04, 0x81, 0x80, 0x00}, 16384},
        {"2^21-1", {0x04, 0xFF, 0xFF, 0x7F}, 2097151},
        {"2^21", {0x04, 0x80, 0xC0, 0x80, 0x00}, 2097152},
        {"2^28-1", {0x04, 0xBF, 0xFF, 0xFF, 0xFF}, 268435455},
        {"-1", {0x04, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"-2^28", {0x04, 0xC0, 0x80, 0x80, 0x00}, -268435456},
        {"double 1.5", {0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, 1.5},
        {"string", {0x06, 0x07, 'a', 'b', 'c'}, "abc"},
        {"empty string", {0x06, 0x01}, ""},
        {"two-byte UTF-8", {0x06, 0x05, 0xC3, 0xA9}, "\xC3\xA9"},
        {"date as ms since 1970", cat({{0x08, 0x01}, kDate2014}), 1400000000000.0},
        {"byte array", {0x0C, 0x07, 1, 2, 3}, Json::binary({1, 2, 3})},
    });
}

TEST(Amf3Decoder, IntegersAndDoublesKeepTheirKinds) {
    EXPECT_TRUE(Amf3Decoder::decode(Bytes{0x04, 0x7F}).value.is_number_integer());
    EXPECT_TRUE(Amf3Decoder::decode(cat({{0x08, 0x01}, kDate2014})).value.is_number_float());
}

TEST(Amf3Decoder, ArraysAndObjects) {
    expectDecodes({
        {"dense array", {0x09, 0x07, 0x01, 0x04, 0x01, 0x06, 0x03, 'a', 0x01}, Json::array({1, "a", nullptr})},
        {"empty array", {0x09, 0x01, 0x01}, Json::array()},
        {"undefined in a dense array is null", {0x09, 0x03, 0x01, 0x00}, Json::array({nullptr})},
        {"named keys first, then the dense entries",
         {0x09, 0x03, 0x03, 'a', 0x04, 0x01, 0x01, 0x04, 0x02},
         Json::parse(R"({"a":1,"0":2})")},
        {"dense entry replaces a named key of the same index",
         {0x09, 0x03, 0x03, '0', 0x04, 0x01, 0x01, 0x04, 0x02},
         Json::parse(R"({"0":2})")},
        {"anonymous dynamic object",
         {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x03, 'b', 0x06, 0x03, 'x', 0x01},
         Json::parse(R"({"a":1,"b":"x"})")},
        {"undefined member is absent", {0x0A, 0x0B, 0x01, 0x03, 'a', 0x00, 0x01}, Json::object()},
        {"sealed and dynamic members",
         {0x0A, 0x1B, 0x01, 0x03, 'x', 0x04, 0x01, 0x03, 'z', 0x04, 0x05, 0x01},
         Json::parse(R"({"x":1,"z":5})")},
        {"later member of the same name wins",
         {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x00, 0x04, 0x02, 0x01},
         Json::parse(R"({"a":2})")},
    });
}

TEST(Amf3Decoder, References) {
    expectDecodes({
        {"string by reference", {0x09, 0x05, 0x01, 0x06, 0x05, 'a', 'b', 0x06, 0x00}, Json::array({"ab", "ab"})},
        {"key and value share the string table",
         {0x0A, 0x0B, 0x01, 0x05, 'a', 'b', 0x06, 0x00, 0x01},
         Json::parse(R"({"ab":"ab"})")},
        {"empty string never enters the table",
         {0x09, 0x07, 0x01, 0x06, 0x01, 0x06, 0x03, 'x', 0x06, 0x00},
         Json::array({"", "x", "x"})},
        {"sealed class traits by reference, class name dropped",
         {0x09, 0x05, 0x01, 0x0A, 0x23, 0x03, 'P',  0x03, 'x',  0x03, 'y',
          0x04, 0x01, 0x04, 0x02, 0x0A, 0x01, 0x04, 0x03, 0x04, 0x04},
         Json::parse(R"([{"x":1,"y":2},{"x":3,"y":4}])")},
        {"object by reference",
         {0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01, 0x0A, 0x02},
         Json::parse(R"([{"a":1},{"a":1}])")},
        {"array by reference", {0x09, 0x05, 0x01, 0x09, 0x03, 0x01, 0x04, 0x07, 0x09, 0x02}, Json::parse("[[7],[7]]")},
        {"date by reference", cat({{0x09, 0x05, 0x01, 0x08, 0x01}, kDate2014, {0x08, 0x02}}),
         Json::array({1400000000000.0, 1400000000000.0})},
        {"byte array by reference",
         {0x09, 0x05, 0x01, 0x0C, 0x03, 9, 0x0C, 0x02},
         Json::array({Json::binary({9}), Json::binary({9})})},
        // The replaced array stays valid for the later reference.
        {"reference to a value whose member was replaced",
         {0x0A, 0x0B, 0x01, 0x03, 'a', 0x09, 0x03, 0x01, 0x04, 0x05, 0x00, 0x04, 0x01, 0x03, 'b', 0x09, 0x02, 0x01},
         Json::parse(R"({"a":1,"b":[5]})")},
    });
}

TEST(Amf3Decoder, ManyMembersAndDuplicatesPastTheLinearScan) {
    Bytes bytes = {0x0A, 0x0B, 0x01};
    Json expected = Json::object();
    addIntegerMembers(bytes, expected, 40);
    // "k3" again, by reference to its string (index 3): replaces the first value.
    bytes.insert(bytes.end(), {0x06, 0x04, 0x7F, 0x01});
    expected["k3"] = 127;
    auto result = Amf3Decoder::decode(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value, expected);
}

// A member object referenced after its parent gained many more members (and so had to
// grow its storage) is still the same value; the sanitizer build checks nothing was freed.
TEST(Amf3Decoder, ReferenceToAMemberAfterTheParentGrew) {
    Bytes bytes = {0x0A, 0x0B, 0x01, 0x03, 'o', 0x0A, 0x01, 0x03, 'a', 0x04, 0x01, 0x01};
    Json expected = Json::parse(R"({"o":{"a":1}})");
    addIntegerMembers(bytes, expected, 40);
    // "z": a reference to object 1 (the member "o").
    bytes.insert(bytes.end(), {0x03, 'z', 0x0A, 0x02, 0x01});
    expected["z"] = expected["o"];
    auto result = Amf3Decoder::decode(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value, expected);
}

TEST(Amf3Decoder, NestingUpToTheDepthLimitDecodes) {
    Bytes bytes;
    for (int i = 0; i < 64; ++i) bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
    bytes.push_back(0x01);
    auto result = Amf3Decoder::decode(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
}

namespace {

// Outer array of `count` arrays; the first holds two integers and each later one two
// references to the one before, so every step doubles the decoded size.
Bytes doublingReferences(int count) {
    Bytes bytes = cat({{0x09}, u29(count << 1 | 1), {0x01, 0x09, 0x05, 0x01, 0x04, 0x01, 0x04, 0x01}});
    for (int k = 1; k < count; ++k) {
        bytes = cat({bytes, {0x09, 0x05, 0x01, 0x09}, u29(k << 1), {0x09}, u29(k << 1)});
    }
    return bytes;
}

// Each array holds a reference to the one before: nesting grows by one per step.
Bytes chainedReferences(int count) {
    Bytes bytes = cat({{0x09}, u29(count << 1 | 1), {0x01, 0x09, 0x01, 0x01}});
    for (int k = 1; k < count; ++k) {
        bytes = cat({bytes, {0x09, 0x03, 0x01, 0x09}, u29(k << 1)});
    }
    return bytes;
}

}

TEST(Amf3Decoder, MalformedInputFailsCleanly) {
    Bytes deep;
    for (int i = 0; i < 65; ++i) deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    Amf3Limits smallOutput;
    smallOutput.maxOutputBytes = 1 << 20;
    Amf3Limits smallInput;
    smallInput.maxInputBytes = 64;

    struct Bad {
        const char* name;
        Bytes bytes;
        const char* error;
        Amf3Limits limits = {};
    };
    const std::vector<Bad> cases = {
        {"empty", {}, "empty reply"},
        {"truncated integer", {0x04, 0x81}, "truncated"},
        {"truncated double", {0x05, 0x3F, 0xF8}, "truncated"},
        {"truncated string", {0x06, 0x07, 'a'}, "longer than the reply"},
        {"missing value of a member", {0x0A, 0x0B, 0x01, 0x03, 'a'}, "truncated"},
        {"missing end of the members", {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01}, "truncated"},
        {"missing dense entries", {0x09, 0x05, 0x01, 0x04, 0x01}, "truncated"},
        {"unknown marker", {0x12}, "unknown type marker"},
        {"marker 0xFF", {0xFF}, "unknown type marker"},
        {"XML document", {0x07, 0x03, 'x'}, "XML"},
        {"XML", {0x0B, 0x01}, "XML"},
        {"vector", {0x0D, 0x01, 0x00}, "vector"},
        {"dictionary", {0x11, 0x01, 0x00}, "dictionary"},
        {"externalizable object", {0x0A, 0x07, 0x03, 'A'}, "externalizable"},
        {"string reference out of range", {0x06, 0x00}, "string reference out of range"},
        {"object reference out of range", {0x0A, 0x00}, "object reference out of range"},
        {"traits reference out of range", {0x0A, 0x01}, "traits reference out of range"},
        {"array containing itself", {0x09, 0x03, 0x01, 0x09, 0x00}, "refers to itself"},
        {"huge string length", {0x06, 0xFF, 0xFF, 0xFF, 0xFF}, "longer than the reply"},
        {"huge array length", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, "longer than the reply"},
        {"huge sealed member count", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}, "longer than the reply"},
        {"huge byte array", {0x0C, 0xBF, 0xFF, 0xFF, 0xFF}, "longer than the reply"},
        {"nesting past the limit", deep, "nested too deeply"},
        {"nesting past the limit through references", chainedReferences(64), "nested too deeply"},
        {"references doubling the size", doublingReferences(60), "beyond the size limit", smallOutput},
        {"input past the size limit", Bytes(65, 0x01), "larger than 64 bytes", smallInput},
        {"bytes after the value", {0x01, 0x01}, "left over"},
        {"invalid UTF-8", {0x06, 0x03, 0xFF}, "UTF-8"},
        {"overlong UTF-8", {0x06, 0x05, 0xC0, 0x80}, "UTF-8"},
        {"UTF-16 surrogate in UTF-8", {0x06, 0x07, 0xED, 0xA0, 0x80}, "UTF-8"},
        {"cut UTF-8 sequence", {0x06, 0x03, 0xC3}, "UTF-8"},
        {"invalid UTF-8 in a key", {0x0A, 0x0B, 0x01, 0x03, 0x80, 0x01, 0x01}, "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Amf3Decoder::decode(c.bytes, c.limits);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_TRUE(result.value.is_null());
    }
}

TEST(Amf3Decoder, ChainedReferencesWithinTheDepthLimitDecode) {
    auto result = Amf3Decoder::decode(chainedReferences(63));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value.size(), 63u);
}

namespace {

// An array of `strings` empty texts, then `copies - 1` references to it, inside one array:
// a few bytes per reference, each standing for the whole inner array.
Bytes emptyStringBomb(int strings, int copies) {
    Bytes bytes = cat({{0x09}, u29(copies << 1 | 1), {0x01, 0x09}, u29(strings << 1 | 1), {0x01}});
    for (int i = 0; i < strings; ++i) bytes.insert(bytes.end(), {0x06, 0x01});
    for (int i = 1; i < copies; ++i) bytes.insert(bytes.end(), {0x09, 0x02});
    return bytes;
}

}

// 18.6 KB that would decode to over a gigabyte: refused once the real cost passes the cap.
TEST(Amf3Decoder, ReferenceBombIsRefusedAtTheCap) {
    const Bytes bomb = emptyStringBomb(4000, 5300);
    EXPECT_LT(bomb.size(), 19000u);
    auto result = Amf3Decoder::decode(bomb);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("beyond the size limit"), std::string::npos) << result.error;
    EXPECT_TRUE(result.value.is_null());
    // A few copies are an ordinary reply, charged at what they take.
    auto small = Amf3Decoder::decode(emptyStringBomb(100, 3));
    ASSERT_TRUE(small.ok()) << small.error;
    EXPECT_EQ(small.value.size(), 3u);
    EXPECT_EQ(small.value[2].size(), 100u);
    EXPECT_GE(small.costBytes, 3u * 100u * (sizeof(Json) + sizeof(std::string)));
}

// What a decode is charged covers the heap its result really holds (glibc's count; tools
// that replace the allocator report nothing, and the check then passes trivially).
TEST(Amf3Decoder, ChargedCostCoversTheRealHeap) {
    auto heapInUse = [] { return mallinfo2().uordblks; };
    Json wide = Json::object();
    for (int i = 0; i < 2000; ++i) wide["member number " + std::to_string(i)] = i;
    Json texts = Json::array();
    for (int i = 0; i < 2000; ++i) texts.push_back(i % 2 ? std::string() : std::string(40, 'x'));
    Json mixed = {{"a", {1, 2, {{"b", "c"}}}}, {"bytes", Json::binary({1, 2, 3, 4, 5})}, {"d", texts}};
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"wide object", *platform::Amf3Encoder::encode(wide)},
        {"texts", *platform::Amf3Encoder::encode(texts)},
        {"mixed", *platform::Amf3Encoder::encode(mixed)},
        {"references", emptyStringBomb(500, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = heapInUse();
        auto result = Amf3Decoder::decode(c.bytes);
        const std::size_t after = heapInUse();
        ASSERT_TRUE(result.ok()) << result.error;
        const std::size_t held = after > before ? after - before : 0;
        EXPECT_GE(result.costBytes, held);
        // And not wildly more: the cap is meant in real bytes.
        if (held > 0) {
            EXPECT_LE(result.costBytes, 6 * held);
        }
    }
}
