// Feeds arbitrary bytes to the picture decoder, as a corrupt or hostile download, a replaced
// asset or a model's embedded texture would. Beyond "never crash": a decoded picture is
// within the budget and holds exactly its pixels; anything else is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include <zlib.h>

#include "platform/runtime/bitmap_codec.hpp"

namespace {

// Mutated PNGs nearly always fail a chunk checksum and stop at the first chunk; half of the
// runs get their checksums written back so the mutations reach the pixel data.
void fixPngChecksums(std::vector<std::uint8_t>& bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                               std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) return;
        uLong crc = crc32(0L, bytes.data() + at + 4, uInt(length + 4));
        for (int i = 0; i < 4; ++i) bytes[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The model budget keeps each run fast and small; the checks are those of every budget.
    const platform::PictureBudget budget = platform::kModelTexture;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size > 8 && std::memcmp(data, "\x89PNG", 4) == 0 && (data[size - 1] & 1)) fixPngChecksums(bytes);
    auto result = platform::decodeBitmap(bytes, budget);
    if (auto* error = std::get_if<std::string>(&result)) {
        if (error->empty()) __builtin_trap();
        return 0;
    }
    const auto& bitmap = std::get<platform::Bitmap>(result);
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > budget.maxSide || bitmap.height > budget.maxSide ||
        std::int64_t(bitmap.width) * bitmap.height > budget.maxPixels ||
        bitmap.pixels.size() != std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4)
        __builtin_trap();
    return 0;
}
