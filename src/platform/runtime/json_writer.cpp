#include "platform/runtime/json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of `s` (strict: no overlong forms, no
// surrogates, nothing past U+10FFFF); 0 when there is none, with `bad` set to the length of
// the longest start of one (at least 1), which one U+FFFD replaces, as nlohmann's replacing
// dump does.
std::size_t utf8SequenceAt(std::string_view s, std::size_t& bad) {
    const auto c = static_cast<unsigned char>(s[0]);
    std::size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        if (c == 0xE0) low = 0xA0;   // overlong below
        if (c == 0xED) high = 0x9F;  // surrogates above
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        if (c == 0xF0) low = 0x90;   // overlong below
        if (c == 0xF4) high = 0x8F;  // past U+10FFFF above
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = k < s.size() ? static_cast<unsigned char>(s[k]) : 0;
        if (k >= s.size() || next < low || next > high) {
            bad = k;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return extra + 1;
}

class Writer {
public:
    Writer(const JsonLimits& limits, std::size_t sizeHint) : m_limits(limits) { m_out.reserve(sizeHint); }

    bool value(const Json& v, int depth) {
        switch (v.type()) {
            case Json::value_t::object: {
                if (depth >= m_limits.maxDepth) return refuse("values nest deeper than the limit");
                if (v.size() > m_limits.maxObjectMembers) return refuse("an object has more members than the limit");
                m_out.push_back('{');
                bool first = true;
                for (const auto& [key, member] : v.get_ref<const Json::object_t&>()) {
                    if (!first) m_out.push_back(',');
                    first = false;
                    if (!text(key, "a key is longer than the limit")) return false;
                    m_out.push_back(':');
                    if (!value(member, depth + 1)) return false;
                }
                m_out.push_back('}');
                return roomLeft();
            }
            case Json::value_t::array: {
                if (depth >= m_limits.maxDepth) return refuse("values nest deeper than the limit");
                if (v.size() > m_limits.maxArrayItems) return refuse("an array has more items than the limit");
                m_out.push_back('[');
                bool first = true;
                for (const Json& item : v.get_ref<const Json::array_t&>()) {
                    if (!first) m_out.push_back(',');
                    first = false;
                    if (!value(item, depth + 1)) return false;
                }
                m_out.push_back(']');
                return roomLeft();
            }
            case Json::value_t::string:
                return text(v.get_ref<const std::string&>(), "a text is longer than the limit") && roomLeft();
            case Json::value_t::boolean: m_out += v.get<bool>() ? "true" : "false"; return true;
            case Json::value_t::number_integer: return number(v.get<std::int64_t>());
            case Json::value_t::number_unsigned: return number(v.get<std::uint64_t>());
            case Json::value_t::number_float: return real(v.get<double>());
            case Json::value_t::binary:  // never in a stored value; written as nothing, like null
            case Json::value_t::discarded:
            case Json::value_t::null: m_out += "null"; return true;
        }
        return true;
    }

    bool roomLeft() { return m_out.size() <= m_limits.maxBytes || refuse("the text is larger than the limit"); }
    std::string take() { return std::move(m_out); }
    const std::string& error() const { return m_error; }

private:
    bool refuse(const char* why) {
        m_error = why;
        return false;
    }

    template <class N>
    bool number(N n) {
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
        m_out.append(digits, end);
        return true;
    }

    bool real(double d) {
        if (!std::isfinite(d)) {
            m_out += "null";
            return true;
        }
        char digits[32];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, d);
        const std::string_view written(digits, static_cast<std::size_t>(end - digits));
        m_out += written;
        if (written.find_first_of(".eE") == std::string_view::npos) m_out += ".0";
        return true;
    }

    // A text in quotes, escaped; its length as read back (escapes decoded, bad bytes replaced)
    // is held to the limit.
    bool text(std::string_view s, const char* tooLong) {
        std::size_t decoded = 0;
        m_out.push_back('"');
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t run = i;
            while (run < s.size()) {
                const auto c = static_cast<unsigned char>(s[run]);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++run;
            }
            m_out.append(s.data() + i, run - i);
            decoded += run - i;
            i = run;
            if (i == s.size()) break;
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                std::size_t bad = 0;
                if (const std::size_t length = utf8SequenceAt(s.substr(i), bad)) {
                    m_out.append(s.data() + i, length);
                    decoded += length;
                    i += length;
                } else {
                    m_out += kReplacement;
                    decoded += kReplacement.size();
                    i += bad;
                }
                continue;
            }
            ++decoded;
            ++i;
            switch (c) {
                case '"': m_out += "\\\""; break;
                case '\\': m_out += "\\\\"; break;
                case '\b': m_out += "\\b"; break;
                case '\f': m_out += "\\f"; break;
                case '\n': m_out += "\\n"; break;
                case '\r': m_out += "\\r"; break;
                case '\t': m_out += "\\t"; break;
                default: {
                    static constexpr char hex[] = "0123456789abcdef";
                    m_out += "\\u00";
                    m_out.push_back(hex[c >> 4]);
                    m_out.push_back(hex[c & 15]);
                }
            }
        }
        m_out.push_back('"');
        return decoded <= m_limits.maxStringBytes || refuse(tooLong);
    }

    const JsonLimits& m_limits;
    std::string m_out;
    std::string m_error;
};

}

JsonWrite JsonWriter::write(const Json& value, const JsonLimits& limits, std::size_t sizeHint) {
    Writer writer(limits, std::min(sizeHint, limits.maxBytes));
    JsonWrite result;
    if (writer.value(value, 0) && writer.roomLeft()) {
        result.text = writer.take();
    } else {
        result.error = writer.error();
    }
    return result;
}

}
