#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/http_form.hpp"

namespace platform {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // http:// or https:// only; may already carry a query
    // Form variables, encoded by the transport: into the query for GET, the body for POST.
    HttpFields fields;
    // A body already encoded (POST only); the encoded fields follow it after "&".
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    // Milliseconds; 0 means none, yet the transport's cap still applies.
    double timeoutMs = 0;
};

enum class HttpErrorKind {
    None,       // an HTTP exchange took place (any status, 404 and 500 included)
    Timeout,    // the time-out or the transport's cap passed first
    Refused,    // refused before anything was sent (scheme, address, header)
    Transport,  // no exchange: connection, TLS, a reply too large, ...
};

struct HttpReply {
    long status = 0;   // 0 when no exchange took place
    std::string body;  // the bytes as received, text or binary
    HttpErrorKind error = HttpErrorKind::None;
    std::string errorText;  // curl's own text for a transport failure
    bool ok() const { return error == HttpErrorKind::None && status >= 200 && status < 300; }
};

struct HttpTransportOptions {
    double capMs = 60'000;  // no request runs longer, with or without its own time-out
    std::size_t maxReplyBytes = 16 * 1024 * 1024;
};

namespace detail {
struct HttpTransfer;
}

// Runs HTTP requests over curl's multi interface on the loop's own thread: send() starts a
// transfer at once, each turn of the loop moves the ready ones on, and an idle loop sleeps on
// their sockets, so a reply is read the moment it comes in, with no thread hand-off either way.
// Completions run as the loop's zero-delay tasks, never from inside send(). Curl's resolver may
// use a thread of its own; the TLS work is the loop's (the system's certificates are read once
// per process, at the first https connection, and a kept connection needs no new handshake).
// TLS is always verified, only http and https are spoken, redirects included, and a POST goes
// out once per send(): when a reused connection dies before any reply, curl would send it
// again on its own, so such a POST fails instead and the caller's own retry decides.
// Owned by whoever makes requests (the game's HTTP client); it must be destroyed before its
// loop. Destroying it drops the transfers still running, and their completions never run.
class HttpTransport final : private LoopIo {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(HttpReply)>;

    explicit HttpTransport(EventLoop& loop, HttpTransportOptions options = {});
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;
    ~HttpTransport();

    // `done` runs exactly once, unless the request is cancelled first.
    RequestId send(HttpRequest request, Completion done);
    // Stops the transfer (or drops a completion not yet delivered). False when unknown.
    bool cancel(RequestId id);
    // Requests on their way: sent, and not yet answered or failed.
    std::size_t activeCount() const { return m_transfers.size(); }

private:
    struct Pending;

    // The loop's side: a step each turn, the sleep on the sockets, the wake-up.
    void progress() override;
    bool active() const override;
    void wait(int maxMs) override;
    void wake() override;

    void deliver(RequestId id, const std::shared_ptr<Pending>& pending, HttpReply reply);

    EventLoop& m_loop;
    HttpTransportOptions m_options;
    RequestId m_nextId = 0;
    void* m_multi = nullptr;  // curl's multi handle (CURLM); null when curl could not start
    // Sent and still running, each with its completion.
    std::map<RequestId, std::unique_ptr<detail::HttpTransfer>> m_transfers;
    // Replies and refusals handed to the loop and not yet run, so cancel() can still drop them.
    std::map<RequestId, std::weak_ptr<Pending>> m_delivering;
};

}
