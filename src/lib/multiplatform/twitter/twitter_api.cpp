/*
 * Builds a web intent address in steps: tweet collects the parameters, intent turns them into an
 * address, and openURL logs it and hands it to urlOpener. With no opener set, nothing happens
 * after the log line.
 */
#include "lib/multiplatform/twitter/twitter_api.hpp"

#include "lib/log/log.hpp"
#include "lib/utils/string_utils.hpp"

namespace lib {

TwitterAPI::TwitterAPI(std::optional<std::string> viaDefault, std::optional<std::string> hashtagsDefault)
    : viaDefault(std::move(viaDefault)), hashtagsDefault(std::move(hashtagsDefault)) {}

void TwitterAPI::tweet(const std::string& text, const std::string& url, const std::string& via,
                       const std::string& hashtags) {
    Json params{{"text", text}, {"url", url}};
    std::string v = via.empty() ? viaDefault.value_or("") : via;
    std::string h = hashtags.empty() ? hashtagsDefault.value_or("") : hashtags;
    if (!v.empty()) params["via"] = v;
    if (!h.empty()) params["hashtags"] = h;
    intent("tweet", params);
}

void TwitterAPI::intent(const std::string& type, const Json& params) {
    // The type ends the path, so "tweet" gives /intent/tweet. The encoder is passed along so that
    // an & or # inside the text does not break up the query.
    std::string url =
        StringUtils::addParametersToUrl(std::string(kIntentUrl) + "/intent/" + type, params,
                                        [](const std::string& s) { return StringUtils::encodeURIComponent(s); });
    openURL(url);
}

void TwitterAPI::openURL(const std::string& url) {
    Log::use("TwitterAPI").info("openURL:", url);
    if (urlOpener) urlOpener(url);
}

}
