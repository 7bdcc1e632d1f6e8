#pragma once
#include <string>
#include <string_view>

namespace lib {

// The data text of a social request: "ask_" or "send_", the type, and optionally a detail
// after ':' that the answer carries back unchanged ("ask_episode:2018" is answered with
// "send_episode:2018"), so the asker learns which of its asks a gift answers.

// The character between a request's type and its detail.
constexpr char kRequestDetailSeparator = ':';
// A detail is a short plain token: at most this many of [A-Za-z0-9_.-].
constexpr std::size_t kMaxRequestDetailLength = 32;

// The part of a request's data after its first underscore, without the detail
// ("ask_lives2" -> "lives2", "ask_episode:2018" -> "episode").
std::string requestType(const std::string& data);
// The detail after the separator, empty when there is none ("ask_episode:2018" -> "2018").
std::string requestDetail(const std::string& data);
// The data without its detail ("ask_episode:2018" -> "ask_episode"): what the language keys,
// the pictures and the server's counts know.
std::string requestBaseData(const std::string& data);
// Whether a detail may travel in a request: empty, or a short plain token.
bool isValidRequestDetail(std::string_view detail);

// Names that come from outside the social network's own records (a launch link's
// "<type>_fromName") are shown as plain text and cut to this many characters.
constexpr std::size_t kMaxLinkNameLength = 24;
// The name as plain text: bytes that are not UTF-8 and control characters (C0, DEL, C1, line
// and paragraph separators, direction overrides) removed, then cut to `maxLength` characters.
std::string plainName(std::string_view name, std::size_t maxLength = kMaxLinkNameLength);

}
