/*
 * Checks the pixels made ready for upload, with colour multiplied by alpha and smaller levels on
 * request, and how a TextureRoot keeps such a set until it is taken or the bitmap is edited.
 */
#include "platform/display/texture_root.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

platform::Bitmap twoByTwo() {
    platform::Bitmap bitmap(2, 2);
    bitmap.pixels = {200, 100, 50, 255, 200, 100, 50, 0, 255, 255, 255, 128, 10, 20, 30, 64};
    return bitmap;
}

TEST(TextureRoot, UploadPixelsArePremultipliedWithTheirSmallerLevels) {
    const platform::UploadPixels upload = platform::premultipliedUpload(twoByTwo(), true);
    // Each colour becomes colour × alpha / 255, rounded to nearest: in the last pixel 10 × 64 /
    // 255 = 2.51 gives 3.
    EXPECT_EQ(upload.base, (std::vector<std::uint8_t>{200, 100, 50, 255, 0, 0, 0, 0, 128, 128, 128, 128, 3, 5, 8, 64}));
    // A 2 × 2 picture has one smaller level, a single pixel averaged per channel: red is (200 + 0
    // + 128 + 3) / 4 = 82.75, rounded to 83.
    ASSERT_EQ(upload.levels.size(), 1u);
    // The level is made from the premultiplied pixels: no colour bleeds out of the clear one.
    EXPECT_EQ(upload.levels[0].pixels, (std::vector<std::uint8_t>{83, 58, 47, 112}));
    EXPECT_TRUE(platform::premultipliedUpload(twoByTwo(), false).levels.empty());
}

TEST(TextureRoot, PixelsMadeAheadAreTakenOnceAndDroppedByAnEdit) {
    platform::TextureRoot root(twoByTwo());
    root.setPreparedUpload(
        std::make_shared<platform::UploadPixels>(platform::premultipliedUpload(root.bitmap(), true)));
    EXPECT_TRUE(root.takePreparedUpload());
    EXPECT_FALSE(root.takePreparedUpload());

    root.setPreparedUpload(std::make_shared<platform::UploadPixels>());
    root.editBitmap().pixels[0] = 0;
    EXPECT_FALSE(root.takePreparedUpload()) << "made for pixels that are no longer there";
}

}
