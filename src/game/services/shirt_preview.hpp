#pragma once
#include <cstdint>

namespace game {

// What the shop asks of the 3D menu scene for its shirt browser: put a shirt on the showcase
// player, and drop the shirt pictures previewed since the last drop (all but the selected
// one). The 3D glue implements it; this base previews nothing, so a headless shop runs.
class ShirtPreview {
public:
    ShirtPreview() = default;
    virtual ~ShirtPreview() = default;
    ShirtPreview(const ShirtPreview&) = delete;
    ShirtPreview& operator=(const ShirtPreview&) = delete;

    virtual void previewSkin(std::uint32_t skinId) { (void)skinId; }
    virtual void unloadSkins() {}
};

}
