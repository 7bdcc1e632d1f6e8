#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/multiplatform/analytics/services/analytics_service.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/local_data.hpp"

namespace platform {
class AppStage;
}

namespace lib {

// The install-source tracker of the game's web service: on the install report it asks the
// tracking page which campaign brought the player and keeps the answer, the page's title, as
// `source` in the store "AnalyticsServiceOrvanta". The page is fetched as text through the
// game's HTTP client and only its <title> is read: nothing of it is ever run. Every value of
// the address is encoded, and only HTTPS is spoken (plain HTTP to this machine alone, for
// tests). Its other reports end in the base's warning. Nothing retries a failed fetch.
class AnalyticsServiceOrvanta : public AnalyticsService {
public:
    static constexpr const char* kPath = "/en/mobile/tracked.php";
    static constexpr std::uint32_t kTimeoutMs = 10000;

    // `serviceUrl`: the web service's base address, a setting ("https://host"); empty, the
    // tracker is off. The operating system's text is read from the stage now.
    AnalyticsServiceOrvanta(std::optional<std::string> deviceId, std::string appId, const platform::AppStage& stage,
                            std::string serviceUrl);
    ~AnalyticsServiceOrvanta() override;

    void trackInstall() override;
    // The stored source, else the tracking page's title; rejects with "failed".
    Promise getOrvantaSource();

    // The tracking page's address with every value encoded; empty when the base is refused.
    std::string trackingAddress() const;
    // https://..., or http:// to 127.0.0.1 or localhost.
    static bool isAllowedBase(std::string_view base);

private:
    void settle(const Deferred& result, const Value& body);

    std::optional<std::string> m_deviceId;
    std::string m_appId;
    std::string m_os;
    std::string m_serviceUrl;
    LocalData m_shared{"AnalyticsServiceOrvanta"};
    std::optional<Promise> m_pending;  // one fetch at a time
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace lib
