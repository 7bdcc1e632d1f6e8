#pragma once
#include <stb_image_write.h>

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// A small grey PNG file's bytes, as a picture server sends one.
inline std::string pngOf(int width, int height) {
    std::string out;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0x80);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

}
