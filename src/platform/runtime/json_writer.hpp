#pragma once
#include <string>

#include "platform/runtime/json_limits.hpp"
#include "platform/runtime/json_reader.hpp"

namespace platform {

struct JsonWrite {
    std::string text;   // empty when the value was refused
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// The compact JSON text of a stored value, in one pass that also keeps it within `limits`, so
// that what is written is what JsonReader reads back under the same limits: the text is
// refused at the first value past a bound (nesting, members, items, text length, total size).
// The text is nlohmann's compact dump of the same value: bad UTF-8 sequences become U+FFFD as
// its replacing dump writes them, NaN and the infinities null, a whole-valued real keeps its
// ".0". Runs of plain characters are copied at once, which makes it several times faster
// than that dump on saved data; the loop thread writes every local save with it.
class JsonWriter {
public:
    // `sizeHint`: the room to make at once, such as the size of the last text of the same store.
    [[nodiscard]] static JsonWrite write(const Json& value, const JsonLimits& limits, std::size_t sizeHint = 0);
};

}
