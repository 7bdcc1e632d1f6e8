#include "platform/runtime/json_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The bytes a text copies as they are: printable ASCII apart from the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// The text goes into a buffer written through a cursor: room is made once for each value (a
// number's digits, a text's bytes), not checked for every character as appending would.
class Writer {
public:
    Writer(const JsonLimits& limits, std::size_t sizeHint) : m_limits(limits) {
        m_out.resize(std::max<std::size_t>(sizeHint, 256));
        m_at = m_out.data();
        m_end = m_at + m_out.size();
    }

    bool value(const Json& v, int depth) {
        switch (v.type()) {
            case Json::value_t::object: {
                if (depth >= m_limits.maxDepth) return refuse("values nest deeper than the limit");
                const auto& members = v.get_ref<const Json::object_t&>();
                if (members.size() > m_limits.maxObjectMembers)
                    return refuse("an object has more members than the limit");
                put('{');
                bool first = true;
                for (const auto& [key, member] : members) {
                    if (!first) put(',');
                    first = false;
                    if (!text(key, "a key is longer than the limit")) return false;
                    put(':');
                    if (!value(member, depth + 1)) return false;
                }
                put('}');
                return roomLeft();
            }
            case Json::value_t::array: {
                if (depth >= m_limits.maxDepth) return refuse("values nest deeper than the limit");
                const auto& items = v.get_ref<const Json::array_t&>();
                if (items.size() > m_limits.maxArrayItems) return refuse("an array has more items than the limit");
                put('[');
                bool first = true;
                for (const Json& item : items) {
                    if (!first) put(',');
                    first = false;
                    if (!value(item, depth + 1)) return false;
                }
                put(']');
                return roomLeft();
            }
            case Json::value_t::string:
                return text(v.get_ref<const std::string&>(), "a text is longer than the limit") && roomLeft();
            case Json::value_t::boolean: put(v.get_ref<const bool&>() ? "true" : "false"); return true;
            case Json::value_t::number_integer: return number(v.get_ref<const std::int64_t&>());
            case Json::value_t::number_unsigned: return number(v.get_ref<const std::uint64_t&>());
            case Json::value_t::number_float: return real(v.get_ref<const double&>());
            case Json::value_t::binary:  // never in a stored value; written as nothing, like null
            case Json::value_t::discarded:
            case Json::value_t::null: put("null"); return true;
        }
        return true;
    }

    bool roomLeft() { return size() <= m_limits.maxBytes || refuse("the text is larger than the limit"); }
    std::string take() {
        m_out.resize(size());
        return std::move(m_out);
    }
    const std::string& error() const { return m_error; }

private:
    bool refuse(const char* why) {
        m_error = why;
        return false;
    }

    std::size_t size() const { return static_cast<std::size_t>(m_at - m_out.data()); }

    // Makes room for `n` more bytes at the cursor.
    void room(std::size_t n) {
        if (static_cast<std::size_t>(m_end - m_at) >= n) return;
        const std::size_t used = size();
        m_out.resize(std::max(m_out.size() * 2, used + n));
        m_at = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }
    void put(char c) {
        room(1);
        *m_at++ = c;
    }
    // Bytes for which room was made.
    void copy(const char* bytes, std::size_t n) {
        std::memcpy(m_at, bytes, n);
        m_at += n;
    }
    void put(std::string_view bytes) {
        room(bytes.size());
        copy(bytes.data(), bytes.size());
    }

    template <class N>
    bool number(N n) {
        room(24);
        m_at = std::to_chars(m_at, m_end, n).ptr;
        return true;
    }

    bool real(double d) {
        if (!std::isfinite(d)) {
            put("null");
            return true;
        }
        room(34);
        char* start = m_at;
        m_at = std::to_chars(m_at, m_end, d).ptr;
        for (const char* c = start; c < m_at; ++c) {
            if (*c == '.' || *c == 'e' || *c == 'E') return true;
        }
        copy(".0", 2);
        return true;
    }

    // A text in quotes, escaped; its length as read back (escapes decoded, bad bytes replaced)
    // is held to the limit.
    bool text(std::string_view s, const char* tooLong) {
        std::size_t decoded = 0;
        // Room for the text as it is with its quotes: what it takes unless it needs escapes
        // or replacements, which make their own room.
        room(s.size() + 2);
        *m_at++ = '"';
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t run = i;
            while (run < s.size() && kPlain[static_cast<unsigned char>(s[run])]) ++run;
            copy(s.data() + i, run - i);
            decoded += run - i;
            i = run;
            if (i == s.size()) break;
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                std::size_t bad = 0;
                if (const std::size_t length = utf8SequenceAt(s.substr(i), bad)) {
                    copy(s.data() + i, length);
                    decoded += length;
                    i += length;
                } else {
                    room(kReplacement.size() + s.size() - i + 1);
                    copy(kReplacement.data(), kReplacement.size());
                    decoded += kReplacement.size();
                    i += bad;
                }
                continue;
            }
            ++decoded;
            ++i;
            // An escape takes up to six bytes for the one of the text, and the closing quote
            // keeps its room.
            room(6 + s.size() - i + 1);
            switch (c) {
                case '"': copy("\\\"", 2); break;
                case '\\': copy("\\\\", 2); break;
                case '\b': copy("\\b", 2); break;
                case '\f': copy("\\f", 2); break;
                case '\n': copy("\\n", 2); break;
                case '\r': copy("\\r", 2); break;
                case '\t': copy("\\t", 2); break;
                default: {
                    static constexpr char hex[] = "0123456789abcdef";
                    const char escape[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                    copy(escape, 6);
                }
            }
        }
        *m_at++ = '"';
        return decoded <= m_limits.maxStringBytes || refuse(tooLong);
    }

    const JsonLimits& m_limits;
    std::string m_out;
    char* m_at = nullptr;
    char* m_end = nullptr;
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
