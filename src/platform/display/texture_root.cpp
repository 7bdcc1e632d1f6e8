/*
 * Keeps pixels on the CPU and prepares premultiplied copies for upload; edits raise a version and
 * destruction hands the GPU name back.
 */
#include "platform/display/texture_root.hpp"

#include <atomic>

namespace platform {
namespace {
// Atomic, so roots made on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextId{1};
}

UploadPixels premultipliedUpload(const Bitmap& bitmap, bool mipmaps) {
    UploadPixels upload;
    // Rounds down to whole four-byte pixels: 10 bytes give 8.
    const std::size_t size = bitmap.pixels.size() & ~std::size_t(3);
    upload.base.resize(size);
    const std::uint8_t* in = bitmap.pixels.data();
    std::uint8_t* out = upload.base.data();
    for (std::size_t i = 0; i < size; i += 4) {
        const unsigned a = in[i + 3];
        // Adding 127 rounds to nearest: 200 at alpha 127 gives 100, not 99.
        out[i] = static_cast<std::uint8_t>((in[i] * a + 127) / 255);
        out[i + 1] = static_cast<std::uint8_t>((in[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<std::uint8_t>((in[i + 2] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
    if (mipmaps) upload.levels = mipmapChain(upload.base.data(), bitmap.width, bitmap.height);
    return upload;
}

TextureRoot::TextureRoot(Bitmap bitmap, bool mipmaps)
    : m_bitmap(std::move(bitmap)), m_mipmaps(mipmaps), m_id(g_nextId++) {}

TextureRoot::~TextureRoot() {
    if (m_gpu.name != 0 && m_gpu.release) m_gpu.release(m_gpu.name);
}

Bitmap& TextureRoot::editBitmap() {
    ++m_version;
    // Prepared pixels came from the old bitmap and would be stale.
    m_prepared.reset();
    return m_bitmap;
}

}
