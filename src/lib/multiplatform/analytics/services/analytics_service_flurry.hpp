#pragma once
#include <string>

#include "lib/multiplatform/analytics/services/analytics_service.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class AppStage;
class FlurrySdk;
}

namespace lib {

// Flurry mobile analytics through the phone platform's library. A session starts at
// construction with the application key (a setting; never logged); given a stage, the
// session also follows deactivation (stop) and activation (a new session). Events are named
// category + "_" + name with the data record's values as text parameters; errors carry the
// type (+ "_fatal") as id and message. Every library call is guarded and made only when the
// library is there, supported and a key is set. `sdk` and `stage` are not owned and outlive
// this; the stage listeners go with dispose() or destruction.
class AnalyticsServiceFlurry : public AnalyticsService {
public:
    AnalyticsServiceFlurry(platform::FlurrySdk* sdk, std::string apiKey, platform::AppStage* stage = nullptr);
    ~AnalyticsServiceFlurry() override;

    void stop() override;
    void trackAppVersion(const std::string& version) override;
    void trackUserId(const std::string& userId) override;
    void trackEvent(const std::string& category, const std::string& name, const Json& data = nullptr) override;
    void trackError(const std::string& type, bool fatal) override;
    void dispose() override;

    bool isActive() const { return m_sdk != nullptr; }
    // The data record as the library's parameters: texts as they are, numbers as JavaScript
    // writes them, anything else as JSON; null for no data.
    static Json parameters(const Json& data);

private:
    template <class F>
    void guarded(const char* failure, F&& call);
    void detachStage();

    platform::FlurrySdk* m_sdk = nullptr;  // null: nothing is ever sent
    std::string m_apiKey;
    platform::AppStage* m_stage = nullptr;
    platform::SignalConnection m_onDeactivate = 0;
    platform::SignalConnection m_onActivate = 0;
};

}
