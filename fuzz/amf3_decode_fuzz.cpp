// Feeds arbitrary bytes to the AMF3 decoder, as a corrupt or hostile server reply would.
// Beyond "never crash": whatever decodes must print as JSON (valid UTF-8) and survive an
// encode/decode round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/runtime/amf3_decoder.hpp"
#include "platform/runtime/amf3_encoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A smaller output budget than the game's keeps each run fast; the checks are the same.
    platform::Amf3Limits limits;
    limits.maxOutputBytes = 8 * 1024 * 1024;
    auto decoded = platform::Amf3Decoder::decode(std::span(data, size), limits);
    if (!decoded.ok()) {
        if (!decoded.value.is_null() || decoded.error.empty()) __builtin_trap();
        return 0;
    }
    std::string text = decoded.value.dump();
    // Members named "" cannot be written back; everything else must come back the same.
    auto bytes = platform::Amf3Encoder::encode(decoded.value);
    if (!bytes) return 0;
    auto again = platform::Amf3Decoder::decode(*bytes);
    if (!again.ok() || again.value.dump() != text) __builtin_trap();
    return 0;
}
