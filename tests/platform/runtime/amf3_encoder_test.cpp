#include "platform/runtime/amf3_encoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/runtime/amf3_decoder.hpp"

using platform::Amf3Decoder;
using platform::Amf3Encoder;
using platform::Json;

namespace {
using Bytes = std::vector<std::uint8_t>;
}

TEST(Amf3Encoder, WritesTheFormatByHand) {
    struct Case {
        const char* name;
        Json value;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"null", nullptr, {0x01}},
        {"true", true, {0x03}},
        {"128", 128, {0x04, 0x81, 0x00}},
        {"2^21", 2097152, {0x04, 0x80, 0xC0, 0x80, 0x00}},
        {"-1", -1, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"-2^28", -268435456, {0x04, 0xC0, 0x80, 0x80, 0x00}},
        {"2^28 goes as a double", 268435456, {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}},
        {"1.5", 1.5, {0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"repeated text by reference",
         Json::array({"ab", "ab", ""}),
         {0x09, 0x07, 0x01, 0x06, 0x05, 'a', 'b', 0x06, 0x00, 0x06, 0x01}},
        {"second object references the traits and the key",
         Json::parse(R"([{"a":1},{"a":2}])"),
         {0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01, 0x0A, 0x01, 0x00, 0x04, 0x02, 0x01}},
        {"binary as a byte array", Json::binary({7, 8}), {0x0C, 0x05, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = Amf3Encoder::encode(c.value);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.expected);
    }
}

TEST(Amf3Encoder, RoundTripsThroughTheDecoder) {
    const std::vector<Json> values = {
        nullptr,
        false,
        0,
        268435455,
        -268435456,
        -268435457,
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(),
        0.1,
        -0.0,
        std::numeric_limits<double>::infinity(),
        "",
        "Zelmo \xE2\x9A\xBD",
        Json::array(),
        Json::object(),
        Json::binary({}),
        Json::parse(R"({"data":{"unlockedLevel":12,"coins":4500,"shirts":[1000,1001],
                       "levels":[{"score":1,"stars":3},{"score":2,"stars":3}],
                       "name":"coins","settings":{"sound":true,"music":false}}})"),
        Json::parse("[1,[2,[3,[4]]]]"),
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.dump());
        auto bytes = Amf3Encoder::encode(value);
        ASSERT_TRUE(bytes.has_value());
        auto decoded = Amf3Decoder::decode(*bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(decoded.value, value);
    }
}

TEST(Amf3Encoder, DatesAreWrittenOnlyWhenAsked) {
    Amf3Encoder encoder;
    encoder.writeDate(1400000000000.0);
    auto decoded = Amf3Decoder::decode(encoder.bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.value, Json(1400000000000.0));
}

TEST(Amf3Encoder, RefusesWhatAmf3CannotCarry) {
    Json deep = Json::array();
    for (int i = 0; i < Amf3Encoder::kMaxDepth; ++i) deep = Json::array({deep});
    EXPECT_FALSE(Amf3Encoder::encode(deep).has_value());
    EXPECT_TRUE(Amf3Encoder::encode(deep.at(0)).has_value());
    EXPECT_FALSE(Amf3Encoder::encode(Json::parse(R"({"":1})")).has_value());
}
