#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

// Bounds on what one reply may cost. Every check is made before anything is allocated, so
// a hostile or corrupt reply fails with an error instead of exhausting memory or stack.
struct Amf3Limits {
    std::size_t maxInputBytes = 4 * 1024 * 1024;
    // Nesting of arrays and objects in the result, references included. The decoder
    // recurses once per level, so this also bounds its stack.
    int maxDepth = 64;
    // The heap the decode may take, counted as the allocator hands it out: the tree, its
    // strings and containers, and the decoder's own tables. References copy what they point
    // at, so a few bytes of input could otherwise stand for an exponentially large tree. A
    // save game's reply is well under 1 MB and takes some 16 times that decoded (bench_amf3:
    // 97 KB take 1.6 MB); this leaves room and still fits a phone.
    std::size_t maxOutputBytes = 32 * 1024 * 1024;
};

struct Amf3Decoded {
    Json value;                 // null when decoding failed
    std::string error;          // empty on success
    std::size_t costBytes = 0;  // the heap the decode was charged for
    bool ok() const { return error.empty(); }
};

// Reads one AMF3 value (the REST server's reply format) into a dynamic value:
//   undefined   null at the top and in dense arrays, absent as a member of an object
//   null, false, true, integer (29-bit, sign-extended), double
//   string      UTF-8 checked; the string reference table is kept
//   date        the number of milliseconds since 1970 (a double)
//   array       only a dense part: a JSON array; with named keys: a JSON object with the
//               keys in the order sent, then the dense entries under "0", "1", ...
//   object      a plain JSON object of its sealed then dynamic members; the class name
//               is dropped, since the game reads replies as plain records
//   ByteArray   a JSON binary value
// XML, vectors, dictionaries and externalizable objects are refused, as are cyclic
// references (a JSON tree cannot hold a cycle) and bytes left over after the value.
class Amf3Decoder {
public:
    [[nodiscard]] static Amf3Decoded decode(std::span<const std::uint8_t> bytes, const Amf3Limits& limits = {});
    [[nodiscard]] static Amf3Decoded decode(std::string_view bytes, const Amf3Limits& limits = {});
};

}
