#pragma once
#include "lib/loading/asset_format.hpp"
#include "platform/runtime/bitmap_codec.hpp"

namespace lib {

// PNG and JPEG pictures decoded to a platform::Bitmap (RGBA, shared). A picture past the
// format's budget is refused from its header, before any pixel is decoded: the game's own
// folders take packaged pictures, a folder of friends' pictures passes a small budget.
class AssetFormatImage : public AssetFormat {
public:
    explicit AssetFormatImage(platform::PictureBudget budget = platform::kPackagedPicture) : m_budget(budget) {}
    Decoded process(std::string_view bytes) const override;

private:
    platform::PictureBudget m_budget;
};

}
