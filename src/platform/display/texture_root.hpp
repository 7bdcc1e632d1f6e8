#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime/bitmap_codec.hpp"
#include "platform/runtime/mipmap_chain.hpp"

namespace platform {

// What a GL backend hands the GPU for a root: the pixels premultiplied (so filtering never
// bleeds the colour of transparent pixels) and, for a mipmapped root, the smaller levels made
// from them.
struct UploadPixels {
    std::vector<std::uint8_t> base;
    std::vector<MipLevel> levels;
};
UploadPixels premultipliedUpload(const Bitmap& bitmap, bool mipmaps);

// The pixels behind one GPU texture, kept on the CPU. The core only changes pixels and bumps
// `version`; a backend uploads when the version it holds is older, and gets its GPU name back
// through the release hook when the root goes away.
class TextureRoot {
public:
    explicit TextureRoot(Bitmap bitmap, bool mipmaps = true);
    TextureRoot(const TextureRoot&) = delete;
    TextureRoot& operator=(const TextureRoot&) = delete;
    ~TextureRoot();

    int width() const { return m_bitmap.width; }
    int height() const { return m_bitmap.height; }
    const Bitmap& bitmap() const { return m_bitmap; }
    // For pixels changed in place (the glyph pages); bumps the version.
    Bitmap& editBitmap();
    std::uint64_t version() const { return m_version; }
    bool mipmaps() const { return m_mipmaps; }
    // Upload pixels made ahead (on a decoding thread) for the root's first version: the backend
    // takes them once instead of making them on the loop thread; a change of the pixels drops them.
    void setPreparedUpload(std::shared_ptr<UploadPixels> pixels) const { m_prepared = std::move(pixels); }
    std::shared_ptr<UploadPixels> takePreparedUpload() const { return std::move(m_prepared); }
    // A number telling roots apart in tests and logs.
    std::uint64_t id() const { return m_id; }

    // Backend side: the uploaded GPU name, the version uploaded, who frees the name, and
    // which backend made it (a name of a backend that is gone counts as none).
    struct GpuBinding {
        std::uint32_t name = 0;
        std::uint64_t version = 0;
        std::function<void(std::uint32_t)> release;
        std::weak_ptr<const void> owner;

        bool isCurrentFor(const std::shared_ptr<const void>& backend, std::uint64_t wanted) const {
            return name != 0 && version == wanted && !owner.expired() && owner.lock() == backend;
        }
        // Forgets a name of another (or a dead) backend, so the caller makes its own.
        void adopt(const std::shared_ptr<const void>& backend) {
            if (owner.lock() == backend) return;
            if (name != 0 && release) release(name);
            name = 0;
            version = 0;
            release = nullptr;
            owner = backend;
        }
    };
    GpuBinding& gpu() const { return m_gpu; }

private:
    Bitmap m_bitmap;
    bool m_mipmaps;
    std::uint64_t m_version = 1;
    std::uint64_t m_id;
    mutable GpuBinding m_gpu;
    mutable std::shared_ptr<UploadPixels> m_prepared;
};

}
