#pragma once
#include <string>

#include "lib/utils/json.hpp"
#include "platform/runtime/amf3_encoder.hpp"

namespace testing_support {

// `value` in AMF3, as the body of a request or reply; empty when it cannot be encoded.
inline std::string amf(const lib::Json& value) {
    auto bytes = platform::Amf3Encoder::encode(value);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}
