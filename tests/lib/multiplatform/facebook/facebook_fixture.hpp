/*
 * Shared helpers: a request's fields by name, the first value winning if a name repeats, and a
 * successful reply with a given body.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "lib/utils/json.hpp"
#include "platform/runtime/http_transport.hpp"
#include "support/png_bytes.hpp"

namespace testing_support {

inline std::map<std::string, std::string> fieldsOf(const platform::HttpRequest& r) {
    return {r.fields.begin(), r.fields.end()};
}

inline platform::HttpReply okReply(std::string body) {
    platform::HttpReply r;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

}
