/*
 * Checks StringUtils through plain calls: numbers to text, padding, cutting, BBCode to HTML, URL
 * queries and JSON values turned to strings. The larger tests hold a table of rows and loop over
 * it, with the row's name in a SCOPED_TRACE so that a failure tells which row broke. No state
 * passes from one test to the next. Accented letters are written as UTF-8 byte escapes, so a row
 * can tell letters from bytes whatever the encoding of the source.
 */
#include "lib/utils/string_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using lib::Json;
using lib::StringUtils;

// Row shared by the two number format tests. Whole literals such as 1234567 may stand for the
// double inside braces because they are constants that a double holds exactly.
struct NumberCase {
    const char* name;
    double input;
    const char* expected;
};

// Groups of three are made in the whole part only. The digits are the shortest that read back as
// the same double, so 1.1 stays 1.1 while 0.1 + 0.2 needs all its 17 digits. 1e-7 and 1e21 are
// written out without an exponent, and minus zero loses its sign.
TEST(StringUtils, NumberFormat) {
    const NumberCase cases[] = {
        {"grouped", 1234567, "1,234,567"},
        {"fraction kept", 1234.5, "1,234.5"},
        {"negative", -1234.5, "-1,234.5"},
        {"short", 999, "999"},
        {"no binary noise", 1.1, "1.1"},
        {"a sum keeps its own shortest digits", 0.1 + 0.2, "0.30000000000000004"},
        {"small fraction", 0.05, "0.05"},
        {"tiny", 1e-7, "0.0000001"},
        {"large", 1e21, "1,000,000,000,000,000,000,000"},
        {"zero", 0, "0"},
        {"minus zero", -0.0, "0"},
        {"NaN", std::nan(""), "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::numberFormat(c.input), c.expected);
    }
    // The second argument is the decimal mark and the third the group separator, the reverse of
    // the order in which they appear in the result.
    EXPECT_EQ(StringUtils::numberFormat(1234567.25, ",", "."), "1.234.567,25");
}

// Digits past the first decimal are cut, so 1999 gives 1.9K and 999999 stays 999.9K instead of
// turning into 1000K. A zero decimal is dropped after a unit (1050 is 1K) but kept on a small
// fraction (5.05 is 5.0). Cutting the remainder of 5.3 - 5, which is just below 0.3 in binary,
// would give 5.2, hence the row for it. Millions are the last unit.
TEST(StringUtils, NumberFormatShort) {
    const NumberCase cases[] = {
        {"cut not rounded", 5.75, "5.7"},
        {"first decimal zero", 5.05, "5.0"},
        {"no binary noise", 5.3, "5.3"},
        {"whole", 42, "42"},
        {"thousands", 1234, "1.2K"},
        {"thousands cut", 1999, "1.9K"},
        {"no hundreds", 1050, "1K"},
        {"top of thousands", 999999, "999.9K"},
        {"tens of thousands", 15678, "15.6K"},
        {"millions", 1234567, "1.2M"},
        {"no larger unit", 2500000000, "2500M"},
        {"negative", -1234, "-1.2K"},
        {"negative fraction", -0.5, "-0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::numberFormatShort(c.input), c.expected);
    }
    EXPECT_EQ(StringUtils::numberFormatShort(1234, ",", " k"), "1,2 k");
}

// Halves go towards plus infinity, so 2.5 gives 3 and -2.5 gives -2. 1.005 * 100 is
// 100.49999999999999 as a double, so it rounds to 100 and prints as 1. The number of decimals is
// held between 0 and 9: 12 acts as 9 and -3 as 0. Trailing zeros are dropped, as in 4.499, which
// becomes 4.50 and then 4.5.
TEST(StringUtils, RoundNumber) {
    struct Case {
        const char* name;
        double input;
        int decimals;
        const char* expected;
    } cases[] = {
        {"product just below a half", 1.005, 2, "1"},
        {"no zeros added", 1.5, 2, "1.5"},
        {"whole", 2, 2, "2"},
        {"half up", 2.5, 0, "3"},
        {"negative half up", -2.5, 0, "-2"},
        {"price", 4.499, 2, "4.5"},
        {"no binary noise", 1.1 * 3, 2, "3.3"},
        {"nine decimals", 0.123456789123, 9, "0.123456789"},
        {"tiny stays decimal", 0.0000001, 9, "0.0000001"},
        {"too many decimals clamped", 1.23456789123, 12, "1.234567891"},
        {"negative decimals clamped", 2.6, -3, "3"},
        {"rounds to zero", -0.001, 2, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::roundNumber(c.input, c.decimals), c.expected);
    }
}

TEST(StringUtils, PaddingAndSmallHelpers) {
    EXPECT_EQ(StringUtils::padNumber(7, 3), "007");
    // The minus sign counts towards the width, which leaves room for one zero.
    EXPECT_EQ(StringUtils::padNumber(-7, 3), "-07");
    // The width is a minimum; a longer number is not cut.
    EXPECT_EQ(StringUtils::padNumber(1234, 3), "1234");
    EXPECT_EQ(StringUtils::repeat("ab", 3), "ababab");
    EXPECT_EQ(StringUtils::repeat("ab", -1), "");
    EXPECT_EQ(StringUtils::wrap({"a", "b"}, "3d/", ".glb"), (std::vector<std::string>{"3d/a.glb", "3d/b.glb"}));
    EXPECT_EQ(StringUtils::ucfirst("goal!"), "Goal!");
    // The first letter takes two bytes and has to be changed as one code point: C3 stays and A9
    // becomes 89.
    EXPECT_EQ(StringUtils::ucfirst("\xC3\xA9quipe"), "\xC3\x89quipe");  // équipe -> Équipe
    EXPECT_EQ(StringUtils::ucfirst(""), "");
    // Only the angle brackets are replaced here; the ampersand and the quote pass through.
    EXPECT_EQ(StringUtils::htmlspecialchars("a<b>&\"c"), "a&lt;b&gt;&\"c");
}

// Text of at most len letters is returned whole. Longer text keeps len - suffix length - 1 letters
// before the suffix: 8 - 3 - 1 = 4 gives "abcd...", one short of len. For len 3 that count falls
// below zero, so nothing is kept but the suffix. Lengths are in letters, so five two-byte letters
// cut at 4 with a one-letter suffix keep two letters, not two bytes.
TEST(StringUtils, Truncate) {
    struct Case {
        const char* name;
        const char* input;
        int len;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"fits", "abcdefgh", 8, "...", "abcdefgh"},
        {"cut to len minus one", "abcdefghij", 8, "...", "abcd..."},
        {"suffix alone", "abcdefghij", 3, "...", "..."},
        {"own suffix", "abcdefghij", 6, "~", "abcd~"},
        {"letters not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, ".", "\xC3\xA9\xC3\xA9."},
        {"accented text fits", "\xC3\xA9t\xC3\xA9", 3, "...", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::truncate(c.input, c.len, c.suffix), c.expected);
    }
}

// Angle brackets in the input are escaped before tags are built, or the new HTML would be escaped
// too. A pair closes at the nearest end tag, so in "[i]a[/i]b[/i]" the second end tag stays as
// text. A tag that fails its pattern, such as a colour without six hex digits, is also left as
// written. The [u] pair may span a newline, while a link may not. Quotes in a link address become
// &quot; so the address cannot end its attribute early.
TEST(StringUtils, BBCodeToHTML) {
    struct Case {
        const char* name;
        const char* input;
        const char* expected;
    } cases[] = {
        {"escapes first", "1 < 2 [b]bold[/b]", "1 &lt; 2 <b>bold</b>"},
        {"any case", "[B]x[/b]", "<b>x</b>"},
        {"two pairs in a line", "[b]a[/b] and [b]b[/b]", "<b>a</b> and <b>b</b>"},
        {"shortest content", "[i]a[/i]b[/i]", "<i>a</i>b[/i]"},
        {"across lines", "[u]a\nb[/u]", "<u>a<br/>b</u>"},
        {"colour", "[color=#FF00aa]red[/color]", "<font color=\"#FF00aa\">red</font>"},
        {"bad colour stays", "[color=#FF00]x[/color]", "[color=#FF00]x[/color]"},
        {"size", "[size=20]x[/size]", "<font size=\"20\">x</font>"},
        {"empty size", "[size=]x[/size]", "<font size=\"\">x</font>"},
        {"big and small", "[big]a[/big][small]b[/small]", "<font size=\"15\">a</font><font size=\"9\">b</font>"},
        {"center", "[center]x[/center]", "<p align=\"center\">x</p>"},
        {"link, scheme becomes http", "[url=https://zelmo.example/a?b=1]go[/url]",
         "<a href=\"http://zelmo.example/a?b=1\" target=\"_blank\">go</a>"},
        {"link only within a line", "[url=http://a]x\ny[/url]", "[url=http://a]x<br/>y[/url]"},
        {"quote cannot leave the attribute", "[url=http://a\" onclick=\"x]go[/url]",
         "<a href=\"http://a&quot; onclick=&quot;x\" target=\"_blank\">go</a>"},
        {"image", "[img]http://cdn.example/p.png[/img]",
         "<img src=\"http://cdn.example/p.png\" alt=\"http://cdn.example/p.png\"/>"},
        {"unclosed stays", "[b]open", "[b]open"},
        {"windows line break is one", "a\r\nb", "a<br/>b"},
        {"nested rules", "[b][i]x[/i][/b]", "<b><i>x</i></b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::BBCodeToHTML(c.input), c.expected);
    }
}

// With 40,000 opening tags and no end tag, a search to the end of the text from each tag would
// cost quadratic time over 340,000 characters. There is no time limit here, so a slow search shows
// as a long run; the expectation itself checks that unmatched tags come back unchanged.
TEST(StringUtils, BBCodeStaysLinearOnUnclosedTags) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "[b][url=http://x]";
    std::string out = StringUtils::BBCodeToHTML(text);
    EXPECT_EQ(out, text);
}

TEST(StringUtils, UrlQueries) {
    EXPECT_EQ(StringUtils::addParametersToUrl("http://h/p", Json{{"c", "abc"}, {"n", 5}}), "http://h/p?c=abc&n=5");
    // The address already has a query, so the pair is joined with & instead of ?. The encoder
    // passed as third argument turns the space into %20.
    EXPECT_EQ(StringUtils::addParametersToUrl("http://h/p?x=1", Json{{"c", "a b"}}, StringUtils::encodeURIComponent),
              "http://h/p?x=1&c=a%20b");
    EXPECT_EQ(StringUtils::addParametersToUrl("http://h/p", Json::object()), "http://h/p");

    // Only the part after the last slash is searched for a query, so "r=a/b?c=1" yields just c. A
    // piece without an equals sign gets the text "undefined", and "a=1=2" keeps what stands
    // between the first two signs. %E9 is a well-formed escape but not valid UTF-8 by itself, so
    // it stays undecoded like %zz.
    struct Case {
        const char* name;
        const char* url;
        const char* expected;
    } cases[] = {
        {"empty", "", "{}"},
        {"no query", "http://h/p", "{}"},
        {"pairs", "http://h/p?a=1&b=x%20y", R"({"a":"1","b":"x y"})"},
        {"after the last slash only", "http://h/p?r=a/b?c=1", R"({"c":"1"})"},
        {"piece without equals", "http://h/?a=1&flag", R"({"a":"1","flag":"undefined"})"},
        {"value with equals keeps its first part", "?a=1=2", R"({"a":"1"})"},
        {"bad escape stays as written", "?a=%zz&b=%E9", R"({"a":"%zz","b":"%E9"})"},
        {"utf-8 escape", "?n=%C3%A9", "{\"n\":\"\xC3\xA9\"}"},
        {"repeated key, last wins", "?a=1&b=2&a=3", R"({"a":"3","b":"2"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::getParametersFromUrl(c.url), Json::parse(c.expected));
    }
}

TEST(StringUtils, StringifyValues) {
    // Covers each case of the walk: numbers, booleans and nulls become text, strings stay, and
    // arrays and objects keep their shape while their contents are converted.
    Json o = Json::parse(R"({"a":1.5,"b":[true,null,{"c":"x"}],"d":null})");
    Json& out = StringUtils::stringifyValues(o);
    // Comparing addresses shows that the object is changed in place and the same one is handed
    // back.
    EXPECT_EQ(&out, &o);
    EXPECT_EQ(o, Json::parse(R"({"a":"1.5","b":["true","null",{"c":"x"}],"d":"null"})"));
}

}
