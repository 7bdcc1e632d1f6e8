/*
 * Looks up texts by key and fills their "{name}" and "{name:filter}" placeholders from a record of
 * params. change replaces the table; t calls lookup, which passes the text to fill when params are
 * given, and fill calls lookup again for a "{name:Lang}" placeholder without a param, so one text
 * can embed another. The chain of keys and the depth count keep that recursion finite. A key with
 * no text comes out as "!{key}".
 */
#include "lib/localization/lang.hpp"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "lib/log/log.hpp"
#include "lib/utils/object_utils.hpp"
#include "lib/utils/string_utils.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

// The keys being filled, innermost first: a "Lang" placeholder naming one of them would
// fill itself without end.
struct Lang::Chain {
    // Both members refer to data in the callers' frames, so a link is valid only during the lookup
    // that made it.
    const std::string& key;
    const Chain* parent;

    bool contains(const std::string& k) const {
        for (const Chain* c = this; c; c = c->parent)
            if (c->key == k) return true;
        return false;
    }
};

namespace {

// The cast is needed because isalnum is undefined for negative values, which the bytes of
// non-ASCII text can be where char is signed.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
bool isFilterChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The comparison also holds for negative zero, which therefore prints as "0" without a sign.
std::string formatNumber(double value) { return value == 0 ? "0" : StringUtils::numberFormat(value, ".", ","); }
std::string formatNumberShort(double value) { return value == 0 ? "0" : StringUtils::numberFormatShort(value); }

// "{" name [":" filter] "}" at `pos`; on success `end` is just past the "}".
bool parsePlaceholder(const std::string& text, std::size_t pos, std::string& name, std::string& filter,
                      std::size_t& end) {
    // For "{coins:Number}" at 0 the name scan stops at 6, giving "coins"; the filter runs from 7
    // to 12, the "}" is at 13 and `end` becomes 14. Name and filter need at least one character,
    // so "{}" and "{a:}" are no placeholders.
    std::size_t i = pos + 1;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == pos + 1) return false;
    name = text.substr(pos + 1, i - pos - 1);
    filter.clear();
    if (i < text.size() && text[i] == ':') {
        std::size_t f = ++i;
        while (i < text.size() && isFilterChar(text[i])) ++i;
        if (i == f) return false;
        filter = text.substr(f, i - f);
    }
    if (i >= text.size() || text[i] != '}') return false;
    end = i + 1;
    return true;
}

}

Lang::Lang(std::string language, const Json& data, const Filters& filters) {
    change(std::move(language), data);
    m_filters["Number"] = [](const Json& v) { return formatNumber(ObjectUtils::toNumber(v)); };
    m_filters["NumberShort"] = [](const Json& v) { return formatNumberShort(ObjectUtils::toNumber(v)); };
    m_filters["Time"] = [](const Json& v) { return TimeUtils::clock(ObjectUtils::toNumber(v)); };
    // Added last, so a caller's filter replaces a built-in one of the same name.
    for (const auto& [name, filter] : filters) m_filters[name] = filter;
}

void Lang::change(std::string language, const Json& data) {
    m_language = std::move(language);
    m_table.clear();
    // Keys already reported for the old table may be reported once more for the new one.
    m_reportedMissing.clear();
    if (data.is_null()) return;
    if (!data.is_object()) {
        Log::use("Lang").warn("change: the table of", m_language, "is not a record, left empty");
        return;
    }
    std::size_t skipped = 0;
    for (const auto& [key, value] : data.items()) {
        if (value.is_string()) {
            std::string text = value.get<std::string>();
            auto crlf = text.find("\r\n");
            if (crlf != std::string::npos) text.erase(crlf, 1);  // "\r\n" -> "\n"
            m_table[key] = std::move(text);
        } else if (value.is_number() || value.is_boolean()) {
            m_table[key] = ObjectUtils::toText(value);
        } else {
            ++skipped;  // null, lists and records are no texts
        }
    }
    if (skipped > 0) Log::use("Lang").warn("change: entries of", m_language, "that are not texts:", skipped);
}

std::string Lang::deviceLanguage() {
    // The order follows the POSIX precedence of these variables. An empty one is skipped, but the
    // first that is set decides: "de_DE.UTF-8" gives "de", while "C" or "POSIX" ends the search
    // with "en" even if a later variable names a language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code(value);
        if (code.size() < 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
            !std::isalpha(static_cast<unsigned char>(code[1])) || code == "C" || code.rfind("POSIX", 0) == 0)
            break;
        code = code.substr(0, 2);
        for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return code;
    }
    return "en";
}

std::string Lang::t(const std::string& key, const Json& params) const { return lookup(key, params, nullptr, 0); }

std::string Lang::number(double value) const { return formatNumber(value); }

std::string Lang::numberShort(double value) const { return formatNumberShort(value); }

std::string Lang::lookup(const std::string& key, const Json& params, const Chain* chain, int depth) const {
    auto it = m_table.find(key);
    if (it == m_table.end() || it->second.empty()) {
        // The handler is tested before the insert, so a key missed while none is set isn't marked
        // as reported. An empty text counts as missing too.
        if (m_onMissing && m_reportedMissing.insert(key).second) m_onMissing(key);
        std::string missing = "!{";
        missing.append(key).append("}");
        return missing;
    }
    // Null params return the text with its placeholders visible, whereas an empty record still
    // goes through fill: "Hi {name}" then becomes "Hi ".
    if (params.is_null()) return it->second;
    Chain link{key, chain};
    return fill(it->second, params, link, depth);
}

std::string Lang::fill(const std::string& text, const Json& params, const Chain& chain, int depth) const {
    std::string out;
    std::string name, filter;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = 0;
        // A "{" that opens no placeholder is copied alone and the scan goes on right after it, so
        // "{{a}" yields "{" and then the value of a.
        if (text[pos] != '{' || !parsePlaceholder(text, pos, name, filter, end)) {
            out += text[pos++];
            continue;
        }
        pos = end;
        const Json* value = nullptr;
        if (params.is_object()) {
            auto found = params.find(name);
            // A null param counts as not given, so a "Lang" placeholder can still fall back to the
            // table.
            if (found != params.end() && !found->is_null()) value = &*found;
        }
        if (value) {
            // An absent or unknown filter prints the value as plain text. A given param thus wins
            // over the table lookup for "{name:Lang}", unless a filter called "Lang" was
            // registered.
            auto f = m_filters.find(filter);
            if (f == m_filters.end() || !f->second) {
                out += ObjectUtils::toText(*value);
                continue;
            }
            try {
                out += f->second(*value);
            } catch (...) {
                // In an embedded text this gives up only that text; the outer one goes on being
                // filled.
                return text;  // a failing filter leaves the whole text unfilled
            }
        } else if (filter == "Lang" && depth + 1 < kMaxLangDepth && !chain.contains(name)) {
            // The embedded text is filled with the same params. If "a" holds "{b:Lang}" and "b"
            // holds "{a:Lang}", filling "a" looks up "b", finds "a" in the chain there and adds
            // nothing. Any other placeholder without a value vanishes from the output as well.
            out += lookup(name, params, &chain, depth + 1);
        }
    }
    return out;
}

}
