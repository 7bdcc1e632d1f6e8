#pragma once
#include <functional>
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// Posts a short message through the network's web intent in the system browser; nothing
// waits for or reports the outcome. No screen of this build calls it.
class TwitterAPI : public ExternalBaseAPI {
public:
    static constexpr const char* kIntentUrl = "https://twitter.com";

    TwitterAPI(std::optional<std::string> viaDefault = std::nullopt,
               std::optional<std::string> hashtagsDefault = std::nullopt);

    // Empty `via` or `hashtags` fall back to the defaults; still empty, they are left out.
    void tweet(const std::string& text, const std::string& url, const std::string& via = {},
               const std::string& hashtags = {});

    std::optional<std::string> viaDefault;
    std::optional<std::string> hashtagsDefault;
    // Opens an address in the system browser; the start-up sets it where the platform can.
    std::function<void(const std::string& url)> urlOpener;

protected:
    void intent(const std::string& type, const Json& params);
    virtual void openURL(const std::string& url);
};

}
