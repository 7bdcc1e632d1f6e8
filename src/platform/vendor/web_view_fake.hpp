#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/event_loop.hpp"
#include "platform/vendor/web_view.hpp"

namespace platform {

// A web view that replays scripted page loads: each loadURL takes the next answer ("loads
// with title X", "fails with Y") and delivers it on the loop's next zero-delay tick; with
// no answer left the load stays pending. Records what it was asked.
class WebViewFake : public WebView {
public:
    struct Answer {
        bool ok = true;
        std::string titleOrReason;
    };

    std::deque<Answer> script;
    std::vector<std::string> loaded;
    std::vector<std::vector<int>> viewports;
    int viewportsRemoved = 0;
    bool disposed = false;

    void setViewport(int x, int y, int width, int height) override { viewports.push_back({x, y, width, height}); }
    void removeViewport() override { ++viewportsRemoved; }
    std::string title() const override { return m_title; }
    void dispose() override { disposed = true; }

    void loadURL(const std::string& url) override {
        loaded.push_back(url);
        if (script.empty()) return;
        Answer answer = script.front();
        script.pop_front();
        std::weak_ptr<int> alive = m_alive;
        EventLoop::current().callLater([this, alive, answer] {
            if (alive.expired() || disposed) return;
            if (!answer.ok) return signalError.dispatch(answer.titleOrReason);
            m_title = answer.titleOrReason;
            signalComplete.dispatch();
        });
    }

private:
    std::string m_title;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}
