#pragma once
#include "lib/communication/http.hpp"
#include "platform/runtime/http_transport.hpp"
#include "support/real_loop.hpp"

namespace testing_support {

// A real loop with the curl transport installed behind lib::Http, undone in the right order:
// the sender is cleared before the transport goes, and the transport before the loop.
struct HttpTestTransport {
    RealLoop loop;
    platform::HttpTransport transport{loop.loop};

    HttpTestTransport() { lib::Http::useTransport(transport); }
    ~HttpTestTransport() { lib::Http::setSender({}); }
    HttpTestTransport(const HttpTestTransport&) = delete;
    HttpTestTransport& operator=(const HttpTestTransport&) = delete;
};

}
