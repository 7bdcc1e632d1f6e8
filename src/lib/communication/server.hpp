#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// The game server's client side, as the framework's server client sees it. The base sends
// nothing; HttpServer speaks the REST protocol.
class Server {
public:
    explicit Server(Json params = nullptr) : defaultParams(params.is_object() ? std::move(params) : Json::object()) {}
    virtual ~Server() = default;

    // `params` may be changed by the call (HttpServer drops its null members); nullopt
    // means no request was made.
    virtual std::optional<Promise> request(const std::string& method, const std::string& uri, Json* params = nullptr,
                                           std::uint32_t timeoutMs = 0, bool root = false) {
        (void)method, (void)uri, (void)params, (void)timeoutMs, (void)root;
        return std::nullopt;
    }

    // Sent with every call; the owner adds to it at any time (the session id once known).
    Json defaultParams;
};

}
