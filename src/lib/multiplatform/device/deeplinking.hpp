#pragma once
#include <string>
#include <vector>

#include "lib/utils/json.hpp"

namespace lib {

// The link that launched the app ("game://level/start?x=1"): kept by the device member and
// replaced at each launch that carries a link.
struct Deeplinking {
    std::string scheme;
    std::string path;
    Json params = Json::object();  // texts only, URI-decoded

    // Reads the first launch argument into `link` when it is a link (a non-empty text holding
    // "://"); anything else leaves `link` as it was. True when the record was replaced.
    static bool read(const std::vector<std::string>& arguments, Deeplinking& link);

    Json toJson() const;
};

}
