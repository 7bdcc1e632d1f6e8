#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/runtime/json_limits.hpp"

namespace platform {

using Json = nlohmann::ordered_json;

struct JsonRead {
    Json value;         // null when the text was refused
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// The one reader of outside JSON. A single streaming pass checks the limits as it goes, so a
// hostile text is refused at the first value past a bound, before anything big is built, and
// builds the tree in the same pass in time linear in the text: objects are filled in place
// with a hash index for wide ones, where nlohmann's insertion-ordered object would search its
// keys linearly for every member. The tree is what Json::parse gives for the same text (a
// repeated key keeps its first place and its last value; a leading byte-order mark is
// skipped). Errors name the byte where reading stopped and never quote the text.
class JsonReader {
public:
    [[nodiscard]] static JsonRead read(std::string_view text, const JsonLimits& limits = {});
    // The same checks without building the tree: empty when the text is acceptable.
    [[nodiscard]] static std::string check(std::string_view text, const JsonLimits& limits = {});
    // The deepest nesting of arrays and objects in `value` (0 for a scalar), counted without
    // recursion and stopping once past `stopAt`.
    [[nodiscard]] static int depthOf(const Json& value, int stopAt);
    // Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
    [[nodiscard]] static bool isUtf8(std::string_view text);
};

}
