#pragma once
#include <optional>
#include <string>

#include "lib/multiplatform/facebook/facebook_api.hpp"

namespace platform {
class SocialSdk;
}

namespace lib {

// The social network on a phone, over its SDK (`sdk`: not owned, outlives this; null where
// the platform has none, which fails every login step). Adds what needs the SDK:
//
//   login(force) -> open session and not forced? loginSuccess, else / on its failure:
//                -> read permissions ["email"] -> publish permissions ["publish_actions"]
//                -> loginSuccess: token and expiry from the SDK, then getInfo -> {id, token}
//   request / share -> the SDK's "apprequests" / "feed" dialog
//   pictures    -> a storage cache "facebook/" (files named by a hash of the address)
//                  in front of a remote folder without time-out
//
// Callbacks handed to the SDK hold only a weak link to this member: an answer that comes
// after a reboot dropped it reaches nothing. The access token never reaches a log line.
class FacebookAPIMobile : public FacebookAPI {
public:
    // Recipients of one request at most.
    static constexpr std::size_t kMaxRequestIds = 50;
    // A session whose expiry the SDK does not know lasts this long from the login.
    static constexpr double kDefaultSessionMs = 86400000;

    FacebookAPIMobile(platform::SocialSdk* sdk, std::optional<std::string> appId,
                      std::optional<std::string> appName = std::nullopt, bool useGpuSurface = true,
                      std::optional<std::string> graphPrefix = std::nullopt);

    bool isAvailable() const override { return m_sdk != nullptr; }
    Promise login(bool forceFacebookReconnection) override;
    void logout() override;
    void trackInstall() override;
    // Resolves the dialog's reply parameters, with `to` gathered into a list of ids.
    Promise request(const std::string& message, const Json& data, const std::string& ids) override;
    // Resolves the dialog's reply parameters as their text.
    Promise share(const std::string& title, const std::string& message, const std::string& url,
                  const std::string& picture, const Json& to = nullptr, const Json& ref = nullptr) override;

    // URL-encoded variables as a record of texts; names "x[n]" gathered into a list "x".
    static Json readReplyParameters(const std::string& params);

protected:
    std::unique_ptr<AssetFolder> makePictureFolder() override;
    // `ids` unchanged below 50 entries, else 50 of them in a uniformly shuffled order.
    std::string getLimitedRequestIds(const std::string& ids) const;

private:
    void readPermissions(const Deferred& login);
    void publishPermissions(const Deferred& login);
    Promise loginSuccess();
    // Opens a dialog; resolves its reply (`params` parsed or as text), or the failure.
    Promise dialog(const std::string& method, const Json& params, bool parseParameters);

    platform::SocialSdk* m_sdk;
};

}
