#pragma once
// What every reader of outside JSON must hold to, whatever the bytes: the checking pass and
// the building pass agree; what is read is what Json::parse reads; and what is read can be
// written and read back the same under the same bounds (so a store never loads what it could
// not save).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/runtime/json_reader.hpp"

namespace fuzz {

inline platform::JsonRead readAndCheck(std::string_view text, const platform::JsonLimits& limits) {
    platform::JsonRead read = platform::JsonReader::read(text, limits);
    if (platform::JsonReader::check(text, limits) != read.error) __builtin_trap();
    if (!read.ok()) {
        if (!read.value.is_null()) __builtin_trap();
        return read;
    }
    // Json::parse is only linear for narrow objects: compared on small inputs.
    if (text.size() <= 8192) {
        platform::Json parsed = platform::Json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded() || parsed.dump() != read.value.dump()) __builtin_trap();
    }
    if (platform::JsonReader::depthOf(read.value, limits.maxDepth) > limits.maxDepth) __builtin_trap();
    const std::string written = read.value.dump();
    platform::JsonLimits again = limits;
    again.maxBytes = written.size();
    platform::JsonRead back = platform::JsonReader::read(written, again);
    if (!back.ok() || back.value.dump() != written) __builtin_trap();
    return read;
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}
