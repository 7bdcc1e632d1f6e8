#include "platform/runtime/http_transport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/loopback_server.hpp"
#include "support/real_loop.hpp"

using platform::HttpErrorKind;
using platform::HttpMethod;
using platform::HttpReply;
using platform::HttpRequest;
using platform::HttpTransport;
using platform::HttpTransportOptions;
using testing_support::LoopbackServer;
using testing_support::RealLoop;

namespace {

// The handlers put what arrived into the reply, so a test can judge the request by comparing the
// reply body alone. The server object comes along for /slow, whose handler keeps a reference to it
// and so must not outlive it.
void gameRoutes(LoopbackServer& self, httplib::Server& s) {
    s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::string text = "a=" + req.get_param_value("a") + ";b=" + req.get_param_value("b") +
                           ";header=" + req.get_header_value("X-Zelmo");
        res.set_content(text, "text/plain");
    });
    s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
        // The length is passed because the second byte is zero: built from the pointer alone, the
        // string would end after the first byte.
        res.set_content(std::string("\x0A\x00\xFF", 3), "application/x-amf");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("boom", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "text/plain");
    });
    s.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
        // Far longer than the 200 ms time-out and cap that the tests set against this route, so
        // the reply cannot arrive first.
        self.sleepInHandler(3000);
        res.set_content("late", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // Status 307 tells the client to repeat the same method and body at the new address, so the
    // POST reaches /form whole. A 302 would let the client turn it into a GET.
    s.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/form", 307); });
}

// A server on 127.0.0.1 that answers the first request on its first connection, keeps the
// connection, then reads the next request on it and hangs up without a reply: the moment
// a reused connection dies under a request the server may already have acted on. Later
// connections get a reply to everything. Counts the requests it read.
class HangUpServer {
public:
    // The socket is already listening when the thread starts and the constructor returns, so a
    // client may connect at once: the system queues the connection until serve() accepts it.
    HangUpServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port was left at 0, so bind() lets the system pick a free one. getsockname() then
        // writes the chosen port back into the same address, which is why it has to come last.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("hang-up server: cannot listen");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the listener down wakes an accept() that is blocked in the thread, so serve()
    // returns and the join can end. A thread waiting in recv() wakes only when the client closes
    // its connection, so the client has to be destroyed first; the test declares the server before
    // its Exchange for that order.
    ~HangUpServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/save"; }
    int requests() const { return m_requests.load(); }

private:
    // Reads one request (headers and a Content-Length body); false when the peer closed.
    static bool readRequest(int fd) {
        // The buffer lasts for one request only, and bytes read past its end are dropped with it.
        // The client must therefore wait for each reply before it sends the next request on the
        // connection.
        std::string data;
        char buffer[4096];
        for (;;) {
            auto end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                auto at = data.find("Content-Length: ");
                // The 16 steps over "Content-Length: ", blank included, and stoul() stops at the
                // line end after the digits. A request without that header counts as having no
                // body.
                std::size_t body = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
                // The 4 is the blank line that ends the headers. For the body save=1 the request
                // is whole once end + 4 + 6 bytes are in; before that the loop reads on, since TCP
                // may deliver headers and body in pieces.
                if (data.size() >= end + 4 + body) return true;
            }
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means that the peer closed the connection and a negative value that the read
            // failed; either way no further request can come from it.
            if (n <= 0) return false;
            data.append(buffer, std::size_t(n));
        }
    }
    void serve() {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok";
        for (int connection = 0;; ++connection) {
            int fd = ::accept(m_listener, nullptr, nullptr);
            // A failing accept() is how the thread learns that the destructor has shut the
            // listener down.
            if (fd < 0) return;
            for (int onThisConnection = 0; readRequest(fd); ++onThisConnection) {
                // Counted before the hang-up is decided, so a request that gets no reply is
                // counted too.
                ++m_requests;
                // Both counters start at 0, so this is the second request on the first connection.
                // The break leads to the close below, and the client sees the connection end
                // without one byte of reply.
                if (connection == 0 && onThisConnection == 1) break;  // hang up, no reply
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    // Atomic because the server thread raises it while the test's thread reads it.
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// One request, run to its completion on a real loop.
struct Exchange {
    // Declared before the transport, which is built on it: members are made in this order and
    // destroyed in reverse.
    RealLoop loop;
    HttpTransport transport;
    explicit Exchange(HttpTransportOptions options = {}) : transport(loop.loop, options) {}

    // The result is empty when runUntil() returns without the callback having run, so callers
    // check it with ASSERT_TRUE before they read it.
    std::optional<HttpReply> run(HttpRequest request) {
        std::optional<HttpReply> reply;
        transport.send(std::move(request), [&](HttpReply r) { reply = std::move(r); });
        loop.runUntil([&] { return reply.has_value(); });
        return reply;
    }
};

// The default of 0 leaves the request without a time-out of its own, so only the transport's capMs
// bounds it.
HttpRequest get(std::string url, double timeoutMs = 0) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutMs = timeoutMs;
    return r;
}

}

TEST(HttpTransport, GetSendsFieldsInTheQueryAndHeaders) {
    LoopbackServer server(gameRoutes);
    Exchange x;
    HttpRequest request = get(server.url("/echo?a=1"));
    // The address already has a query, so the field has to be joined to it with an ampersand and
    // escaped. Sent raw, the ampersand in the value would end it early and the server would read b
    // as "x y".
    request.fields = {{"b", "x y&z"}};
    request.headers = {"X-Zelmo: runner"};
    auto reply = x.run(request);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok()) << reply->errorText;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "a=1;b=x y&z;header=runner");
}

TEST(HttpTransport, PostSendsTheBodyAndTheEncodedFields) {
    LoopbackServer server(gameRoutes);
    Exchange x;
    struct Case {
        const char* name;
        std::string body;
        platform::HttpFields fields;
        std::string expected;
    };
    // The body goes first, as given, and the encoded fields are joined to it: a=1 with the field
    // time=5 gives a=1&time=5. The body is not encoded again, and the form content type is sent in
    // each case.
    const std::vector<Case> cases = {
        {"fields",
         "",
         {{"method", "POST"}, {"amf", "1"}, {"sid", "s 1"}},
         "application/x-www-form-urlencoded|method=POST&amf=1&sid=s%201"},
        {"body already encoded", "a=1&b=2", {}, "application/x-www-form-urlencoded|a=1&b=2"},
        {"body then fields", "a=1", {{"time", "5"}}, "application/x-www-form-urlencoded|a=1&time=5"},
        {"nothing", "", {}, "application/x-www-form-urlencoded|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = server.url("/form");
        request.body = c.body;
        request.fields = c.fields;
        auto reply = x.run(request);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->ok()) << reply->errorText;
        EXPECT_EQ(reply->body, c.expected);
    }
}

// When a reused connection dies under a POST, curl would open a new one and send the POST
// again on its own; the server could act on it twice. The transport fails the request
// instead, so the client's own attempts are the only ones. A redirect still re-sends.
TEST(HttpTransport, APostIsNeverSentAgainByCurlOnItsOwn) {
    HangUpServer server;
    LoopbackServer redirecting(gameRoutes);
    Exchange x;
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server.url();
    request.body = "save=1";
    // This leaves the server's first connection open for reuse; without it the next POST would
    // have no old connection to die under it.
    auto first = x.run(request);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->ok()) << first->errorText;
    // Goes out on the kept connection, where the server reads it and hangs up.
    auto second = x.run(request);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->error, HttpErrorKind::Transport);
    EXPECT_NE(second->errorText.find("not sent a second time"), std::string::npos) << second->errorText;
    // One request for each run() so far. Had curl repeated the second POST by itself, it would
    // have come in on a new connection and made three.
    EXPECT_EQ(server.requests(), 2) << "the second POST reached the server twice";
    // The failure concerns that one request only: the next one gets a new connection, which the
    // server answers.
    auto third = x.run(request);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->ok()) << third->errorText;

    // Following a 307 means sending the body a second time, so the rule against repeating a POST
    // must not block it. The echoed body shows that it arrived complete at /form.
    request.url = redirecting.url("/moved");
    auto moved = x.run(request);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->ok()) << moved->errorText;
    EXPECT_EQ(moved->body, "application/x-www-form-urlencoded|save=1");
}

// The loop sleeps while a transfer runs: no timer polls curl, the reply wakes it.
TEST(HttpTransport, TheLoopWaitsForTheReplyWithoutAPollTimer) {
    LoopbackServer server(gameRoutes);
    RealLoop loop;
    HttpTransport transport(loop.loop);
    std::optional<HttpReply> reply;
    transport.send(get(server.url("/big")), [&](HttpReply r) {
        reply = std::move(r);
        loop.loop.quit();
    });
    // Has to be read before the guard below is set, since that adds a timer of its own to the
    // count.
    EXPECT_EQ(loop.loop.pendingTimers(), 0u);
    // If the reply never wakes the loop, the guard ends the run after ten seconds and the test
    // fails on the missing reply instead of hanging.
    auto guard = loop.loop.setTimeout(10'000, [&] { loop.loop.quit(); });
    loop.loop.run();
    loop.loop.clearTimeout(guard);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok()) << reply->errorText;
    EXPECT_EQ(reply->body.size(), 5000u);
}

TEST(HttpTransport, StatusesAndBodiesComeBackAsSent) {
    LoopbackServer server(gameRoutes);
    Exchange x;
    struct Case {
        const char* path;
        long status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/binary", 200, std::string("\x0A\x00\xFF", 3)},
        {"/empty", 200, ""},
        {"/missing", 404, ""},
        {"/fail", 500, "boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = x.run(get(server.url(c.path)));
        ASSERT_TRUE(reply);
        // A 404 or 500 is still a completed exchange: the error kind stays None and ok() alone
        // turns false. Callers that need to know whether the server answered must look at the
        // error kind, not at ok().
        EXPECT_EQ(reply->error, HttpErrorKind::None) << reply->errorText;
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->body, c.body);
        EXPECT_EQ(reply->ok(), c.status == 200);
    }
}

TEST(HttpTransport, TimeOutEndsTheRequestOnceAndTheLateReplyChangesNothing) {
    LoopbackServer server(gameRoutes);
    Exchange x;
    // A counter rather than a flag, so that a second completion of the same request would show.
    int calls = 0;
    HttpReply last;
    x.transport.send(get(server.url("/slow"), 200), [&](HttpReply r) {
        ++calls;
        last = std::move(r);
    });
    ASSERT_TRUE(x.loop.runUntil([&] { return calls > 0; }));
    EXPECT_EQ(last.error, HttpErrorKind::Timeout);
    // No response was received, so there is no HTTP status to report.
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(x.transport.activeCount(), 0u);
    // The loop runs on after the time-out so that a further call of the callback would have its
    // chance to be counted.
    x.loop.runFor(300);
    EXPECT_EQ(calls, 1);
}

TEST(HttpTransport, TheCapAppliesToRequestsWithoutTimeOut) {
    LoopbackServer server(gameRoutes);
    HttpTransportOptions options;
    options.capMs = 200;
    Exchange x(options);
    // get() passes a time-out of 0 here, so the Timeout result can come only from the cap of 200
    // ms.
    auto reply = x.run(get(server.url("/slow")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, HttpErrorKind::Timeout);
}

TEST(HttpTransport, RefusesOtherSchemesAndMalformedRequestsBeforeSending) {
    // No server is started: the refusal must come from a look at the request itself. An attempt to
    // connect that failed would be reported as Transport, not Refused.
    Exchange x;
    HttpRequest badHeader = get("http://127.0.0.1:9/");
    // Written out as it stands, this one entry would put a second header line on the wire.
    badHeader.headers = {"X-A: 1\r\nX-Injected: 2"};
    HttpRequest getWithBody = get("http://127.0.0.1:9/");
    getWithBody.body = "a=1";
    struct Case {
        const char* name;
        HttpRequest request;
    };
    const std::vector<Case> cases = {
        {"ftp", get("ftp://127.0.0.1/file")},
        {"file", get("file:///etc/passwd")},
        {"no scheme", get("127.0.0.1/x")},
        {"scheme-relative", get("//127.0.0.1/x")},
        {"blank in the address", get("http://127.0.0.1/a b")},
        {"line break in the address", get("http://127.0.0.1/a\r\nHost: x")},
        {"line break in a header", badHeader},
        {"GET with a body", getWithBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HttpReply> reply;
        x.transport.send(c.request, [&](HttpReply r) { reply = std::move(r); });
        // A refusal travels through the loop like a reply, so the callback cannot run before
        // send() has returned its id to the caller.
        EXPECT_FALSE(reply) << "delivered from inside send()";
        // Enough to deliver the refusal, as no socket has to be waited for.
        x.loop.loop.runUntilIdle();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->error, HttpErrorKind::Refused);
        EXPECT_FALSE(reply->errorText.empty());
    }
    EXPECT_EQ(x.transport.activeCount(), 0u);
}

TEST(HttpTransport, RedirectToAnotherSchemeIsRefused) {
    LoopbackServer server(gameRoutes);
    Exchange x;
    // The first address is plain http and passes the check in send(), so the refusal has to happen
    // while the redirect is being followed.
    auto reply = x.run(get(server.url("/to-file")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, HttpErrorKind::Refused) << reply->errorText;
    EXPECT_TRUE(reply->body.empty());
}

TEST(HttpTransport, TransportFailures) {
    HttpTransportOptions options;
    // Smaller than the 5000 bytes that /big sends, so that reply is cut off as a failure instead
    // of being handed over in part.
    options.maxReplyBytes = 1000;
    Exchange x(options);
    int closedPort = 0;
    {
        // Started and destroyed only to learn a port number: once the server is gone, nothing
        // listens there and the connection attempt fails.
        LoopbackServer gone([](LoopbackServer&, httplib::Server&) {});
        closedPort = gone.port();
    }
    LoopbackServer server(gameRoutes);
    struct Case {
        const char* name;
        std::string url;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/", ""},
        {"reply past the size limit", server.url("/big"), "reply larger than 1000 bytes"},
        {"TLS to a server without it", "https://127.0.0.1:" + std::to_string(server.port()) + "/echo", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = x.run(get(c.url));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->error, HttpErrorKind::Transport);
        EXPECT_FALSE(reply->errorText.empty());
        EXPECT_NE(reply->errorText.find(c.text), std::string::npos) << reply->errorText;
        EXPECT_FALSE(reply->ok());
    }
}

TEST(HttpTransport, CancelledOrAbandonedRequestsNeverComplete) {
    LoopbackServer server(gameRoutes);
    int calls = 0;
    // Kept outside the block so that it outlives the transport and can run afterwards; a
    // completion left behind on the loop would then raise the count.
    RealLoop loop;
    {
        HttpTransport transport(loop.loop);
        auto running = transport.send(get(server.url("/slow")), [&](HttpReply) { ++calls; });
        auto refused = transport.send(get("ftp://127.0.0.1/"), [&](HttpReply) { ++calls; });
        // Long enough to deliver the refusal, which makes calls 1, while the slow transfer is
        // still running and counted as active.
        loop.runFor(50);
        EXPECT_EQ(transport.activeCount(), 1u);
        // cancel() returns true only while the callback is still to come: the second cancel of the
        // same id finds nothing, and neither does one for a refusal already delivered.
        EXPECT_TRUE(transport.cancel(running));
        EXPECT_FALSE(transport.cancel(running));
        EXPECT_FALSE(transport.cancel(refused)) << "already delivered";
        EXPECT_EQ(transport.activeCount(), 0u);

        // The loop gets no turn between this send() and the cancel, so the refusal is still queued
        // and can be taken back.
        auto queued = transport.send(get("ftp://127.0.0.1/"), [&](HttpReply) { ++calls; });
        EXPECT_TRUE(transport.cancel(queued)) << "delivery not yet run";
        transport.send(get(server.url("/slow")), [&](HttpReply) { ++calls; });
        transport.send(get("file:///x"), [&](HttpReply) { ++calls; });
        // The transport goes away with one transfer running and one delivery queued.
    }
    loop.runFor(100);
    EXPECT_EQ(calls, 1) << "only the refusal that was delivered before the cancel";
}

// A loop asleep on a transfer's socket still wakes for a task posted from another thread
// (a save reaching the disk), long before the transfer ends.
TEST(HttpTransport, APostedTaskWakesALoopSleepingOnATransfer) {
    LoopbackServer server(gameRoutes);
    RealLoop loop;
    HttpTransport transport(loop.loop);
    bool replied = false;
    transport.send(get(server.url("/slow")), [&](HttpReply) { replied = true; });
    std::thread poster([&] {
        // The pause gives run() time to fall asleep on the socket; a task posted before that would
        // be found without any waking.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The posted task runs on the loop's own thread, so quit() is called from there and not
        // from the poster.
        loop.loop.post([&] { loop.loop.quit(); });
    });
    loop.loop.run();
    poster.join();
    EXPECT_FALSE(replied) << "the loop slept until the reply instead of waking for the posted task";
    // Leaving the loop does not end the transfer; it stays active until the transport is
    // destroyed.
    EXPECT_EQ(transport.activeCount(), 1u);
}

// The step that send() takes may finish an earlier transfer; its completion still waits for
// the loop, never running inside send().
TEST(HttpTransport, AnEarlierReplyFinishedBySendCompletesOnTheLoop) {
    LoopbackServer server(gameRoutes);
    RealLoop loop;
    HttpTransport transport(loop.loop);
    int first = 0;
    transport.send(get(server.url("/big")), [&](HttpReply r) {
        EXPECT_TRUE(r.ok()) << r.errorText;
        ++first;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reply waits on the socket
    std::optional<HttpReply> second;
    transport.send(get(server.url("/empty")), [&](HttpReply r) { second = std::move(r); });
    EXPECT_EQ(first, 0);
    // Both callbacks must run once the loop turns, so the completion that was held back is not
    // lost.
    ASSERT_TRUE(loop.runUntil([&] { return first == 1 && second.has_value(); }));
}
