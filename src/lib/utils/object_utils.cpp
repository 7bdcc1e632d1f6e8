/*
 * Merges, compares, converts and prints dynamic JSON trees, with JavaScript's rules for numbers
 * and loose equality. A merge enters through extendAll, which runs mergeInto once per source; that
 * finds or makes a slot for each member and hands it to mergeMember, which assigns, copies through
 * copyBounded or recurses into mergeInto. The root is level 0 and each step down passes depth + 1,
 * which tooDeep checks against the limit. In number conversion, and in comparison with a simple
 * value, a list is first turned into text and then treated like any other text.
 */
#include "lib/utils/object_utils.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

#include "lib/log/log.hpp"
#include "lib/utils/detail/member_index.hpp"

namespace lib {

namespace {

constexpr const char* kInvalidArguments = "ObjectUtils.extend: invalid arguments";
// A sparse index past a list's end is padded with nulls up to this many entries.
constexpr std::size_t kMaxListPadding = 1024;

Logger& log() { return Log::use("ObjectUtils"); }

bool isContainer(const Json& j) { return j.is_object() || j.is_array(); }

// Null is not simple: looseEquals settles null before it asks this.
bool isSimple(const Json& j) { return j.is_string() || j.is_number() || j.is_boolean(); }

// "12" -> 12; anything that is not a plain decimal index gives false.
bool parseIndex(const std::string& key, std::size_t& index) {
    // Each index has one spelling: "0" passes, "01" and the empty text are refused.
    if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
    // from_chars stops at the first character it cannot use, so the end pointer is checked too:
    // "12a" reads as 12 but leaves "a" over. A minus sign or an overflowing number fails through
    // ec.
    auto res = std::from_chars(key.data(), key.data() + key.size(), index);
    return res.ec == std::errc() && res.ptr == key.data() + key.size();
}

bool isJsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trims, then tries the empty text, the Infinity words, hexadecimal and decimal in that order;
// what fits none is NaN. For " -1.5e2 " the sign is noted, "1.5e2" goes to strtod and the result
// is -150.
double textToNumber(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isJsSpace(text[b])) ++b;
    while (e > b && isJsSpace(text[e - 1])) --e;
    std::string_view s(text.data() + b, e - b);
    if (s.empty()) return 0;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // Summed in a double, so a long text loses precision instead of wrapping around. "0x1F"
        // gives 1 * 16 + 15 = 31.
        double v = 0;
        for (char c : s.substr(2)) {
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return kNaN;
            v = v * 16 + d;
        }
        return v;
    }
    // Only JavaScript's decimal literal: [+-] digits [. digits] [e [+-] digits].
    std::size_t i = 0;
    bool negative = false;
    // Steps past either sign. The empty text has already returned, so s[0] exists.
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    const std::size_t start = i;
    // Counts the digits on both sides of the point together: "5." and ".5" pass, a lone "." has
    // none and is NaN.
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return kNaN;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        // An exponent mark needs digits of its own; strtod would read "1e" as 1 and ignore the
        // rest.
        if (expDigits == 0) return kNaN;
        i = j;
    }
    if (i != s.size()) return kNaN;
    // Validated above, so strtod only sees a plain literal; it rounds overflow to Infinity and
    // underflow to 0 as JavaScript does.
    double v = std::strtod(std::string(s.substr(start)).c_str(), nullptr);
    // The sign is put back last, which also keeps "-0" as negative zero.
    return negative ? -v : v;
}

// The slot of `key` in a record or list, made when missing; null when the target cannot hold it.
Json* memberSlot(Json& target, detail::MemberIndex* index, const std::string& key, std::size_t hint) {
    // A record target needs a non-null index; a list target does not use it and takes the key as a
    // position.
    if (target.is_object()) {
        std::size_t pos = index->find(key, hint);
        return pos == detail::MemberIndex::npos ? &index->append(key, Json()) : &index->at(pos);
    }
    std::size_t i = 0;
    if (!parseIndex(key, i)) {
        log().warn("extend: a list cannot take the member", key);
        return nullptr;
    }
    // With 3 entries, index 1026 is still accepted and 1027 is refused, so one stray key cannot
    // make a huge list.
    if (i >= target.size() + kMaxListPadding) {
        log().error("extend: list index too far past the end", key);
        return nullptr;
    }
    while (target.size() <= i) target.push_back(nullptr);
    // The pointer holds only until the target grows again, so it has to be used before the next
    // member is added.
    return &target[i];
}

void mergeInto(bool deep, Json& target, const Json& source, int depth);

// Past the limit a container member is left out (checked before its slot is made).
bool tooDeep(bool deep, const Json& value, int depth) {
    // Only containers in a deep merge are limited. The member would sit at level depth + 1, so
    // with a limit of 64 a container at level 63 is kept and one at level 64 is dropped.
    if (!deep || !isContainer(value) || depth + 1 < ObjectUtils::kMaxDepth) return false;
    log().error("extend: deeper than", ObjectUtils::kMaxDepth, "levels, member not copied");
    return true;
}

// What merging into an empty container gives, built directly: the source's keys are unique,
// so no member needs looking up.
Json copyBounded(const Json& value, int depth) {
    if (!isContainer(value)) return value;
    Json out = value.is_array() ? Json::array() : Json::object();
    if (value.is_array()) {
        auto& list = out.get_ref<Json::array_t&>();
        list.reserve(value.size());
        for (const auto& e : value)
            if (!tooDeep(true, e, depth)) list.push_back(copyBounded(e, depth + 1));
    } else {
        // Appends to the vector beneath the ordered record, because the record's own insertion
        // would compare the key with the members already there.
        auto& members = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
        members.reserve(value.size());
        for (const auto& [key, e] : value.items())
            if (!tooDeep(true, e, depth)) members.emplace_back(key, copyBounded(e, depth + 1));
    }
    return out;
}

void mergeMember(bool deep, Json& slot, const Json& value, int depth) {
    // A shallow merge replaces the member whole, container or not. A deep one does so for simple
    // values and null, so a null in the source overwrites what the target had.
    if (!deep || !isContainer(value)) {
        slot = value;
        return;
    }
    // A member that is not a container cannot take keys: it becomes a fresh copy of the source.
    if (!isContainer(slot)) {
        slot = copyBounded(value, depth + 1);
        return;
    }
    // Both are containers but may differ in kind; mergeInto handles the mixed pairs.
    mergeInto(true, slot, value, depth + 1);
}

// List into list goes by position. The other pairings go through text keys: a record's member "2"
// lands in a list's third entry, and a list's third entry becomes a record's member "2".
void mergeInto(bool deep, Json& target, const Json& source, int depth) {
    if (!isContainer(source)) return;  // no enumerable keys
    if (!isContainer(target)) {
        log().error("extend: the target is neither a record nor a list");
        return;
    }
    if (target.is_array() && source.is_array()) {
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (tooDeep(deep, source[i], depth)) continue;
            while (target.size() <= i) target.push_back(nullptr);
            mergeMember(deep, target[i], source[i], depth);
        }
        return;
    }
    // Only a record has members to look up by key; for a list target this stays empty and
    // memberSlot gets null.
    std::optional<detail::MemberIndex> index;
    if (target.is_object()) index.emplace(target.get_ref<Json::object_t&>());
    std::size_t position = 0;
    auto one = [&](const std::string& key, const Json& value) {
        // Counted before the depth check, so the hint stays the member's position in the source
        // even after one was skipped.
        const std::size_t hint = position++;
        if (tooDeep(deep, value, depth)) return;
        if (Json* slot = memberSlot(target, index ? &*index : nullptr, key, hint))
            mergeMember(deep, *slot, value, depth);
    };
    if (source.is_object()) {
        for (const auto& [key, value] : source.items()) one(key, value);
    } else {
        for (std::size_t i = 0; i < source.size(); ++i) one(std::to_string(i), source[i]);
    }
}

// Writes the value's own line first and then its members one tab deeper, so a container appears
// both as whole text and member by member.
std::string indentedText(const Json& instance, const std::string& desc, const std::string& indent, int depth) {
    std::string out = indent + desc + ": " + ObjectUtils::toText(instance) + "\n";
    if (!isContainer(instance)) return out;
    if (depth + 1 >= ObjectUtils::kMaxDepth) {
        log().error("toIndentedString: deeper than", ObjectUtils::kMaxDepth, "levels, members left out");
        return out;
    }
    if (instance.is_object()) {
        for (const auto& [key, value] : instance.items()) out += indentedText(value, key, indent + "\t", depth + 1);
    } else {
        for (std::size_t i = 0; i < instance.size(); ++i)
            out += indentedText(instance[i], std::to_string(i), indent + "\t", depth + 1);
    }
    return out;
}

}

bool ObjectUtils::isArrayLike(const Json& o) { return o.is_array() || (o.is_object() && o.contains("length")); }

bool ObjectUtils::isArrayLike(const Value& o) { return o.isList() || (o.isJson() && isArrayLike(o.json())); }

bool ObjectUtils::isBasicType(std::type_index type) {
    return type == typeid(bool) || type == typeid(std::int32_t) || type == typeid(std::uint32_t) ||
           type == typeid(double) || type == typeid(std::string);
}

// Without the container check, size() would give 1 for a number or a text.
std::size_t ObjectUtils::length(const Json& obj) { return isContainer(obj) ? obj.size() : 0; }

std::vector<std::string> ObjectUtils::keys(const Json& obj) {
    std::vector<std::string> out;
    if (obj.is_object()) {
        for (const auto& [key, value] : obj.items()) out.push_back(key);
    } else if (obj.is_array()) {
        for (std::size_t i = 0; i < obj.size(); ++i) out.push_back(std::to_string(i));
    }
    return out;
}

std::vector<Json> ObjectUtils::values(const Json& obj) {
    std::vector<Json> out;
    if (isContainer(obj))
        for (const auto& v : obj) out.push_back(v);
    return out;
}

Json& ObjectUtils::extendAll(bool deep, Json& target, const std::vector<const Json*>& sources) {
    // Checked before the target is touched, so a throw leaves it as it was.
    if (sources.empty()) {
        log().error(kInvalidArguments);
        throw std::invalid_argument(kInvalidArguments);
    }
    if (target.is_null()) target = Json::object();
    // Sources apply in list order, so a later one wins over an earlier one; null pointers are
    // skipped.
    for (const Json* source : sources)
        if (source) mergeInto(deep, target, *source, 0);
    return target;
}

bool ObjectUtils::looseEquals(const Json& a, const Json& b) {
    // Null must be settled here: it is neither simple nor a container, so further down it would
    // reach the last line and recurse without end.
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    if (a.is_string() && b.is_string()) return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    if (a.is_boolean() && b.is_boolean()) return a.get<bool>() == b.get<bool>();
    // Signed integers are compared exactly; as doubles, two different ones beyond 2^53 could round
    // to the same value. is_number_integer is also true for unsigned numbers, hence the extra
    // tests.
    if (a.is_number_integer() && b.is_number_integer() && !a.is_number_unsigned() && !b.is_number_unsigned())
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    // Mixed kinds meet as numbers: "1" against true is 1 == 1. A text that is no number becomes
    // NaN and equals nothing here.
    if (isSimple(a) && isSimple(b)) return toNumber(a) == toNumber(b);
    if (isContainer(a) && isContainer(b)) return &a == &b;
    // One list or record against a simple value: through the container's text.
    return isContainer(a) ? looseEquals(Json(toText(a)), b) : looseEquals(a, Json(toText(b)));
}

double ObjectUtils::toNumber(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return 0;
        case Json::value_t::boolean: return value.get<bool>() ? 1 : 0;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return value.get<double>();
        case Json::value_t::string: return textToNumber(value.get_ref<const std::string&>());
        case Json::value_t::array: return textToNumber(toText(value));
        default: return std::numeric_limits<double>::quiet_NaN();
    }
}

std::string ObjectUtils::toText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return Value(value).toString();
}

std::string ObjectUtils::toIndentedString(const Json& instance, const std::string& desc, const std::string& indent) {
    return indentedText(instance, desc, indent, 0);
}

}
