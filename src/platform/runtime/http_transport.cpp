#include "platform/runtime/http_transport.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

// A request's life, all of it on the loop thread:
//   send()        checks the request (a refusal is delivered like any reply, through
//                 callLater), sets up a curl easy handle, adds it to the multi handle and
//                 takes a first non-blocking step, so the request leaves at once
//   progress()    each turn of the loop: curl_multi_perform on the sockets that are ready;
//                 an idle loop sleeps in curl_multi_poll (wait()) until one is, and a task
//                 posted from another thread wakes it (wake())
//     └─ a finished transfer becomes an HttpReply and its handle is freed
//   deliver()     a reply or a refusal alike: its completion is queued with callLater and
//                 runs unless cancelled meanwhile

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "ZelmoRunner";

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Collects the reply body; stops the transfer once it passes the limit (compressed replies
// included, since the limit counts decoded bytes).
struct ReplySink {
    std::string bytes;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

std::size_t writeReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    std::size_t length = size * count;
    if (length > sink->maxBytes - sink->bytes.size()) {
        sink->tooLarge = true;
        return 0;  // curl aborts with CURLE_WRITE_ERROR
    }
    sink->bytes.append(data, length);
    return length;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Why a request may not go out, or "" when it may. Checked before curl sees anything.
std::string refusal(const HttpRequest& request) {
    if (!startsWithNoCase(request.url, "http://") && !startsWithNoCase(request.url, "https://")) {
        return "only http and https addresses are allowed";
    }
    for (unsigned char c : request.url) {
        if (c <= 0x20 || c == 0x7F) return "the address holds a blank or a control character";
    }
    if (request.method == HttpMethod::Get && !request.body.empty()) return "a GET request carries no body";
    for (const auto& header : request.headers) {
        if (header.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "a header holds a line break";
        }
        auto colon = header.find(':');
        if (colon == std::string::npos || colon == 0) return "a header has no name";
    }
    return {};
}

std::string withQuery(std::string url, const std::string& query) {
    if (query.empty()) return url;
    std::string fragment;
    if (auto hash = url.find('#'); hash != std::string::npos) {
        fragment = url.substr(hash);
        url.resize(hash);
    }
    if (url.find('?') == std::string::npos) {
        url.push_back('?');
    } else if (url.back() != '?' && url.back() != '&') {
        url.push_back('&');
    }
    return url + query + fragment;
}

// Why a transfer fails, as the caller sees it.
HttpReply replyFor(CURLcode code, const std::string& curlText, bool tooLarge, bool resendStopped,
                   std::size_t maxReplyBytes) {
    HttpReply reply;
    if (code == CURLE_OPERATION_TIMEDOUT) {
        reply.error = HttpErrorKind::Timeout;
        reply.errorText = curlText;
    } else if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        reply.error = HttpErrorKind::Transport;
        reply.errorText = "reply larger than " + std::to_string(maxReplyBytes) + " bytes";
    } else if (resendStopped) {
        reply.error = HttpErrorKind::Transport;
        reply.errorText = "the connection closed before any reply; the request is not sent a second time";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        // A redirect to a scheme other than http or https.
        reply.error = HttpErrorKind::Refused;
        reply.errorText = curlText;
    } else {
        reply.error = HttpErrorKind::Transport;
        reply.errorText = curlText;
    }
    return reply;
}

}

struct HttpTransport::Pending {
    Completion done;  // emptied once run or cancelled
};

// Set up in send(), then driven by curl until it finishes or is cancelled.
struct detail::HttpTransfer {
    std::uint64_t id = 0;
    HttpTransport::Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string body;
    ReplySink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // POST only: how often curl started sending the request, and whether any reply line
    // came back since the last start.
    int sends = 0;
    bool replied = false;
    bool resendStopped = false;

    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

using Transfer = detail::HttpTransfer;

// Curl calls this before each time it sends the request: once, then again for a redirect
// (a reply came back) or when it re-sends on its own because a reused connection died
// with no reply at all. The server may already have acted on that first POST, so the
// second send is stopped and the transfer fails.
int beforeEachSend(void* user, char*, char*, int, int) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->sends > 0 && !transfer->replied) {
        transfer->resendStopped = true;
        return CURL_PREREQFUNC_ABORT;
    }
    ++transfer->sends;
    transfer->replied = false;
    return CURL_PREREQFUNC_OK;
}

std::size_t readHeader(char*, std::size_t size, std::size_t count, void* user) {
    static_cast<Transfer*>(user)->replied = true;
    return size * count;
}

}

HttpTransport::HttpTransport(EventLoop& loop, HttpTransportOptions options) : m_loop(loop), m_options(options) {
    initCurlOnce();
    m_multi = curl_multi_init();
    m_loop.attachIo(*this);
}

HttpTransport::~HttpTransport() {
    m_loop.detachIo(*this);
    for (auto& [id, transfer] : m_transfers) curl_multi_remove_handle(m_multi, transfer->easy);
    m_transfers.clear();  // their completions with them
    if (m_multi) curl_multi_cleanup(m_multi);
    // Completions already queued find nothing to run.
    for (auto& [id, weak] : m_delivering) {
        if (auto pending = weak.lock()) pending->done = nullptr;
    }
}

HttpTransport::RequestId HttpTransport::send(HttpRequest request, Completion done) {
    RequestId id = ++m_nextId;
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    auto fail = [&](HttpErrorKind kind, std::string text) {
        HttpReply reply;
        reply.error = kind;
        reply.errorText = std::move(text);
        deliver(id, pending, std::move(reply));
        return id;
    };
    if (auto why = refusal(request); !why.empty()) return fail(HttpErrorKind::Refused, why);
    if (!m_multi) return fail(HttpErrorKind::Transport, "curl could not start");

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->sink.maxBytes = m_options.maxReplyBytes;
    std::string form = encodeForm(request.fields);
    if (request.method == HttpMethod::Get) {
        transfer->url = withQuery(std::move(request.url), form);
    } else {
        transfer->url = std::move(request.url);
        transfer->body = std::move(request.body);
        if (!form.empty()) {
            if (!transfer->body.empty()) transfer->body.push_back('&');
            transfer->body += form;
        }
    }
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return fail(HttpErrorKind::Transport, "curl could not start a transfer");

    // Curl waits a second for "100 Continue" on larger POSTs unless told not to.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& header : request.headers) {
        transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    }
    double limitMs = request.timeoutMs > 0 ? std::min(request.timeoutMs, m_options.capMs) : m_options.capMs;
    long timeoutMs = static_cast<long>(std::ceil(std::clamp(limitMs, 1.0, 2'000'000'000.0)));

    CURL* easy = transfer->easy;
    Transfer* t = transfer.get();
    bool ok = transfer->headers != nullptr;
    // Safety options first: if any of them cannot be set, nothing is sent.
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxReplyBytes)) ==
                   CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeReply) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->sink) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, t) == CURLE_OK;
    if (request.method == HttpMethod::Post) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(transfer->body.size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, beforeEachSend) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PREREQDATA, t) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, readHeader) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERDATA, t) == CURLE_OK;
    } else {
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    if (!ok) return fail(HttpErrorKind::Transport, "curl refused the request's settings");
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK)
        return fail(HttpErrorKind::Transport, "curl refused the request");
    transfer->done = std::move(pending->done);
    m_transfers.emplace(id, std::move(transfer));
    progress();  // connects, or writes the request on a connection kept open
    return id;
}

bool HttpTransport::cancel(RequestId id) {
    if (auto it = m_transfers.find(id); it != m_transfers.end()) {
        curl_multi_remove_handle(m_multi, it->second->easy);
        m_transfers.erase(it);  // its completion with it
        return true;
    }
    if (auto it = m_delivering.find(id); it != m_delivering.end()) {
        auto pending = it->second.lock();
        m_delivering.erase(it);
        if (pending && pending->done) {
            pending->done = nullptr;
            return true;
        }
    }
    return false;
}

void HttpTransport::progress() {
    if (m_transfers.empty()) return;
    int running = 0;
    curl_multi_perform(m_multi, &running);
    // Collect first: removing a handle invalidates the message being read.
    std::vector<std::pair<RequestId, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* data = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
        if (auto* transfer = reinterpret_cast<Transfer*>(data))
            finished.emplace_back(transfer->id, message->data.result);
    }
    for (const auto& entry : finished) {
        const RequestId id = entry.first;
        const CURLcode code = entry.second;
        auto it = m_transfers.find(id);
        if (it == m_transfers.end()) continue;
        Transfer& t = *it->second;
        HttpReply reply;
        if (code == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &reply.status);
            reply.body = std::move(t.sink.bytes);
        } else {
            std::string curlText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
            reply = replyFor(code, curlText, t.sink.tooLarge, t.resendStopped, m_options.maxReplyBytes);
        }
        auto pending = std::make_shared<Pending>();
        pending->done = std::move(t.done);
        curl_multi_remove_handle(m_multi, t.easy);
        m_transfers.erase(it);
        // Never from inside send() or curl: the completion is the loop's next zero-delay task.
        deliver(id, pending, std::move(reply));
    }
}

bool HttpTransport::active() const { return !m_transfers.empty(); }

void HttpTransport::wait(int maxMs) { curl_multi_poll(m_multi, nullptr, 0, std::max(maxMs, 0), nullptr); }

void HttpTransport::wake() { curl_multi_wakeup(m_multi); }

void HttpTransport::deliver(RequestId id, const std::shared_ptr<Pending>& pending, HttpReply reply) {
    std::erase_if(m_delivering, [](const auto& entry) { return entry.second.expired(); });
    m_delivering[id] = pending;
    // Holds only the completion, never the transport, which may be gone when this runs.
    m_loop.callLater([pending, reply = std::move(reply)]() mutable {
        if (!pending->done) return;
        Completion done = std::move(pending->done);
        pending->done = nullptr;
        done(std::move(reply));
    });
}

}
