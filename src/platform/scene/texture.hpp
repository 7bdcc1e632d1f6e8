#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/bitmap_codec.hpp"
#include "platform/scene/load_result.hpp"

namespace platform::scene {

// A picture in CPU memory (RGBA, 8 bits a channel, first row at the top), shared by the
// materials that show it. The renderer uploads it on first use and keeps the GPU copy while
// someone still holds the texture.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    // PNG or JPEG bytes or file; bad or missing data, or a picture past `budget`, is an
    // error result.
    static LoadResult<std::shared_ptr<Texture>> fromEncoded(std::span<const std::uint8_t> bytes,
                                                            PictureBudget budget = kPackagedPicture);
    static LoadResult<std::shared_ptr<Texture>> fromFile(const std::string& path);
    static std::shared_ptr<Texture> solid(std::uint32_t rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_rgba; }
    std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA

    // The sky box turns this off so its cells do not bleed into each other at the edges.
    // Read when the renderer first uploads the texture.
    bool repeats() const { return m_repeat; }
    void setRepeats(bool repeat) { m_repeat = repeat; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
    bool m_repeat = true;
};

}
