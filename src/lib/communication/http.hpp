#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"
#include "platform/runtime/http_transport.hpp"

namespace lib {

// One HTTP exchange as a promise: every request the game makes itself (the REST client,
// the social network's graph calls, the payment check) goes through Http::request. Runs on
// the loop thread; transfers go through the installed sender, which start-up points at the
// curl transport and tests replace with a scripted one. Logs under "HTTP", with the
// session and account fields of addresses and forms redacted.
//
// A rejection carries a record whose `type` says what went wrong:
//   "timeout"        the request's time-out (or the transport's cap) passed first
//   "data_null"      an AMF3 reply decoded to a false-like value
//   "bad_amf"        an AMF3 reply did not decode (`text` says why)
//   "ioError"        no exchange, or an HTTP error status (`status`, `text`)
//   "securityError"  the address was refused (scheme, malformed address, redirect)
//   "error"          the request could not be built or started (`message`, `code`)
class Http {
public:
    using Sender = std::function<void(platform::HttpRequest, platform::HttpTransport::Completion)>;

    // Codes of "error" failures.
    static constexpr int kBadMethod = 1;
    static constexpr int kBadData = 2;
    static constexpr int kNoTransport = 3;

    // `data`: null or absent (no body, no `time`), a text (the raw body; for GET, the query),
    // or a plain record sent as form variables with `time` added last. `timeoutMs` 0: none
    // (the transport's cap still ends the transfer). A time-out settles the promise but lets
    // the transfer run on; its late reply is only logged.
    static Promise request(const std::string& method, const std::string& url, const Value& data = Value(nullptr),
                           bool amf = false, std::uint32_t timeoutMs = 0);
    // The same with the `time` a caller read from the clock for fields of its own, so that
    // they and the form agree.
    static Promise requestAt(double epochMs, const std::string& method, const std::string& url, const Value& data,
                             bool amf, std::uint32_t timeoutMs);

    // The sender is kept by the current event loop (a test's own loop starts without one).
    static void setSender(Sender sender);
    // Sends through `transport` (not owned: it must outlive every request it carries).
    static void useTransport(platform::HttpTransport& transport);

    // A record's form variables in its order, each value as its text (texts as they are,
    // numbers as JavaScript writes them, lists and records as JSON), then `time`.
    static platform::HttpFields formFields(const Json& record, double epochMs);
};

}
