#include "platform/runtime/bitmap.hpp"

namespace platform {

Bitmap::Bitmap(int width, int height, bool transparent, std::uint32_t fill) : m_transparent(transparent) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    m_width = width;
    m_height = height;
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!transparent) fill |= 0xFFu;
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = static_cast<std::uint8_t>(fill >> 24);
        m_pixels[i + 1] = static_cast<std::uint8_t>(fill >> 16);
        m_pixels[i + 2] = static_cast<std::uint8_t>(fill >> 8);
        m_pixels[i + 3] = static_cast<std::uint8_t>(fill);
    }
}

}  // namespace platform
