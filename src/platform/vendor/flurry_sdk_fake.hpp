/*
 * Stands in for the analytics library in tests by writing its operations down as text lines in
 * call order. The overrides, apart from the support check, format their arguments into one string
 * and go through a shared helper, which either throws or records.
 */
#pragma once
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vendor/flurry_sdk.hpp"

namespace platform {

// A mobile-analytics library that records every call as one line ("startSession KEY",
// "logEvent level_start_3 {...}") and throws from the operations named in `failing`.
class FlurrySdkFake final : public FlurrySdk {
public:
    bool supported = true;
    std::set<std::string> failing;  // operation names, e.g. "logEvent"
    std::vector<std::string> calls;

    bool isSupported() override { return supported; }
    void startSession(const std::string& apiKey) override { call("startSession", apiKey); }
    void endSession() override { call("endSession", ""); }
    void setAppVersion(const std::string& version) override { call("setAppVersion", version); }
    void setUserId(const std::string& userId) override { call("setUserId", userId); }
    void logEvent(const std::string& name, const nlohmann::ordered_json& parameters) override {
        // Null parameters leave just the name; otherwise their compact JSON follows after a space.
        call("logEvent", parameters.is_null() ? name : name + " " + parameters.dump());
    }
    void logError(const std::string& errorId, const std::string& message) override {
        call("logError", errorId + " " + message);
    }

private:
    void call(const std::string& operation, const std::string& argument) {
        // Thrown before recording, so a failed operation leaves no line in `calls`.
        if (failing.count(operation)) throw std::runtime_error(operation + " broke");
        // An empty argument adds no trailing space: endSession is recorded as "endSession".
        calls.push_back(argument.empty() ? operation : operation + " " + argument);
    }
};

}
