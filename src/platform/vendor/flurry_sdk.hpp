#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// The phone platform's mobile-analytics library (Flurry), as its analytics back-end uses it:
// a support check, one session per application key, the session's app version and user id,
// events with a record of parameters, and errors. This base is a platform without it: not
// supported, and every call does nothing. Calls may throw where the library fails; the
// caller guards them. Owned by the start-up; it outlives the back-end.
class FlurrySdk {
public:
    virtual ~FlurrySdk() = default;

    virtual bool isSupported() { return false; }
    virtual void startSession(const std::string& apiKey) { (void)apiKey; }
    virtual void endSession() {}
    virtual void setAppVersion(const std::string& version) { (void)version; }
    virtual void setUserId(const std::string& userId) { (void)userId; }
    // `parameters`: a record of texts, or null for none.
    virtual void logEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
        (void)name, (void)parameters;
    }
    virtual void logError(const std::string& errorId, const std::string& message) { (void)errorId, (void)message; }
};

}
