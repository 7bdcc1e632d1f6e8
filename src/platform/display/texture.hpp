#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/display/geometry.hpp"
#include "platform/display/texture_root.hpp"

namespace platform {

// The packaged game names its GPU textures ".atf"; this build stores them as PNG files of
// the same name, and this is the one place that says so.
inline constexpr std::string_view kCompressedTextureExtension = ".atf";
inline constexpr std::string_view kCompressedTextureStandIn = ".png";
std::string resolveTexturePath(std::string_view path);

// A region of a TextureRoot, optionally with a trim frame. A trimmed texture's width and
// height are those of the untrimmed picture; the frame's x and y (zero or below) place the
// untrimmed origin relative to the stored pixels. Shared (std::shared_ptr): caches, atlases
// and images all hold the same texture.
class Texture {
public:
    static std::shared_ptr<Texture> fromBitmap(Bitmap bitmap, bool mipmaps = true);
    // A texture of one colour (0xAARRGGBB), for plain backgrounds.
    static std::shared_ptr<Texture> fromColor(int width, int height, std::uint32_t argb);
    // PNG or JPEG file; a ".atf" name is read through resolveTexturePath.
    static std::variant<std::shared_ptr<Texture>, std::string> fromFile(const std::string& path, bool mipmaps = true);
    // `region` is in `parent`'s stored pixels; the result shares the parent's GPU memory.
    static std::shared_ptr<Texture> subTexture(const std::shared_ptr<const Texture>& parent, Rectangle region,
                                               std::optional<Rectangle> frame = std::nullopt);

    float width() const { return m_frame ? m_frame->width : m_region.width; }
    float height() const { return m_frame ? m_frame->height : m_region.height; }
    // The stored (trimmed) pixels' size.
    float nativeWidth() const { return m_region.width; }
    float nativeHeight() const { return m_region.height; }
    const Rectangle& region() const { return m_region; }
    const std::optional<Rectangle>& frame() const { return m_frame; }
    const TextureRoot& root() const { return *m_root; }
    const std::shared_ptr<TextureRoot>& sharedRoot() const { return m_root; }
    // The region in texture coordinates (0..1).
    Rectangle uv() const;

    Texture(std::shared_ptr<TextureRoot> root, Rectangle region, std::optional<Rectangle> frame);

private:
    std::shared_ptr<TextureRoot> m_root;
    Rectangle m_region;
    std::optional<Rectangle> m_frame;
};

}
