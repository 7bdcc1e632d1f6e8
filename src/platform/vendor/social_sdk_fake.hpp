#pragma once
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/vendor/social_sdk.hpp"

namespace platform {

// A scripted social SDK. Login steps answer from `readAnswers` / `publishAnswers` in turn
// (a success opens the session with `token` and `expirySeconds`, a failure leaves none); with `holdAnswers` set
// they wait until the test calls answerHeld(). Dialogs are recorded and answered by the
// test with answerDialog(reply). Every call is recorded, so a test can see what was asked.
class SocialSdkFake final : public SocialSdk {
public:
    using Json = nlohmann::ordered_json;
    struct Dialog {
        std::string method;
        Json params;
        DialogCallback done;
    };

    std::string appId;
    bool gpuSurface = false;
    bool sessionOpen = false;
    std::string token = "TOKEN-1";
    double expirySeconds = 0;
    std::deque<LoginAnswer> readAnswers;
    std::deque<LoginAnswer> publishAnswers;
    bool holdAnswers = false;
    bool throwOnToken = false;
    std::vector<std::string> steps;  // "read:email", "publish:publish_actions", "close"
    std::vector<std::string> installs;
    std::vector<Dialog> dialogs;
    std::vector<std::pair<LoginCallback, LoginAnswer>> held;

    void init(const std::string& id) override { appId = id; }
    void setUseGpuSurface(bool on) override { gpuSurface = on; }
    bool isSessionOpen() override { return sessionOpen; }
    void openSessionWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) override {
        step("read:", permissions, readAnswers, std::move(done));
    }
    void openSessionWithPublishPermissions(const std::vector<std::string>& permissions, LoginCallback done) override {
        step("publish:", permissions, publishAnswers, std::move(done));
    }
    std::string accessToken() override {
        if (throwOnToken) throw std::runtime_error("token unreadable");
        return sessionOpen ? token : std::string();
    }
    double expirationTime() override { return sessionOpen ? expirySeconds : 0; }
    void closeSessionAndClearTokenInformation() override {
        steps.push_back("close");
        sessionOpen = false;
    }
    void publishInstall(const std::string& id) override { installs.push_back(id); }
    void dialog(const std::string& method, const Json& params, DialogCallback done) override {
        dialogs.push_back({method, params, std::move(done)});
    }

    // Answers the oldest dialog still waiting.
    void answerDialog(const Json& reply) {
        for (Dialog& d : dialogs) {
            if (!d.done) continue;
            auto done = std::move(d.done);
            d.done = nullptr;
            done(reply);
            return;
        }
    }
    void answerHeld() {
        auto pending = std::move(held);
        held.clear();
        for (auto& [done, answer] : pending) settle(done, answer);
    }

private:
    void step(const char* kind, const std::vector<std::string>& permissions, std::deque<LoginAnswer>& answers,
              LoginCallback done) {
        std::string name = kind;
        for (std::size_t i = 0; i < permissions.size(); ++i) name += (i ? "," : "") + permissions[i];
        steps.push_back(name);
        LoginAnswer answer{true, false, ""};
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (holdAnswers) {
            held.emplace_back(std::move(done), answer);
            return;
        }
        settle(done, answer);
    }
    // Each step reopens the session with its permissions: a failed step leaves none open.
    void settle(const LoginCallback& done, const LoginAnswer& answer) {
        sessionOpen = answer.success;
        done(answer);
    }
};

}
