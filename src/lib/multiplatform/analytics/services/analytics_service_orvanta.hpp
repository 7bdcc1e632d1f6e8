#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/multiplatform/analytics/services/analytics_service.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/local_data.hpp"

namespace platform {
class AppStage;
class WebView;
}

namespace lib {

// The install-source tracker of the game's web service: on the install report it opens the
// tracking page in a hidden web view (1 by 1 pixel at the stage's top-left corner) and keeps
// the page's title, the campaign that brought the player, as `source` in the store
// "AnalyticsServiceOrvanta". The view is made on demand and disposed once the page has loaded
// or failed. A phone plugs in the system's web view; without one the desktop's is used, which
// fetches the page as text through the game's HTTP client and reads only its <title>: nothing
// of the page is ever run. Every value of the address is encoded, and only HTTPS is spoken
// (plain HTTP to this machine alone, for tests). Its other reports end in the base's warning.
// Nothing retries a failed page.
class AnalyticsServiceOrvanta : public AnalyticsService {
public:
    static constexpr const char* kPath = "/en/mobile/tracked.php";
    static constexpr std::uint32_t kTimeoutMs = 10000;
    // Makes one web view for one page load.
    using WebViewMaker = std::function<std::unique_ptr<platform::WebView>()>;

    // `serviceUrl`: the web service's base address, a setting ("https://host"); empty, the
    // tracker is off. The operating system's text is read from the stage now. Without
    // `makeWebView`, the desktop's text-only web view over the game's HTTP client.
    AnalyticsServiceOrvanta(std::optional<std::string> deviceId, std::string appId, const platform::AppStage& stage,
                            std::string serviceUrl, WebViewMaker makeWebView = {});
    ~AnalyticsServiceOrvanta() override;

    void trackInstall() override;
    // The stored source, else the tracking page's title; rejects with "failed".
    Promise getOrvantaSource();

    // The tracking page's address with every value encoded; empty when the base is refused.
    std::string trackingAddress() const;
    // https://..., or http:// to 127.0.0.1 or localhost.
    static bool isAllowedBase(std::string_view base);
    // The desktop's web view: one GET through the game's HTTP client, kTimeoutMs at most.
    static std::unique_ptr<platform::WebView> makeDesktopWebView();

private:
    void loaded();
    void failed(const std::string& reason);
    // Removes the view from the stage (once it had loaded) and disposes it; the pending
    // deferred is handed back.
    Deferred release(bool loaded);

    std::optional<std::string> m_deviceId;
    std::string m_appId;
    std::string m_os;
    std::string m_serviceUrl;
    WebViewMaker m_makeWebView;
    LocalData m_shared{"AnalyticsServiceOrvanta"};
    // One page at a time: the view that loads it and the answer it settles.
    std::unique_ptr<platform::WebView> m_webView;
    std::optional<Deferred> m_pending;
};

}
