#include "platform/runtime/bitmap_codec.hpp"

#include <spng.h>
#include <stb_image_write.h>
#include <turbojpeg.h>

#include <cstring>
#include <fstream>
#include <memory>

// Decoding: the signature picks PNG or JPEG; the header gives the sides, checked against the
// budget; only then does the library allocate and decode. Both libraries stop at the first
// fault (a cut-short stream, a bad checksum, a corrupt scan) and the picture is refused.

namespace platform {

namespace {

// A file larger than this is not a picture the game reads, whatever its header says.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Memory libspng may keep for ancillary chunks (text, colour profiles) it decompresses.
constexpr std::size_t kPngChunkCacheBytes = 4u << 20;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}
bool isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// "" when a picture of w x h fits the budget.
std::string checkSize(std::int64_t w, std::int64_t h, PictureBudget budget) {
    if (w <= 0 || h <= 0) return "picture without a size";
    if (w > budget.maxSide || h > budget.maxSide || w * h > budget.maxPixels)
        return "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
    return {};
}

Bitmap sized(int w, int h) {
    Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
    return bitmap;
}

BitmapResult decodePng(std::span<const std::uint8_t> bytes, PictureBudget budget) {
    // The header chunk comes first, at a fixed place: its sides are read before libspng
    // allocates anything.
    if (bytes.size() < 33) return std::string("PNG picture cut short");
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::string("PNG picture without its header");
    auto be32 = [&](std::size_t at) {
        return std::int64_t(bytes[at]) << 24 | std::int64_t(bytes[at + 1]) << 16 | std::int64_t(bytes[at + 2]) << 8 |
               std::int64_t(bytes[at + 3]);
    };
    if (auto e = checkSize(be32(16), be32(20), budget); !e.empty()) return e;

    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) return std::string("cannot start the PNG decoder");
    auto failed = [](int code) { return std::string("cannot decode PNG picture: ") + spng_strerror(code); };
    int code = spng_set_image_limits(ctx.get(), std::uint32_t(budget.maxSide), std::uint32_t(budget.maxSide));
    if (!code) code = spng_set_chunk_limits(ctx.get(), bytes.size(), kPngChunkCacheBytes);
    if (!code) code = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (!code) code = spng_get_ihdr(ctx.get(), &ihdr);
    if (code) return failed(code);
    if (auto e = checkSize(ihdr.width, ihdr.height, budget); !e.empty()) return e;
    std::size_t size = 0;
    if ((code = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size))) return failed(code);
    Bitmap bitmap = sized(int(ihdr.width), int(ihdr.height));
    if (size != bitmap.pixels.size()) return std::string("cannot decode PNG picture: unexpected size");
    if ((code = spng_decode_image(ctx.get(), bitmap.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)))
        return failed(code);
    return bitmap;
}

// Every scan of a progressive JPEG is a pass over the whole picture: an encoder writes ten or
// so, and a small file of a hundred scans takes seconds to decode.
constexpr std::size_t kMaxJpegScans = 32;

// The scans (start-of-scan markers) in a JPEG, counted up to one past `limit`. Walks the
// marker segments by their lengths and skips each scan's coded data, in which a 0xFF byte is
// always followed by 0 or a restart marker, so markers inside other segments (a thumbnail in
// the metadata) are never counted.
std::size_t jpegScans(std::span<const std::uint8_t> bytes, std::size_t limit) {
    std::size_t at = 2, scans = 0;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF || bytes[at + 1] == 0xFF) {  // stray or fill bytes
            ++at;
            continue;
        }
        const std::uint8_t marker = bytes[at + 1];
        at += 2;
        if (marker == 0xD9) break;                                                             // end of picture
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (at + 2 > bytes.size()) break;
        const std::size_t length = std::size_t(bytes[at]) << 8 | bytes[at + 1];
        if (length < 2) break;
        at += length;
        if (marker != 0xDA) continue;
        if (++scans > limit) break;
        while (at + 1 < bytes.size() &&
               !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7))) {
            ++at;
        }
    }
    return scans;
}

BitmapResult decodeJpeg(std::span<const std::uint8_t> bytes, PictureBudget budget) {
    if (bytes.size() > 0xFFFFFFFFu) return std::string("JPEG picture too large");
    if (jpegScans(bytes, kMaxJpegScans) > kMaxJpegScans)
        return "JPEG picture of more than " + std::to_string(kMaxJpegScans) + " scans";
    std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitDecompress(), &tjDestroy);
    if (!handle) return std::string("cannot start the JPEG decoder");
    auto failed = [&] { return std::string("cannot decode JPEG picture: ") + tjGetErrorStr2(handle.get()); };
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &subsampling,
                            &colourspace) != 0)
        return failed();
    if (w <= 0 || h <= 0) return std::string("JPEG picture cut short before its frame header");
    if (auto e = checkSize(w, h, budget); !e.empty()) return e;
    Bitmap bitmap = sized(w, h);
    // A warning (data cut short, a corrupt scan) stops the decode instead of filling the
    // rest with grey; the library's own scan limit stands behind the count above.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), bitmap.pixels.data(), w,
                      w * 4, h, TJPF_RGBA, flags) != 0)
        return failed();
    return bitmap;
}

}

BitmapResult decodeBitmap(std::span<const std::uint8_t> bytes, PictureBudget budget) {
    if (bytes.empty()) return std::string("empty picture data");
    if (bytes.size() > kMaxFileBytes) return std::string("picture data too large");
    if (isPng(bytes)) return decodePng(bytes, budget);
    if (isJpeg(bytes)) return decodeJpeg(bytes, budget);
    return std::string("not a PNG or JPEG picture");
}

BitmapResult loadBitmapFile(const std::string& path, PictureBudget budget) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "cannot open " + path;
    auto size = std::size_t(in.tellg());
    if (size > kMaxFileBytes) return path + ": picture file too large";
    std::vector<std::uint8_t> bytes(size);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return "cannot read " + path;
    auto result = decodeBitmap(bytes, budget);
    if (auto* error = std::get_if<std::string>(&result)) *error = path + ": " + *error;
    return result;
}

bool saveBitmapPng(const Bitmap& bitmap, const std::string& path, std::string* error) {
    if (bitmap.isEmpty()) {
        if (error) *error = "empty bitmap";
        return false;
    }
    if (!stbi_write_png(path.c_str(), bitmap.width, bitmap.height, 4, bitmap.pixels.data(), bitmap.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}
