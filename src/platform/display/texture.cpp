/*
 * Creates textures as light views onto shared pixels and converts their regions to texture
 * coordinates. A whole image gets a new root; a sub-texture shares its parent's root and stores
 * its region in root pixels, so nested regions need no link to their parent.
 */
#include "platform/display/texture.hpp"

namespace platform {

// Only a trailing, lower-case match is swapped: "a.atf" becomes "a.png", while "a.ATF" stays as it
// is.
std::string resolveTexturePath(std::string_view path) {
    std::string result(path);
    if (result.ends_with(kCompressedTextureExtension)) {
        result.replace(result.size() - kCompressedTextureExtension.size(), kCompressedTextureExtension.size(),
                       kCompressedTextureStandIn);
    }
    return result;
}

Texture::Texture(std::shared_ptr<TextureRoot> root, Rectangle region, std::optional<Rectangle> frame)
    : m_root(std::move(root)), m_region(region), m_frame(frame) {}

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap bitmap, bool mipmaps) {
    Rectangle region{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    return std::make_shared<Texture>(std::make_shared<TextureRoot>(std::move(bitmap), mipmaps), region, std::nullopt);
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, std::uint32_t argb) {
    // Sizes below 1 become 1, so there is at least one pixel.
    return fromBitmap(Bitmap(std::max(1, width), std::max(1, height), argb), false);
}

std::variant<std::shared_ptr<Texture>, std::string> Texture::fromFile(const std::string& path, bool mipmaps) {
    auto decoded = loadBitmapFile(resolveTexturePath(path));
    if (auto* error = std::get_if<std::string>(&decoded)) return *error;
    return fromBitmap(std::move(std::get<Bitmap>(decoded)), mipmaps);
}

std::shared_ptr<Texture> Texture::subTexture(const std::shared_ptr<const Texture>& parent, Rectangle region,
                                             std::optional<Rectangle> frame) {
    // A parent at (100, 50) and a region at (10, 5) give (110, 55) in the root.
    Rectangle inRoot{parent->m_region.x + region.x, parent->m_region.y + region.y, region.width, region.height};
    return std::make_shared<Texture>(parent->m_root, inRoot, frame);
}

Rectangle Texture::uv() const {
    // The minimum of 1 avoids dividing by zero for an empty root.
    float w = static_cast<float>(std::max(1, m_root->width()));
    float h = static_cast<float>(std::max(1, m_root->height()));
    return {m_region.x / w, m_region.y / h, m_region.width / w, m_region.height / h};
}

}
