/*
 * Builds form bodies and queries from name and value pairs, and makes copies of such texts and of
 * JSON records with chosen values masked. The encoder writes each component separately, so a "&"
 * or "=" inside a value cannot be taken for a separator. The three redactors share isSecret(),
 * which decodes a name before comparing it; redactUrl() cuts out the query and leaves the work to
 * redactForm().
 */
#include "platform/runtime/http_form.hpp"

#include <array>

namespace platform {

namespace {

// Kept in lower case: isSecret() lowers the incoming name, so an entry with a capital would never
// match.
constexpr std::array<std::string_view, 8> kSecretFields = {"sid",       "c",          "facebookauth", "access_token",
                                                           "signature", "signeddata", "receipt",      "pushtoken"};

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The name as a server would read it, in lower case, for matching only.
std::string decodedLowerName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && i + 2 < name.size()) {
            // "%73id" gives 7 and 3, so 7 * 16 + 3 = 115, an "s", and the name reads "sid". A "%"
            // without two hex digits after it stays as it is.
            int hi = hexValue(name[i + 1]);
            int lo = hexValue(name[i + 2]);
            if (hi >= 0 && lo >= 0) {
                c = static_cast<char>(hi * 16 + lo);
                i += 2;
            }
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out.push_back(c);
    }
    return out;
}

bool isSecret(std::string_view name) {
    std::string key = decodedLowerName(name);
    for (auto secret : kSecretFields) {
        if (key == secret) return true;
    }
    return false;
}

}

std::string encodeFormComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits come first: byte 0xE9 becomes "%E9".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string encodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += encodeFormComponent(name);
        out.push_back('=');
        out += encodeFormComponent(value);
    }
    return out;
}

std::string redactForm(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    std::size_t start = 0;
    // The <= lets an empty last pair through, so a body ending in "&" keeps it.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        // A piece without "=" has no value to hide and is copied whole; only the first "=" splits,
        // so "sid=a=b" becomes "sid=***".
        if (eq != std::string_view::npos && isSecret(pair.substr(0, eq))) {
            out.append(pair.substr(0, eq + 1));
            out.append("***");
        } else {
            out.append(pair);
        }
        if (end == body.size()) break;
        out.push_back('&');
        start = end + 1;
    }
    return out;
}

nlohmann::ordered_json redactRecord(const nlohmann::ordered_json& record) {
    if (record.is_array()) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& item : record) out.push_back(redactRecord(item));
        return out;
    }
    if (!record.is_object()) return record;
    auto out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record.items()) {
        // A matching key loses its whole value, even an object or array; other values are searched
        // further down.
        out[key] = isSecret(key) ? nlohmann::ordered_json("***") : redactRecord(value);
    }
    return out;
}

std::string redactUrl(std::string_view url) {
    std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    // Searched from the "?" on; without a "#" the query runs to the end and the last append adds
    // nothing.
    std::size_t fragment = url.find('#', query);
    if (fragment == std::string_view::npos) fragment = url.size();
    std::string out(url.substr(0, query + 1));
    out += redactForm(url.substr(query + 1, fragment - query - 1));
    out.append(url.substr(fragment));
    return out;
}

}
