/*
 * Formats numbers, edits UTF-8 text, and builds and parses URL parameters. numberFormat,
 * numberFormatShort and roundNumber hand non-finite input to numberToString first, because the
 * decimalText they share expects a finite, non-negative value; they add sign, separators and units
 * around its digits themselves. Texts are UTF-8 bytes, so truncate counts characters through
 * sequenceLength, and decodeURIComponent accepts only results that validUtf8 passes.
 * getParametersFromUrl relies on that decoder and keeps the raw text when it fails.
 * stringifyValues rewrites the tree it is given in place.
 */
#include "lib/utils/string_utils.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "lib/log/log.hpp"
#include "lib/utils/detail/member_index.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/object_utils.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("StringUtils"); }

// The shortest round-trip decimal digits of a non-negative finite number, written out in
// full (no exponent): 1.1 -> {"1", "1"}, 1e21 -> {"1000000000000000000000", ""}.
struct DecimalText {
    std::string integer;
    std::string fraction;
};

// Takes digits and exponent from the scientific form and places the point by hand. 0.05 comes as
// "5e-02": digits "5", exponent -2, n = -1, so the fraction is one zero and then 5. The input must
// be finite, since "inf" has no exponent to find.
DecimalText decimalText(double absValue) {
    if (absValue == 0) return {"0", ""};
    // Ample room: the shortest form has at most 17 digits plus the point and the exponent.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    auto ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    int exponent = 0;
    std::string_view exp = sci.substr(ePos + 1);
    // from_chars takes a minus sign but not a plus.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;  // value = 0.digits x 10^n
    // All digits lie before the point: 1500 is "1.5e+03", so digits "15", k = 2 and n = 4 call for
    // two more zeros.
    if (n >= k) return {digits + std::string(static_cast<std::size_t>(n - k), '0'), ""};
    // The point falls inside the digits: 12.5 has digits "125" and n = 2, giving "12" and "5".
    if (n > 0) return {digits.substr(0, static_cast<std::size_t>(n)), digits.substr(static_cast<std::size_t>(n))};
    return {"0", std::string(static_cast<std::size_t>(-n), '0') + digits};
}

std::string integerText(double absInteger) { return decimalText(absInteger).integer; }

std::string groupDigits(const std::string& digits, const std::string& separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in where the number of digits left is a multiple of three: "1234567"
        // gets one before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Byte length of the UTF-8 sequence starting with `lead`; stray bytes count as one.
std::size_t sequenceLength(unsigned char lead) {
    // Bytes from 0xF8 up start no valid sequence and count as one, as continuation bytes do, so a
    // loop stepping by this result always moves on.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t codePoints(const std::string& s) {
    std::size_t count = 0;
    // A sequence cut off at the end can carry i past the size; it still counts as one character.
    for (std::size_t i = 0; i < s.size(); i += sequenceLength(static_cast<unsigned char>(s[i]))) ++count;
    return count;
}

// The first `n` characters of `s`.
std::string firstCodePoints(const std::string& s, std::size_t n) {
    std::size_t i = 0;
    for (; i < s.size() && n > 0; --n) i += sequenceLength(static_cast<unsigned char>(s[i]));
    return s.substr(0, std::min(i, s.size()));
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward lies beyond U+10FFFF, so
        // they get length 0 and fail. So does a continuation byte where a lead is due.
        std::size_t len = c < 0x80                  ? 1
                          : (c >= 0xC2 && c < 0xE0) ? 2
                          : (c >= 0xE0 && c < 0xF0) ? 3
                          : (c >= 0xF0 && c < 0xF5) ? 4
                                                    : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t j = 1; j < len; ++j)
            if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void stringifyAt(Json& o, int depth) {
    if (depth >= ObjectUtils::kMaxDepth) {
        log().error("stringifyValues: deeper than", ObjectUtils::kMaxDepth, "levels, left as is");
        return;
    }
    // Containers are kept and walked, and texts stay as they are, so a second run changes nothing.
    // Numbers, booleans and null become their text, such as 5 to "5".
    for (auto& member : o) {
        if (member.is_object() || member.is_array()) stringifyAt(member, depth + 1);
        else if (!member.is_string()) member = ObjectUtils::toText(member);
    }
}

}

// Only the integer part is grouped: -1234.5 with "." and "," gives "-1,234.5". Negative zero is
// not below 0 and prints without a sign.
std::string StringUtils::numberFormat(double num, const std::string& decimalSeparator,
                                      const std::string& groupSeparator) {
    if (!std::isfinite(num)) return numberToString(num);
    DecimalText t = decimalText(std::fabs(num));
    std::string out = num < 0 ? "-" : "";
    out += groupDigits(t.integer, groupSeparator);
    if (!t.fraction.empty()) out += decimalSeparator + t.fraction;
    return out;
}

// Cuts and never rounds: 1999 gives 1.9 and the thousand suffix. For 2340000 unit is 2 and below
// is 2340; 2340 / 100 cut to 23 leaves digit 3, hence 2.3 and the million suffix. A zero digit is
// dropped, so 5000 is 5 and the suffix.
std::string StringUtils::numberFormatShort(double num, const std::string& decimalSeparator, const std::string& thousand,
                                           const std::string& million) {
    if (!std::isfinite(num)) return numberToString(num);
    const double a = std::fabs(num);
    const double i = std::trunc(a);
    std::string out;
    if (i < 1000) {
        // Below 1000 there is no suffix, and the fraction is cut to one digit: 12.78 gives 12.7.
        DecimalText t = decimalText(a);
        out = t.integer;
        if (!t.fraction.empty()) out += decimalSeparator + t.fraction.substr(0, 1);
    } else {
        const bool millions = i >= 1'000'000;
        const double unit = millions ? std::trunc(i / 1'000'000) : std::trunc(i / 1000);
        // The digit after the unit: the hundreds of i for thousands, of i / 1000 for millions.
        const double below = millions ? std::trunc(i / 1000) : i;
        const auto digit = static_cast<int>(std::fmod(std::trunc(below / 100), 10));
        out = integerText(unit);
        if (digit != 0) out += decimalSeparator + static_cast<char>('0' + digit);
        out += millions ? million : thousand;
    }
    return (num < 0 ? "-" : "") + out;
}

// Halves go toward positive infinity because of floor(x + 0.5): 1.25 to one decimal runs 12.5, 13,
// 1.3, while -2.5 to none is -2. Trailing zeros are dropped, so the text may have fewer decimals
// than asked for.
std::string StringUtils::roundNumber(double num, int decimals) {
    decimals = std::clamp(decimals, 0, 9);  // the factor must fit 32 bits unsigned
    std::uint32_t factor = 1;
    for (int i = 0; i < decimals; ++i) factor *= 10;
    if (!std::isfinite(num)) return numberToString(num);
    double scaled = num * factor;
    // A number so large that scaling overflows is kept as it is.
    double rounded = std::isfinite(scaled) ? std::floor(scaled + 0.5) / factor : num;
    // Keeps a sign off zero: -0.4 to no decimals gives "0".
    if (rounded == 0) return "0";
    DecimalText t = decimalText(std::fabs(rounded));
    std::string fraction = t.fraction.substr(0, static_cast<std::size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = rounded < 0 ? "-" : "";
    out += t.integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string StringUtils::padNumber(double num, int padding) {
    std::string own = numberToString(num);
    // The width counts the whole text, sign and point included: -5 padded to 4 needs two zeros,
    // which go after the sign, giving "-005". A number already wide enough gets none.
    int zeros = padding - static_cast<int>(own.size());
    std::string out = num < 0 ? "-" : "";
    if (zeros > 0) out += std::string(static_cast<std::size_t>(zeros), '0');
    return out + numberToString(std::fabs(num));
}

std::string StringUtils::repeat(const std::string& str, int n) {
    std::string out;
    // Zero or a negative n gives an empty text.
    for (int i = 0; i < n; ++i) out += str;
    return out;
}

std::vector<std::string> StringUtils::wrap(const std::vector<std::string>& list, const std::string& prefix,
                                           const std::string& suffix) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& item : list) out.push_back(prefix + item + suffix);
    return out;
}

std::string StringUtils::ucfirst(const std::string& str) {
    if (str.empty()) return str;
    std::string out = str;
    // Without the cast, bytes above 0x7F would be negative where char is signed, and the
    // comparison with 0xC3 would fail.
    auto c0 = static_cast<unsigned char>(out[0]);
    if (c0 >= 'a' && c0 <= 'z') {
        out[0] = static_cast<char>(c0 - 'a' + 'A');
    } else if (c0 == 0xC3 && out.size() > 1) {
        // Latin-1 letters a-grave to y-acute (U+00E0-U+00FE, not the division sign), and y-diaeresis.
        auto c1 = static_cast<unsigned char>(out[1]);
        // Upper and lower case lie 0x20 apart in this block: C3 A9 (U+00E9) becomes C3 89
        // (U+00C9). The capital of y-diaeresis lies outside it, so there both bytes are replaced.
        if (c1 >= 0xA0 && c1 <= 0xBE && c1 != 0xB7) out[1] = static_cast<char>(c1 - 0x20);
        else if (c1 == 0xBF) out.replace(0, 2, "\xC5\xB8");
    }
    return out;
}

// Ampersands and quotes pass through, so an entity already in the text keeps its meaning.
// BBCodeToHTML starts with this and escapes quotes itself where it writes addresses.
std::string StringUtils::htmlspecialchars(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string StringUtils::addParametersToUrl(const std::string& url, const Json& params, const Encoder& encoder) {
    std::string out = url;
    if (!params.is_object()) return out;
    // A URL that already has a query is continued: "p?a=1" with a member b of 2 gives "p?a=1&b=2".
    const char* separator = url.find('?') != std::string::npos ? "&" : "?";
    for (const auto& [key, value] : params.items()) {
        std::string text = ObjectUtils::toText(value);
        // Only the value passes through the encoder; the key is written as it is.
        out += separator + key + "=" + (encoder ? encoder(text) : text);
        separator = "&";
    }
    return out;
}

Json StringUtils::getParametersFromUrl(const std::string& url) {
    Json out = Json::object();
    if (url.empty()) return out;
    // Keeps what follows the last slash and, in that, what follows the last question mark:
    // "x/page?a=1&b" becomes "a=1&b".
    std::string query = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    query = query.substr(query.rfind('?') == std::string::npos ? 0 : query.rfind('?') + 1);
    // Without this check a plain page name would come back as a key.
    if (query.find('=') == std::string::npos) return out;
    detail::MemberIndex index(out.get_ref<Json::object_t&>());
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = std::min(query.find('&', start), query.size());
        std::string piece = query.substr(start, end - start);
        std::size_t eq = piece.find('=');
        std::string key = piece.substr(0, eq);
        // A piece without an equals sign keeps this text as its value, as b does in "a=1&b".
        std::string value = "undefined";
        if (eq != std::string::npos) {
            // The value ends at a second equals sign: "a=b=c" gives "b". Without a second one the
            // unsigned length comes out huge, and substr stops at the end of the piece.
            std::string raw = piece.substr(eq + 1, piece.find('=', eq + 1) - eq - 1);
            if (!decodeURIComponent(raw, value)) {
                log().warn("getParametersFromUrl: bad escape in", key);
                value = raw;
            }
        }
        std::size_t pos = index.find(key, detail::MemberIndex::npos);
        if (pos == detail::MemberIndex::npos) index.append(key, value);
        else index.at(pos) = value;  // a repeated key: the last one wins
        start = end + 1;
    }
    return out;
}

// Works byte by byte, so a character of several bytes becomes several escapes: U+00E9 is C3 A9 and
// gives "%C3%A9".
std::string StringUtils::encodeURIComponent(std::string_view str) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : str) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// out is written only on success, so after a failure the caller's text is as it was. A plus sign
// stays a plus sign.
bool StringUtils::decodeURIComponent(std::string_view str, std::string& out) {
    std::string decoded;
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] != '%') {
            decoded += str[i];
            continue;
        }
        // Both hex digits must be there: a text ending in "%4" fails.
        if (i + 2 >= str.size()) return false;
        int hi = hexValue(str[i + 1]), lo = hexValue(str[i + 2]);
        if (hi < 0 || lo < 0) return false;
        decoded += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Checked on the whole result, since the bytes of one character may come from several escapes;
    // "%FF" alone fails.
    if (!validUtf8(decoded)) return false;
    out = std::move(decoded);
    return true;
}

std::string StringUtils::truncate(const std::string& str, int len, const std::string& suffix) {
    const auto length = static_cast<long long>(codePoints(str));
    if (length <= len) return str;
    // Keeps one character less than the suffix leaves room for: 8 characters cut to 6 with "..."
    // keep 2, giving 5 in all. The signed type lets a missing room show as a negative number, and
    // then the suffix alone is returned.
    long long keep = static_cast<long long>(len) - static_cast<long long>(codePoints(suffix)) - 1;
    if (keep < 0) return suffix;
    return firstCodePoints(str, static_cast<std::size_t>(keep)) + suffix;
}

// Only the members of a record or list are turned into text; a bare value comes back unchanged.
Json& StringUtils::stringifyValues(Json& o) {
    if (o.is_object() || o.is_array()) stringifyAt(o, 0);
    return o;
}

}
