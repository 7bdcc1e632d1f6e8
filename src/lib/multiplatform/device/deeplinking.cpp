/*
 * Splits a launch link into scheme, path and parameters, and gives the record back as JSON.
 */
#include "lib/multiplatform/device/deeplinking.hpp"

#include "lib/utils/string_utils.hpp"

namespace lib {

bool Deeplinking::read(const std::vector<std::string>& arguments, Deeplinking& link) {
    if (arguments.empty()) return false;
    const std::string& text = arguments.front();
    std::size_t sep = text.find("://");
    if (text.empty() || sep == std::string::npos) return false;
    Deeplinking fresh;
    fresh.scheme = text.substr(0, sep);
    std::string rest = text.substr(sep + 3);
    fresh.path = rest.substr(0, rest.find('?'));
    fresh.params = StringUtils::getParametersFromUrl(text);
    link = std::move(fresh);
    return true;
}

Json Deeplinking::toJson() const { return Json{{"scheme", scheme}, {"path", path}, {"params", params}}; }

}
