#pragma once
#include "platform/runtime/bitmap.hpp"

namespace lib {

// Resampling of pictures on the CPU. The 3D asset loader scales a shirt texture with it,
// without smoothing, when the texture's configured scale is not 1.
class BitmapUtils {
public:
    // A new bitmap of width * scale by height * scale pixels (fractions dropped), with the
    // source's transparency, cleared to transparent black, the source drawn scaled into it;
    // bilinear when `smoothing`, nearest pixel otherwise. A result past Bitmap::kMaxSide is
    // refused with a logged error (empty bitmap).
    static platform::Bitmap scale(const platform::Bitmap& bitmap, double scale = 1, bool smoothing = false);
    // A new bitmap of the same size with the source mirrored left to right.
    static platform::Bitmap flip(const platform::Bitmap& bitmap);
};

}
