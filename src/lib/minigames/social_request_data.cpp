/*
 * Splits the text of a social request into base, type and detail, checks details, and reduces
 * names to displayable text. The request functions cut at the first separator, and requestType
 * works on the result of requestBaseData. plainName walks a name by code points through
 * nextCodePoint and copies the ones it keeps.
 */
#include "lib/minigames/social_request_data.hpp"

#include <cstdint>

namespace lib {

namespace {

// The next code point of `text` at `pos` (advanced past it), or -1 for a byte that does not
// start a well-formed, shortest-form UTF-8 sequence (then `pos` moves one byte on).
std::int32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    std::int32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return -1;
    }
    if (pos + static_cast<std::size_t>(extra) > text.size()) return -1;
    for (int i = 0; i < extra; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((c & 0xC0) != 0x80) return -1;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // A longer form of a small value is refused: E0 80 AF would decode to 0x2F, below 0x800. pos
    // has not moved past the lead byte yet, so the bytes after it are examined on their own next.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    pos += static_cast<std::size_t>(extra);
    return cp;
}

bool isControl(std::int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// Explicit ranges keep the test independent of the locale and valid for negative char values.
bool isDetailChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

}

std::string requestBaseData(const std::string& data) {
    const auto separator = data.find(kRequestDetailSeparator);
    return separator == std::string::npos ? data : data.substr(0, separator);
}

std::string requestType(const std::string& data) {
    // The detail goes first, so an underscore inside it cannot be taken for the one before the
    // type: "ask:a_b" has no type.
    const std::string base = requestBaseData(data);
    const auto underscore = base.find('_');
    return underscore == std::string::npos ? std::string() : base.substr(underscore + 1);
}

std::string requestDetail(const std::string& data) {
    const auto separator = data.find(kRequestDetailSeparator);
    // Later separators stay in the detail: "ask_x:1:2" gives "1:2", which isValidRequestDetail
    // refuses.
    return separator == std::string::npos ? std::string() : data.substr(separator + 1);
}

bool isValidRequestDetail(std::string_view detail) {
    if (detail.size() > kMaxRequestDetailLength) return false;
    for (char c : detail) {
        if (!isDetailChar(c)) return false;
    }
    return true;
}

std::string plainName(std::string_view name, std::size_t maxLength) {
    std::string out;
    std::size_t kept = 0;
    std::size_t pos = 0;
    // The limit counts kept code points, not bytes, so 24 can take up to 96 bytes. Removed ones
    // use up none of it, and the cut never splits a sequence.
    while (pos < name.size() && kept < maxLength) {
        const std::size_t start = pos;
        const std::int32_t cp = nextCodePoint(name, pos);
        if (cp < 0 || isControl(cp)) continue;
        out.append(name.substr(start, pos - start));
        ++kept;
    }
    return out;
}

}
