#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Form variables in the order they are sent.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: name=value pairs joined by "&"; every byte but
// A-Z a-z 0-9 - _ . ~ is percent-encoded (a blank as %20).
std::string encodeFormComponent(std::string_view text);
std::string encodeForm(const HttpFields& fields);

// Copies of request texts that are safe to log: the values of the session and account
// fields (sid, c, facebookAuth, access_token, signature, signedData, receipt, pushToken) become "***".
// Names are matched after percent-decoding and regardless of letter case, so an encoded or
// capitalised name is redacted too.
std::string redactForm(std::string_view body);
// Redacts the query of an address (between "?" and "#"); the rest is kept.
std::string redactUrl(std::string_view url);
// A copy of a record (a server reply) with the same fields' values, at any depth, as "***".
nlohmann::ordered_json redactRecord(const nlohmann::ordered_json& record);

}
