// StringUtils::BBCodeToHTML: the small markup of news and dialog texts, turned into the
// text fields' HTML subset. The text is escaped first, then each rule runs over the whole
// text in turn; a tag pair takes the shortest content up to its first closing tag, tags
// match in any letter case, and [url] / [img] only match within one line.
// Written as a scanner rather than regular expressions: texts may come from the server, and
// a backtracking regex engine recurses per character on long inputs.
#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/utils/string_utils.hpp"

namespace lib {

namespace {

// An opening tag found at some position: where it ends and what it carried (colour, size,
// address).
struct Open {
    std::size_t end;
    std::string arg;
};

struct Rule {
    std::function<std::optional<Open>(const std::string& lower, const std::string& text, std::size_t pos)> open;
    std::string close;
    bool singleLine;
    std::function<std::string(const std::string& arg, const std::string& content)> render;
};

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

bool startsWith(const std::string& lower, std::size_t pos, std::string_view prefix) {
    return lower.compare(pos, prefix.size(), prefix) == 0;
}

// Attribute values are written between double quotes; a quote in an address must not end them.
std::string attribute(const std::string& value) {
    std::string out;
    for (char c : value) out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
}

std::function<std::optional<Open>(const std::string&, const std::string&, std::size_t)> literal(std::string tag) {
    return [tag](const std::string& lower, const std::string&, std::size_t pos) -> std::optional<Open> {
        if (!startsWith(lower, pos, tag)) return std::nullopt;
        return Open{pos + tag.size(), ""};
    };
}

// prefix + characters accepted by `accept` (between min and max of them) + "]".
std::function<std::optional<Open>(const std::string&, const std::string&, std::size_t)> withArg(std::string prefix,
                                                                                                std::size_t min,
                                                                                                std::size_t max,
                                                                                                int (*accept)(int)) {
    return [=](const std::string& lower, const std::string& text, std::size_t pos) -> std::optional<Open> {
        if (!startsWith(lower, pos, prefix)) return std::nullopt;
        std::size_t i = pos + prefix.size(), n = 0;
        while (i < text.size() && n < max && accept(static_cast<unsigned char>(text[i]))) ++i, ++n;
        if (n < min || i >= text.size() || text[i] != ']') return std::nullopt;
        return Open{i + 1, text.substr(pos + prefix.size(), n)};
    };
}

// "[url=http://" or "[url=https://", an address up to the first "]" on the line.
std::optional<Open> openUrl(const std::string& lower, const std::string& text, std::size_t pos) {
    std::size_t start;
    if (startsWith(lower, pos, "[url=http://")) start = pos + 12;
    else if (startsWith(lower, pos, "[url=https://")) start = pos + 13;
    else return std::nullopt;
    for (std::size_t i = start; i < text.size() && !isLineBreak(text[i]); ++i)
        if (text[i] == ']') return Open{i + 1, text.substr(start, i - start)};
    return std::nullopt;
}

std::optional<Open> openImg(const std::string& lower, const std::string&, std::size_t pos) {
    if (startsWith(lower, pos, "[img]http://")) return Open{pos + 12, ""};
    if (startsWith(lower, pos, "[img]https://")) return Open{pos + 13, ""};
    return std::nullopt;
}

int isHex(int c) { return std::isxdigit(c); }
int isDigit(int c) { return std::isdigit(c); }

std::function<std::string(const std::string&, const std::string&)> element(std::string start, std::string end) {
    return [=](const std::string&, const std::string& content) { return start + content + end; };
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> kRules = {
        {literal("[b]"), "[/b]", false, element("<b>", "</b>")},
        {literal("[u]"), "[/u]", false, element("<u>", "</u>")},
        {literal("[i]"), "[/i]", false, element("<i>", "</i>")},
        {withArg("[color=#", 6, 6, isHex), "[/color]", false,
         [](const std::string& c, const std::string& content) {
             return "<font color=\"#" + c + "\">" + content + "</font>";
         }},
        {withArg("[size=", 0, std::string::npos, isDigit), "[/size]", false,
         [](const std::string& s, const std::string& content) {
             return "<font size=\"" + s + "\">" + content + "</font>";
         }},
        {literal("[big]"), "[/big]", false, element("<font size=\"15\">", "</font>")},
        {literal("[small]"), "[/small]", false, element("<font size=\"9\">", "</font>")},
        {literal("[center]"), "[/center]", false, element("<p align=\"center\">", "</p>")},
        {openUrl, "[/url]", true,
         [](const std::string& address, const std::string& content) {
             return "<a href=\"http://" + attribute(address) + "\" target=\"_blank\">" + content + "</a>";
         }},
        {openImg, "[/img]", true,
         [](const std::string&, const std::string& address) {
             std::string src = "http://" + attribute(address);
             return "<img src=\"" + src + "\" alt=\"" + src + "\"/>";
         }},
    };
    return kRules;
}

std::string lowerAscii(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string applyRule(const Rule& rule, const std::string& text) {
    const std::string lower = lowerAscii(text);
    std::string out;
    out.reserve(text.size());
    // The first closing tag at or after some position, found once and reused by later
    // candidates, so a text full of unclosed tags stays linear.
    std::size_t close = std::string::npos;
    bool closeKnown = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::optional<Open> open = text[pos] == '[' ? rule.open(lower, text, pos) : std::nullopt;
        if (open) {
            if (!closeKnown || (close != std::string::npos && close < open->end)) {
                close = lower.find(rule.close, open->end);
                closeKnown = true;
            }
            bool found = close != std::string::npos;
            if (found && rule.singleLine)
                found = std::none_of(text.begin() + static_cast<long>(open->end),
                                     text.begin() + static_cast<long>(close), isLineBreak);
            if (found) {
                out += rule.render(open->arg, text.substr(open->end, close - open->end));
                pos = close + rule.close.size();
                continue;
            }
        }
        out += text[pos++];
    }
    return out;
}

}

std::string StringUtils::BBCodeToHTML(std::string_view str) {
    std::string text = htmlspecialchars(str);
    for (const Rule& rule : rules()) text = applyRule(rule, text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // one break, not two
        out += isLineBreak(text[i]) ? std::string("<br/>") : std::string(1, text[i]);
    }
    return out;
}

}
