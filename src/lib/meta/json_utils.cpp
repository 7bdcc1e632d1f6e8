/*
 * Turns records into JSON trees and fills records from them, guided by each record's
 * MetaDescriptor. writeRecord and fillRecord walk the properties; the codecs behind these call the
 * coercion functions here for simple values and come back to the same two functions for nested
 * records. A context passed along carries the depth, which stops endless nesting, and the optional
 * provider that makes nested records. Values of the wrong type are coerced to a fallback such as 0
 * or NaN, in some cases with a log line.
 */
#include "lib/meta/json_utils.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "lib/log/log.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/value.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("JSONUtils"); }

// Plain comparisons do not depend on the locale and accept negative char values, which the
// standard character tests do not.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value as the ordinary text conversion gives it: what the leading-number rules scan.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberToString(value.get<double>());
    return Value(value).toString();
}

// The leading decimal integer of a text (after blanks, with a sign), or none without digits.
std::optional<double> leadingInteger(std::string_view text) {
    // "  -12px" gives -12, "3.9" gives 3, "0x1F" gives 0 and "px" gives none.
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    double n = 0;
    // Summed as a double, so a long run of digits grows large, even to infinity, instead of
    // wrapping; the integer readers clamp it afterwards.
    for (; i < text.size() && isDigit(text[i]); ++i) n = n * 10 + (text[i] - '0');
    return negative ? -n : n;
}

// The leading decimal number of a text ("Infinity" included), or NaN.
double leadingNumber(std::string_view text) {
    // Finds by hand how far the number reaches, then lets from_chars convert that stretch:
    // "1.5e3x" gives 1500, ".5" gives 0.5 and "." gives NaN.
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const double sign = negative ? -1.0 : 1.0;
    if (text.substr(i).starts_with("Infinity")) return sign * std::numeric_limits<double>::infinity();

    // The number starts after the sign because from_chars does not accept a leading '+'; the sign
    // is applied at the end.
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // A trial position: `i` moves past the 'e' only if an exponent digit follows, so "2e+" and
        // "2em" both read as 2.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        } else {
            negativeExponent = false;
        }
    }
    double n = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, n);
    // from_chars reports too large and too small with the same code and leaves `n` untouched, so
    // the exponent's sign decides: "1e999" becomes infinity, "1e-999" becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        n = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return sign * n;
}

// The whole-number part of a value, or none when it holds no number.
std::optional<double> wholeNumber(const Json& value) {
    if (value.is_number()) {
        // Numbers are truncated as numbers: their text would read 1e-7 as 1 and 1e21 as 1.
        const double d = value.get<double>();
        // NaN and the infinities have no whole part; readInt32 and readUInt32 then give 0.
        if (!std::isfinite(d)) return std::nullopt;
        return std::trunc(d);
    }
    return leadingInteger(textOf(value));
}

// A value for a log line: outside data may be long, the line needs only its start.
std::string shown(const Json& value) {
    // The replace handler matters: by default dump throws on invalid UTF-8, and a warning would
    // then break the read it reports on.
    std::string text =
        value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 64) text = text.substr(0, 64) + "...";
    return text;
}

}

namespace detail {

// Arrays and objects count as true-like even when empty, so {} makes the record codec create a
// default record where null does not. The text "0" is true-like too.
bool isFalseLike(const Json& value) {
    if (value.is_null()) return true;
    if (value.is_boolean()) return !value.get<bool>();
    if (value.is_number()) {
        const double d = value.get<double>();
        return d == 0 || std::isnan(d);
    }
    if (value.is_string()) return value.get_ref<const std::string&>().empty();
    return false;
}

// Strict: the number 1 and the text "TRUE" both read as false.
bool readBoolean(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return value.is_string() && value.get_ref<const std::string&>() == "true";
}

// "12 coins" gives 12 and 3000000000 gives 2147483647 with a warning; a value without a number
// gives 0 silently.
std::int32_t readInt32(const Json& value, const JsonReadContext& ctx) {
    const std::optional<double> n = wholeNumber(value);
    if (!n) return 0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // Checked before the cast, since converting an out-of-range double to an integer is undefined.
    // A double holds both limits exactly.
    if (*n < kMin || *n > kMax) {
        log().warn("fromJSON:", std::string(ctx.where), shown(value),
                   "is out of the 32-bit range, read as the nearest");
        return static_cast<std::int32_t>(*n < kMin ? kMin : kMax);
    }
    return static_cast<std::int32_t>(*n);
}

std::uint32_t readUInt32(const Json& value, const JsonReadContext& ctx) {
    const std::optional<double> n = wholeNumber(value);
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    // Unlike readInt32, a value without a number is warned about as well. -0.5 passes: it was
    // truncated to -0, which is not below 0, and reads as 0.
    if (!n || *n < 0) {
        // Counters and balances: wrapping -1 to 4294967295 would hand out a fortune.
        log().warn("fromJSON:", std::string(ctx.where), shown(value), "is not a 32-bit unsigned number, read as 0");
        return 0;
    }
    if (*n > kMax) {
        log().warn("fromJSON:", std::string(ctx.where), shown(value),
                   "is out of the 32-bit range, read as the largest");
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(*n);
}

double readDouble(const Json& value) {
    if (value.is_number()) return value.get<double>();
    return leadingNumber(textOf(value));
}

// Null stays apart from the empty text; a number becomes its text, 5 giving "5".
std::optional<std::string> readText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return textOf(value);
}

Json writeRecord(const Record& record, JsonWriteContext& ctx) {
    const MetaDescriptor& meta = record.meta();
    // The outermost record enters at depth 0, so 32 nested records are written and the next one
    // down becomes null.
    if (ctx.depth >= kMaxRecordDepth) {
        log().error("toJSON: records nested deeper than", kMaxRecordDepth, "written as null, at", meta.className());
        return Json(nullptr);
    }
    ++ctx.depth;
    Json out = Json::object();
    // Room for every member at once: the record's map keeps its keys const, so each time it
    // grows it copies every member written so far, saved data included.
    out.get_ref<Json::object_t&>().reserve(ctx.everyGettable ? meta.properties().size()
                                                             : meta.storedAttributes().size());
    if (ctx.everyGettable) {
        for (const MetaProperty& p : meta.properties()) {
            if (p.gettable()) out[p.name()] = p.write(record, ctx);
        }
    } else {
        // The stored list holds positions in properties(), and its entries are written without
        // asking gettable().
        for (std::size_t index : meta.storedAttributes()) {
            const MetaProperty& p = meta.properties()[index];
            out[p.name()] = p.write(record, ctx);
        }
    }
    // Gives the level back for the siblings: without it, a list of 40 records would reach the
    // limit although each is just one level down.
    --ctx.depth;
    return out;
}

// A merge, not a reset: a property missing from the tree keeps its value, keys without a property
// are ignored, and a tree that is no object changes nothing.
void fillRecord(Record& record, const Json& tree, JsonReadContext& ctx) {
    if (!tree.is_object()) return;
    const MetaDescriptor& meta = record.meta();
    if (ctx.depth >= kMaxRecordDepth) {
        log().error("fromJSON: records nested deeper than", kMaxRecordDepth, "not read, at", meta.className());
        return;
    }
    ++ctx.depth;
    for (const MetaProperty& p : meta.properties()) {
        if (!p.settable()) continue;
        auto it = tree.find(p.name());
        // A key present with null still reaches the property, whose codec decides: a text becomes
        // null, an existing nested record stays.
        if (it != tree.end()) p.read(record, *it, ctx);
    }
    --ctx.depth;
}

// Needs a non-empty provider, which the record codec checks first. The codec stores the result
// without filling it, so the provider has to read `tree` itself.
std::shared_ptr<Record> provideRecord(const std::string& type, const Json& tree, JsonReadContext& ctx) {
    return (*ctx.provider)(type, tree);
}

void reportProvidedClass(const std::string& type, const Record& provided, const JsonReadContext& ctx) {
    log().error("fromJSON:", std::string(ctx.where), "wants a", type, "but the provider made a",
                provided.meta().className(), "(not stored)");
}

}

// The flag travels in the context, so nested records are written with their gettable properties
// too.
Json JSONUtils::toJSONEveryProperty(const Record& record) {
    detail::JsonWriteContext ctx;
    ctx.everyGettable = true;
    return detail::writeRecord(record, ctx);
}

void JSONUtils::fill(Record& instance, const Json& json, const RecordProvider& provider) {
    // The context borrows the provider for this call. The record codec passes none further down,
    // so records inside the ones it fills itself are made by default construction.
    detail::JsonReadContext ctx{&provider, 0, {}};
    detail::fillRecord(instance, json, ctx);
}

}
