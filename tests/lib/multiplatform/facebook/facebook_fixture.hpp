#pragma once
#include <stb_image_write.h>

#include <map>
#include <string>
#include <vector>

#include "lib/utils/json.hpp"
#include "platform/runtime/http_transport.hpp"

namespace testing_support {

// A small PNG, as a picture server sends one.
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

inline std::map<std::string, std::string> fieldsOf(const platform::HttpRequest& r) {
    return {r.fields.begin(), r.fields.end()};
}

inline platform::HttpReply okReply(std::string body) {
    platform::HttpReply r;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

}  // namespace testing_support
