#pragma once
// An HTTP server on 127.0.0.1 for tests: a random free port, routes set before it starts,
// a cap on the requests it answers, and a stop that never waits on a sleeping handler.
// Needs cpp-httplib: link the test program with PkgConfig::HTTPLIB.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    using Routes = std::function<void(LoopbackServer&, httplib::Server&)>;

    // `routes` adds the handlers (they cannot be added once the server runs). Requests past
    // `maxRequests` get a 503, so a test that loops by mistake still ends.
    explicit LoopbackServer(const Routes& routes, int maxRequests = 64) : m_maxRequests(maxRequests) {
        m_server.set_keep_alive_timeout(1);
        // Replies go out as a header write then a body write; with Nagle on, the body waits
        // for the client's delayed ACK of the header (some 40 ms on Linux) on every request.
        m_server.set_tcp_nodelay(true);
        m_server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
            if (++m_requests <= m_maxRequests) return httplib::Server::HandlerResponse::Unhandled;
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        });
        routes(*this, m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) throw std::runtime_error("loopback server: no free port on 127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 500 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!m_server.is_running()) {
            stop();
            throw std::runtime_error("loopback server did not start");
        }
    }

    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    int port() const { return m_port; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
    }
    int requestCount() const { return m_requests.load(); }

    // For handlers that play a slow server: sleeps up to `ms`, less if the server stops.
    void sleepInHandler(int ms) {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    int m_maxRequests;
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

}
