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
}  // namespace

AnalyticsServiceOrvanta::AnalyticsServiceOrvanta(std::optional<std::string> deviceId, std::string appId,
                                                 const platform::AppStage& stage, std::string serviceUrl)
    : m_deviceId(std::move(deviceId)),
      m_appId(std::move(appId)),
      m_os(stage.os()),
      m_serviceUrl(std::move(serviceUrl)) {
    while (!m_serviceUrl.empty() && m_serviceUrl.back() == '/') m_serviceUrl.pop_back();
}

AnalyticsServiceOrvanta::~AnalyticsServiceOrvanta() = default;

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

std::string AnalyticsServiceOrvanta::trackingAddress() const {
    if (!isAllowedBase(m_serviceUrl)) return {};
    return m_serviceUrl + kPath + "?app=" + StringUtils::encodeURIComponent(m_appId) +
           "&id=" + StringUtils::encodeURIComponent(m_deviceId.value_or("")) +
           "&os=" + StringUtils::encodeURIComponent(m_os);
}

void AnalyticsServiceOrvanta::trackInstall() {
    getOrvantaSource().then([](const Value& source) { log().info("trackInstall: tracked", source); },
                            [](const Value& reason) { log().info("trackInstall: failed", reason); });
}

Promise AnalyticsServiceOrvanta::getOrvantaSource() {
    const Json& stored = m_shared.data.contains("source") ? m_shared.data["source"] : Json(nullptr);
    if (stored.is_string() && !stored.get_ref<const std::string&>().empty()) {
        log().info("getOrvantaSource: already detected");
        return Promise::resolvedWith(stored.get<std::string>());
    }
    if (m_pending && m_pending->isPending()) return *m_pending;
    std::string address = trackingAddress();
    if (address.empty()) {
        log().warn("getOrvantaSource: no https address of the web service set");
        return Promise::rejectedWith("failed");
    }
    log().info("getOrvantaSource: detecting", address);
    Deferred result;
    m_pending = result.promise();
    std::weak_ptr<int> alive = m_alive;
    Http::request("GET", address, Value(nullptr), false, kTimeoutMs)
        .then(
            [this, alive, result](const Value& body) {
                if (alive.expired()) return result.reject("failed");
                settle(result, body);
            },
            [result](const Value& reason) {
                log().info("getOrvantaSource: request failed", reason);
                result.reject("failed");
            });
    return *m_pending;
}

void AnalyticsServiceOrvanta::settle(const Deferred& result, const Value& body) {
    std::string title = platform::WebViewDesktop::readTitle(body.isString() ? body.str() : std::string());
    log().info("getOrvantaSource: complete", title);
    if (title.empty()) {
        // A page without a title names no source: nothing is stored.
        result.reject("failed");
        return;
    }
    m_shared.data["source"] = title;
    (void)m_shared.save();  // a failed save is logged by the store; the title is still answered
    result.resolve(title);
}

}  // namespace lib
