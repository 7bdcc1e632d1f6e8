#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/utils/json.hpp"

namespace lib {

// Text helpers shared by the whole game: number formats for scores, tokens and prices,
// padding, the small markup the news and dialogs use, URL queries, truncation.
// Decimals always come from the number's shortest decimal text (what a person reads),
// never from the binary remainder, so 1.1 stays "1.1". Lengths count characters (UTF-8
// code points), not bytes, so a cut never splits a letter.
class StringUtils {
public:
    using Encoder = std::function<std::string(const std::string&)>;

    // 1234567.5 -> "1,234,567.5"; "-" in front of a negative number.
    static std::string numberFormat(double num, const std::string& decimalSeparator = ".",
                                    const std::string& groupSeparator = ",");
    // One decimal at most, cut not rounded: 5.75 -> "5.7", 1999 -> "1.9K", 1234567 -> "1.2M".
    static std::string numberFormatShort(double num, const std::string& decimalSeparator = ".",
                                         const std::string& thousand = "K", const std::string& million = "M");
    // Rounded (halves upward) to `decimals` (0 to 9; others are clamped), no zeros added.
    static std::string roundNumber(double num, int decimals = 2);
    // Leading zeros up to `padding` characters, the "-" counted: -7 with 3 -> "-07".
    static std::string padNumber(double num, int padding);
    static std::string repeat(const std::string& str, int n);
    static std::vector<std::string> wrap(const std::vector<std::string>& list, const std::string& prefix = "",
                                         const std::string& suffix = "");
    // The first character upper-cased (ASCII and Latin-1 letters), the rest unchanged.
    static std::string ucfirst(const std::string& str);
    // "<" -> "&lt;", ">" -> "&gt;", nothing else.
    static std::string htmlspecialchars(std::string_view str);
    // [b] [u] [i] [color=#rrggbb] [size=n] [big] [small] [center] [url=...] [img] and line
    // breaks to the text fields' HTML subset; markup that matches no rule stays as written.
    static std::string BBCodeToHTML(std::string_view str);

    // Adds each key of `params` (a record) as key=value, joined with "?" or "&"; values are
    // their text, passed through `encoder` when one is given. Keys are not encoded.
    static std::string addParametersToUrl(const std::string& url, const Json& params, const Encoder& encoder = {});
    // The query of an address as a record of texts (values URI-decoded; a piece without "="
    // gets "undefined"). A value that does not decode stays as written.
    static Json getParametersFromUrl(const std::string& url);
    // encodeURIComponent / decodeURIComponent; decoding fails (false) on a bad escape or
    // bytes that are not UTF-8.
    static std::string encodeURIComponent(std::string_view str);
    static bool decodeURIComponent(std::string_view str, std::string& out);

    // At most `len` characters are kept whole; longer: the first len - |suffix| - 1
    // characters and the suffix (only the suffix when that count is below 0).
    static std::string truncate(const std::string& str, int len, const std::string& suffix = "...");
    // In place, every simple value inside `o` becomes its text ("null" for null); returns `o`.
    static Json& stringifyValues(Json& o);
};

}
