#pragma once
// The bounds of the JSON reader, apart from the reader itself, so that code built beside
// another copy of nlohmann's JSON (the glTF loader, with tinygltf's) can check a text too.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bounds on one JSON text from outside (a download, a stored file, a model's JSON chunk).
// Each reader picks its own; the defaults suit a downloaded data file.
struct JsonLimits {
    std::size_t maxBytes = 4u << 20;
    // Nesting of arrays and objects; the writers recurse once per level, so a tree that is
    // read must stay within what they can write back.
    int maxDepth = 64;
    std::size_t maxObjectMembers = 10000;
    std::size_t maxArrayItems = 200000;
    std::size_t maxStringBytes = 1u << 20;
};

// JsonReader::check: empty when `text` is JSON within `limits`, else why not.
[[nodiscard]] std::string checkJsonText(std::string_view text, const JsonLimits& limits);

}
