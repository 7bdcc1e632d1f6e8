#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/communication/server.hpp"
#include "lib/log/log.hpp"

namespace lib {

// The client of the game's REST server: every call is a form POST to the base address plus
// a path, and every reply is unwrapped from its envelope, {"data": ...} for success and
// {"error": {"message": code}} for failure. Owned by the server client (one per boot);
// calls run on the loop thread, several may be in flight.
//
// The form holds, later sources replacing earlier fields (nested records merged key by
// key): `method` (the call's method in capitals), defaultParams, the call's params, then
// `time`. With a true-like `amf` field the reply is read as AMF3, else as JSON text.
// Every transport failure settles as {"message": "request.failed"}, a reply that is not a
// record too; a record with neither member as {"message": "request.nodata.noerror"}.
class HttpServer : public Server {
public:
    explicit HttpServer(std::string url, Json params = nullptr);

    // Resolves with the reply's `data` (the whole reply with `root`), rejects with its
    // `error` (the whole reply with `root`). Null members of `*params` are erased from it.
    std::optional<Promise> request(const std::string& method, const std::string& uri, Json* params = nullptr,
                                   std::uint32_t timeoutMs = 0, bool root = false) override;
    // The same with the form's `time` given: a caller that stamps fields of its own from one
    // clock reading (the server client's action ages) sends that reading.
    std::optional<Promise> requestAt(double epochMs, const std::string& method, const std::string& uri, Json* params,
                                     std::uint32_t timeoutMs = 0, bool root = false);

    const std::string& url() const { return m_url; }

    Logger& log;

private:
    std::string m_url;
};

}
