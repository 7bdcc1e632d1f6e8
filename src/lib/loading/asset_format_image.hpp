#pragma once
#include "lib/loading/asset_format.hpp"

namespace lib {

// PNG and JPEG pictures decoded to a platform::Bitmap (RGBA, shared). Pictures with a side
// past Bitmap::kMaxSide are refused before any pixel is decoded.
class AssetFormatImage : public AssetFormat {
public:
    Decoded process(std::string_view bytes) const override;
};

}  // namespace lib
