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
    long status = 0;    // 0 when no exchange took place
    std::string body;   // the bytes as received, text or binary
    HttpErrorKind error = HttpErrorKind::None;
    std::string errorText;  // curl's own text for a transport failure
    bool ok() const { return error == HttpErrorKind::None && status >= 200 && status < 300; }
};

struct HttpTransportOptions {
    double capMs = 60'000;  // no request runs longer, with or without its own time-out
    std::size_t maxReplyBytes = 16 * 1024 * 1024;
    double pollIntervalMs = 5;  // how often the loop pumps curl while transfers run
};

// Runs HTTP requests over curl's multi interface, pumped by a timer of the event loop
// while transfers are in flight; nothing runs on other threads. Every completion is
// delivered on the loop thread through callLater, never from inside send(). TLS is always
// verified, and only http and https are spoken, redirects included.
// Owned by whoever makes requests (the game's HTTP client); it must be destroyed before its
// loop. Destroying it drops the transfers still running, and their completions never run.
class HttpTransport {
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
    std::size_t activeCount() const { return m_transfers.size(); }

private:
    struct Transfer;
    struct Pending;

    void deliver(RequestId id, const std::shared_ptr<Pending>& pending, HttpReply reply);
    void armPump(double delayMs);
    void pump();
    void finish(Transfer& transfer, int curlCode);
    void release(Transfer& transfer);

    EventLoop& m_loop;
    HttpTransportOptions m_options;
    void* m_multi = nullptr;  // CURLM*, opaque here so curl.h stays out of this header
    RequestId m_nextId = 0;
    std::map<RequestId, std::unique_ptr<Transfer>> m_transfers;
    // Completions handed to the loop and not yet run, so cancel() can still drop them.
    std::map<RequestId, std::weak_ptr<Pending>> m_delivering;
    EventLoop::TimerId m_pumpTimer = 0;
};

}  // namespace platform
