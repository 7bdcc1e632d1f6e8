#include "lib/widgets/text/bitmap_font_utils.hpp"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include <pugixml.hpp>

#include "lib/log/log.hpp"

namespace lib {

namespace {
// The leading whole number of an attribute's text ("12.7" counts 12, "-7" counts −7).
long leadingInt(const char* text) { return std::strtol(text, nullptr, 10); }

// Parses, lets `edit` change every element, writes back; the input itself on a parse error.
std::string rewrite(const std::string& xml, const std::function<void(pugi::xml_node)>& edit) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) {
        Log::use("BitmapFontUtils").error("malformed font XML");
        return xml;
    }
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            edit(child);
            walk(child);
        }
    };
    walk(doc);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

std::string addToCharAttribute(const std::string& xml, const char* attribute, int delta) {
    if (delta == 0) return rewrite(xml, [](pugi::xml_node) {});
    return rewrite(xml, [&](pugi::xml_node node) {
        if (std::string(node.name()) != "char") return;
        pugi::xml_attribute a = node.attribute(attribute);
        if (!a || std::string(a.value()).empty()) return;
        a.set_value(std::to_string(leadingInt(a.value()) + delta).c_str());
    });
}
}  // namespace

std::string BitmapFontUtils::scaleFontXML(const std::string& xml, double scale) {
    static const char* const kScaled[] = {"size", "lineHeight", "scaleW", "scaleH", "x", "y",
                                          "width", "height", "xoffset", "yoffset", "xadvance", "amount"};
    return rewrite(xml, [&](pugi::xml_node node) {
        for (const char* name : kScaled) {
            pugi::xml_attribute a = node.attribute(name);
            if (!a) continue;
            auto scaled = static_cast<long>(std::floor(static_cast<double>(leadingInt(a.value())) * scale));
            a.set_value(std::to_string(scaled).c_str());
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

}  // namespace lib
