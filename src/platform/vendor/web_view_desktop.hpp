#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vendor/web_view.hpp"

namespace platform {

class HttpTransport;

// The desktop's hidden web view: nothing is shown, the page is fetched with one plain GET
// and its <title> read. The fetch is injected (the start-up passes fetchWith(transport), tests
// a scripted one); answers come later on the loop thread, and none arrives after dispose().
class WebViewDesktop final : public WebView {
public:
    // Calls `done` once with (true, body) or (false, reason).
    using Done = std::function<void(bool ok, std::string bodyOrReason)>;
    using FetchPage = std::function<void(const std::string& url, Done done)>;

    explicit WebViewDesktop(FetchPage fetch);
    ~WebViewDesktop() override;

    void loadURL(const std::string& url) override;
    std::string title() const override { return m_title; }
    void dispose() override;

    // Fetches over `transport` (not owned; must outlive the requests), 10 s at most.
    static FetchPage fetchWith(HttpTransport& transport);
    // The text of the first <title> element, entities decoded and blanks folded; "" without.
    static std::string readTitle(std::string_view html);

private:
    FetchPage m_fetch;
    std::string m_title;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}
