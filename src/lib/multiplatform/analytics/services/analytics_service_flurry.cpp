/*
 * Forwards reports to the Flurry library through one wrapper, `guarded`, which does nothing
 * without a usable library and turns exceptions into log lines. The constructor decides once
 * whether the library is usable and starts the session. With a stage given, its listeners end and
 * restart that session. They capture this object, so they must be removed before it goes.
 */
#include "lib/multiplatform/analytics/services/analytics_service_flurry.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "lib/utils/json_text.hpp"
#include "lib/utils/number_text.hpp"
#include "platform/runtime/app_stage.hpp"
#include "platform/vendor/flurry_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("AnalyticsServiceFlurry"); }

// Text is tested first so that it goes out without JSON quotes. Numbers pass through double, so 5
// and 5.0 give the same text.
std::string parameterText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberToString(value.get<double>());
    return jsonText(value);
}
}

// Arguments built inside `call` are covered too: a std::exception thrown while converting data is
// logged under `failure`, just like one from the library.
template <class F>
void AnalyticsServiceFlurry::guarded(const char* failure, F&& call) {
    if (!m_sdk) return;
    try {
        call(*m_sdk);
    } catch (const std::exception& e) {
        log().error(failure, e.what());
    }
}

AnalyticsServiceFlurry::AnalyticsServiceFlurry(platform::FlurrySdk* sdk, std::string apiKey, platform::AppStage* stage)
    : m_apiKey(std::move(apiKey)) {
    try {
        if (!sdk || !sdk->isSupported()) {
            log().info("not supported");
            return;
        }
        if (m_apiKey.empty()) {
            log().info("no application key set: nothing is sent");
            return;
        }
        // Set only after the support and key checks, because a non-null m_sdk is what lets
        // `guarded` make calls.
        m_sdk = sdk;
        m_sdk->startSession(m_apiKey);
    } catch (const std::exception& e) {
        log().error("init failed", e.what());  // the library stays set: each later call is guarded
    }
    if (m_sdk && stage) {
        m_stage = stage;
        m_onDeactivate = stage->signalDeactivate.add([this] { stop(); });
        m_onActivate = stage->signalActivate.add([this] {
            guarded("onActivate: startSession failed", [&](platform::FlurrySdk& s) { s.startSession(m_apiKey); });
        });
    }
}

AnalyticsServiceFlurry::~AnalyticsServiceFlurry() { detachStage(); }

// Clearing m_stage makes a second call a no-op, so dispose() followed by the destructor removes
// the listeners once.
void AnalyticsServiceFlurry::detachStage() {
    if (!m_stage) return;
    m_stage->signalDeactivate.remove(m_onDeactivate);
    m_stage->signalActivate.remove(m_onActivate);
    m_stage = nullptr;
}

void AnalyticsServiceFlurry::stop() {
    guarded("stop failed", [](platform::FlurrySdk& s) { s.endSession(); });
}

void AnalyticsServiceFlurry::trackAppVersion(const std::string& version) {
    guarded("trackAppVersion: failed", [&](platform::FlurrySdk& s) { s.setAppVersion(version); });
}

void AnalyticsServiceFlurry::trackUserId(const std::string& userId) {
    guarded("trackUserId: failed", [&](platform::FlurrySdk& s) { s.setUserId(userId); });
}

// A value that is not a record is wrapped under "data": 7 becomes {"data": "7"}. Null stays null
// instead of becoming an empty record.
Json AnalyticsServiceFlurry::parameters(const Json& data) {
    if (data.is_null()) return nullptr;
    Json out = Json::object();
    if (!data.is_object()) {
        out["data"] = parameterText(data);
        return out;
    }
    for (const auto& [key, value] : data.items()) out[key] = parameterText(value);
    return out;
}

void AnalyticsServiceFlurry::trackEvent(const std::string& category, const std::string& name, const Json& data) {
    guarded("trackEvent: failed", [&](platform::FlurrySdk& s) { s.logEvent(category + "_" + name, parameters(data)); });
}

void AnalyticsServiceFlurry::trackError(const std::string& type, bool fatal) {
    // Type "net" is sent as "net" when not fatal and as "net_fatal" when fatal.
    std::string id = fatal ? type + "_fatal" : type;
    guarded("trackError: failed", [&](platform::FlurrySdk& s) { s.logError(id, id); });
}

void AnalyticsServiceFlurry::dispose() {
    detachStage();
    AnalyticsService::dispose();
}

}
