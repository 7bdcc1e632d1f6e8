/*
 * Finds the install source by loading a tracking page and storing its title, so later calls answer
 * from the store. getOrvantaSource() starts the load, and the view's signals lead to loaded() or
 * failed(). Both end in release(), which takes the view and the pending answer out of the object
 * before the answer is settled. m_pending marks a load in progress and is shared by callers that
 * arrive meanwhile.
 */
#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"

#include "lib/communication/http.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/string_utils.hpp"
#include "platform/runtime/app_stage.hpp"
#include "platform/vendor/web_view_desktop.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AnalyticsServiceOrvanta"); }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A source is a campaign name; a longer title is cut before it is stored.
constexpr std::size_t kMaxTitleChars = 1000;
}

AnalyticsServiceOrvanta::AnalyticsServiceOrvanta(std::optional<std::string> deviceId, std::string appId,
                                                 const platform::AppStage& stage, std::string serviceUrl,
                                                 WebViewMaker makeWebView)
    : m_deviceId(std::move(deviceId)),
      m_appId(std::move(appId)),
      m_os(stage.os()),
      m_serviceUrl(std::move(serviceUrl)),
      m_makeWebView(makeWebView ? std::move(makeWebView) : WebViewMaker(&makeDesktopWebView)) {
    while (!m_serviceUrl.empty() && m_serviceUrl.back() == '/') m_serviceUrl.pop_back();
}

AnalyticsServiceOrvanta::~AnalyticsServiceOrvanta() {
    // A page still loading answers nothing now: its caller learns it failed.
    if (m_pending) release(false).reject("failed");
}

bool AnalyticsServiceOrvanta::isAllowedBase(std::string_view base) {
    if (startsWith(base, "https://")) return base.size() > 8;
    for (std::string_view local : {"http://127.0.0.1", "http://localhost"}) {
        if (startsWith(base, local)) {
            std::string_view rest = base.substr(local.size());
            if (rest.empty() || rest[0] == ':' || rest[0] == '/') return true;
        }
    }
    return false;
}

// App "a b", no device id and system "x" give the query "?app=a%20b&id=&os=x". An absent device id
// is sent as an empty value.
std::string AnalyticsServiceOrvanta::trackingAddress() const {
    if (!isAllowedBase(m_serviceUrl)) return {};
    return m_serviceUrl + kPath + "?app=" + StringUtils::encodeURIComponent(m_appId) +
           "&id=" + StringUtils::encodeURIComponent(m_deviceId.value_or("")) +
           "&os=" + StringUtils::encodeURIComponent(m_os);
}

// The handlers capture nothing from this object, so they may run after it is gone.
void AnalyticsServiceOrvanta::trackInstall() {
    getOrvantaSource().then([](const Value& source) { log().info("trackInstall: tracked", source); },
                            [](const Value& reason) { log().info("trackInstall: failed", reason); });
}

// Tries the cheapest answer first: the stored source, then a load already under way, then a new
// page. An empty stored text counts as no source.
Promise AnalyticsServiceOrvanta::getOrvantaSource() {
    const Json& stored = m_shared.data.contains("source") ? m_shared.data["source"] : Json(nullptr);
    if (stored.is_string() && !stored.get_ref<const std::string&>().empty()) {
        log().info("getOrvantaSource: already detected");
        return Promise::resolvedWith(stored.get<std::string>());
    }
    // A second caller gets the same promise, so one page load serves both.
    if (m_pending) return m_pending->promise();
    std::string address = trackingAddress();
    if (address.empty()) {
        log().warn("getOrvantaSource: no https address of the web service set");
        return Promise::rejectedWith("failed");
    }
    m_webView = m_makeWebView ? m_makeWebView() : nullptr;
    if (!m_webView) {
        log().warn("getOrvantaSource: no web view on this platform");
        return Promise::rejectedWith("failed");
    }
    log().info("getOrvantaSource: detecting", address);
    m_pending.emplace();
    // Taken before loadURL because release() resets m_pending; the caller's promise must not
    // depend on it still being set when loadURL returns.
    Promise answer = m_pending->promise();
    // Both listeners are added before loading starts, so an early answer is not missed. They
    // capture this object, and release() removes them.
    m_webView->signalComplete.add([this] { loaded(); });
    m_webView->signalError.add([this](const std::string& reason) { failed(reason); });
    m_webView->setViewport(0, 0, 1, 1);
    m_webView->loadURL(address);
    return answer;
}

// Requires m_pending to be set. Both members are emptied before the view is disposed, so loaded()
// or failed() called during disposal finds nothing to settle. Listeners go first for the same
// reason.
Deferred AnalyticsServiceOrvanta::release(bool loaded) {
    Deferred result = *m_pending;
    m_pending.reset();
    std::unique_ptr<platform::WebView> view = std::move(m_webView);
    if (view) {
        view->signalComplete.removeAll();
        view->signalError.removeAll();
        if (loaded) view->removeViewport();
        view->dispose();
    }
    return result;
}

void AnalyticsServiceOrvanta::loaded() {
    if (!m_pending || !m_webView) return;
    // The title must be read before release(), which disposes the view. A title of 1200 characters
    // is stored as its first 1000.
    std::string title = m_webView->title();
    if (title.size() > kMaxTitleChars) title.resize(kMaxTitleChars);
    log().info("getOrvantaSource: complete", title);
    Deferred result = release(true);
    if (title.empty()) {
        // A page without a title names no source: nothing is stored.
        result.reject("failed");
        return;
    }
    m_shared.data["source"] = title;
    (void)m_shared.save();  // a failed save is logged by the store; the title is still answered
    result.resolve(title);
}

void AnalyticsServiceOrvanta::failed(const std::string& reason) {
    if (!m_pending) return;
    log().info("getOrvantaSource: request failed", reason);
    release(false).reject("failed");
}

// A reply that is not text is reported as a success with an empty body, while a failed request
// passes its reason as text.
std::unique_ptr<platform::WebView> AnalyticsServiceOrvanta::makeDesktopWebView() {
    return std::make_unique<platform::WebViewDesktop>([](const std::string& url, platform::WebViewDesktop::Done done) {
        Http::request("GET", url, Value(nullptr), false, kTimeoutMs)
            .then(
                [done](const Value& body) {
                    done(true, body.isString() ? body.str() : std::string());
                    return Value();
                },
                [done](const Value& reason) {
                    done(false, reason.toString());
                    return Value();
                });
    });
}

}
