#include "lib/widgets/text/bitmap_font_utils.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "lib/log/log.hpp"
#include "platform/display/detail/xml_depth.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("BitmapFontUtils"); }

// The integer value of an attribute's text: its whole part ("12.7" counts 12, "-7" counts -7).
// Anything else ("abc", "nan", "", "1e3", a number past 64 bits) is no value.
std::optional<std::int64_t> wholePart(std::string_view text) {
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc()) return std::nullopt;
    if (stop == end) return value;
    if (*stop != '.' || stop + 1 == end) return std::nullopt;
    for (const char* c = stop + 1; c != end; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
    }
    return value;
}

// Changes one attribute's value. A text that is no whole number, or whose change would not
// fit in 64 bits, is left as it came for the font reader to refuse: it never becomes a number
// the reader would take.
using Change = std::function<std::optional<std::int64_t>(std::int64_t)>;

void changeValue(pugi::xml_attribute attribute, const Change& change) {
    std::optional<std::int64_t> value = wholePart(attribute.value());
    std::optional<std::int64_t> changed = value ? change(*value) : std::nullopt;
    if (changed) attribute.set_value(std::to_string(*changed).c_str());
}

// Parses, lets `edit` change every element, writes back; the input itself, with an error in
// the log, when the XML is malformed or nested too deeply.
std::string rewrite(const std::string& xml, const std::function<void(pugi::xml_node)>& edit) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        log().error("malformed font XML");
        return xml;
    }
    if (!platform::detail::xmlDepthWithin(doc)) {
        log().error("font XML refused: nested deeper than", platform::detail::kMaxXmlDepth, "levels");
        return xml;
    }
    // Every element in document order, without recursion.
    for (pugi::xml_node node = doc.first_child(); node;) {
        if (node.type() == pugi::node_element) edit(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
    std::ostringstream out;
    // The depth bound keeps the indentation, and so the text, linear in the input.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

std::string addToCharAttribute(const std::string& xml, const char* attribute, int delta) {
    if (delta == 0) return rewrite(xml, [](pugi::xml_node) {});
    const Change add = [delta](std::int64_t value) -> std::optional<std::int64_t> {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(value, std::int64_t{delta}, &sum)) return std::nullopt;
        return sum;
    };
    return rewrite(xml, [&](pugi::xml_node node) {
        if (std::string_view(node.name()) != "char") return;
        pugi::xml_attribute a = node.attribute(attribute);
        if (a && !std::string_view(a.value()).empty()) changeValue(a, add);
    });
}

}

std::string BitmapFontUtils::scaleFontXML(const std::string& xml, double scale) {
    static const char* const kScaled[] = {"size",  "lineHeight", "scaleW",  "scaleH",  "x",        "y",
                                          "width", "height",     "xoffset", "yoffset", "xadvance", "amount"};
    const Change scaled = [scale](std::int64_t value) -> std::optional<std::int64_t> {
        const double v = std::floor(static_cast<double>(value) * scale);
        // Only what converts back to a 64-bit whole number (NaN fails both tests).
        if (!(v >= -0x1p63 && v < 0x1p63)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    };
    return rewrite(xml, [&](pugi::xml_node node) {
        for (const char* name : kScaled) {
            if (pugi::xml_attribute a = node.attribute(name)) changeValue(a, scaled);
        }
    });
}

std::string BitmapFontUtils::adjustXML(const std::string& xml, const Adjust& options) {
    std::string result = xml;
    if (options.xadvance && *options.xadvance != 0) result = adjustXAdvanceFontXML(result, *options.xadvance);
    if (options.yoffset && *options.yoffset != 0) result = adjustYOffsetFontXML(result, *options.yoffset);
    return result;
}

std::string BitmapFontUtils::adjustXAdvanceFontXML(const std::string& xml, int delta) {
    return addToCharAttribute(xml, "xadvance", delta);
}

std::string BitmapFontUtils::adjustYOffsetFontXML(const std::string& xml, int delta) {
    return addToCharAttribute(xml, "yoffset", delta);
}

}
