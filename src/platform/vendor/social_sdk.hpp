#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// The social network's phone SDK as the social-network member uses it: the session (open,
// token, expiry), the two permission steps of a login, logout, the install report and the
// request and feed dialogs. Answers come by callback on the loop's thread, once per call.
// The SDK may keep a callback after its caller is gone: callers hand it only callbacks that
// check their owner is still alive. This base is a platform without the SDK: no session,
// every login step fails, every dialog answers nothing.
class SocialSdk {
public:
    struct LoginAnswer {
        bool success = false;
        bool cancelled = false;  // the user closed the dialog
        std::string error;       // the SDK's error text ("APPLICATION_TURNED_OFF", ...)
    };
    using LoginCallback = std::function<void(const LoginAnswer&)>;
    // The dialog's reply record; null when the dialog answered nothing.
    using DialogCallback = std::function<void(const nlohmann::ordered_json& reply)>;

    virtual ~SocialSdk() = default;

    virtual void init(const std::string& appId) { (void)appId; }
    virtual void setUseGpuSurface(bool useGpuSurface) { (void)useGpuSurface; }
    virtual bool isSessionOpen() { return false; }
    virtual void openSessionWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) {
        (void)permissions;
        done(LoginAnswer{false, false, "no social SDK"});
    }
    virtual void openSessionWithPublishPermissions(const std::vector<std::string>& permissions, LoginCallback done) {
        (void)permissions;
        done(LoginAnswer{false, false, "no social SDK"});
    }
    virtual std::string accessToken() { return {}; }
    // Seconds since the epoch; 0 or less when the SDK knows none.
    virtual double expirationTime() { return 0; }
    virtual void closeSessionAndClearTokenInformation() {}
    virtual void publishInstall(const std::string& appId) { (void)appId; }
    virtual void dialog(const std::string& method, const nlohmann::ordered_json& params, DialogCallback done) {
        (void)method, (void)params;
        done(nullptr);
    }
};

}
