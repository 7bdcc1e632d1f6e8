/*
 * Builds textures from encoded bytes, a file or one packed colour. A file is read whole, then
 * takes the same decoding path as bytes already in memory, so both report bad data as an error
 * result. Pixels lie row after row, four bytes each, and a packed colour has red in its highest
 * byte both going in and coming out.
 */
#include "platform/scene/texture.hpp"

#include "platform/runtime/bitmap_codec.hpp"

#include <cassert>
#include <fstream>
#include <limits>

namespace platform::scene {

namespace {
// Pictures larger than this are refused rather than decoded (a shirt is 512 x 512).
constexpr std::size_t kMaxFileBytes = 64u << 20;
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
    assert(width > 0 && height > 0 && "a texture needs a size");
    // Checks the member because the parameter has already been moved from; the product is taken in
    // size_t so it cannot overflow int.
    assert(m_rgba.size() == std::size_t(width) * std::size_t(height) * 4 && "RGBA bytes must match the size");
}

LoadResult<std::shared_ptr<Texture>> Texture::fromEncoded(std::span<const std::uint8_t> bytes, PictureBudget budget) {
    using Result = LoadResult<std::shared_ptr<Texture>>;
    auto decoded = decodeBitmap(bytes, budget);
    if (auto* error = std::get_if<std::string>(&decoded)) return Result::failure(*error);
    Bitmap& bitmap = std::get<Bitmap>(decoded);
    return Result::success(std::make_shared<Texture>(bitmap.width, bitmap.height, std::move(bitmap.pixels)));
}

LoadResult<std::shared_ptr<Texture>> Texture::fromFile(const std::string& path) {
    using Result = LoadResult<std::shared_ptr<Texture>>;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Result::failure("cannot open picture " + path);
    // The stream was opened at its end, so the position is the file's size. A failed tellg gives
    // -1, which converts to a huge value and is refused below.
    auto size = std::size_t(in.tellg());
    if (size > kMaxFileBytes) return Result::failure("picture file too large: " + path);
    std::vector<std::uint8_t> bytes(size);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Result::failure("cannot read picture " + path);
    auto result = fromEncoded(bytes);
    if (!result) result.error += " (" + path + ")";
    return result;
}

std::shared_ptr<Texture> Texture::solid(std::uint32_t rgba) {
    return std::make_shared<Texture>(1, 1,
                                     std::vector<std::uint8_t>{std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16),
                                                               std::uint8_t(rgba >> 8), std::uint8_t(rgba)});
}

std::uint32_t Texture::pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height && "pixel outside the texture");
    // In a texture 4 wide, pixel (1, 2) is number 2 * 4 + 1 = 9, so its bytes start at 36.
    const auto* p = &m_rgba[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4];
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}
