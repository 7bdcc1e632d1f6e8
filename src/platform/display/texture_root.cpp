#include "platform/display/texture_root.hpp"

#include <atomic>

namespace platform {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

TextureRoot::TextureRoot(Bitmap bitmap, bool mipmaps)
    : m_bitmap(std::move(bitmap)), m_mipmaps(mipmaps), m_id(g_nextId++) {}

TextureRoot::~TextureRoot() {
    if (m_gpu.name != 0 && m_gpu.release) m_gpu.release(m_gpu.name);
}

Bitmap& TextureRoot::editBitmap() {
    ++m_version;
    return m_bitmap;
}

}  // namespace platform
