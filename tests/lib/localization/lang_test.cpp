/*
 * Checks how text keys become finished texts: the entry is looked up, its {name} and {name:Filter}
 * placeholders are filled from the parameters, and a key without text shows as "!{key}". A Lang
 * placeholder sends the lookup back into the same table, so loops and long chains have to end by
 * themselves. Changing the language replaces the table and what has been reported as missing.
 * Number formats and the system's language are tested separately, the latter by altering the
 * process environment.
 */
#include "lib/localization/lang.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lib::Json;
using lib::Lang;

// Keys with dots are flat names, not paths into nested objects. Several entries are broken or
// circular on purpose, for the cases that must neither fail nor run on.
Json table() {
    return Json{
        {"fb.og.goal.text", "I just scored {score} points on level {level}!"},
        {"count", "{count:Number} coins"},
        {"short", "{n:NumberShort}"},
        {"time", "{t:Time} left"},
        {"hello", "Hello {name}!"},
        {"skin", "Wear {skins.1001:Lang}"},
        {"skins.1001", "the gold shirt"},
        {"other", "{x:Other}"},
        {"empty", ""},
        {"braces", "{a b} {} {:Number} {a:} {ok}"},
        {"self", "x{self:Lang}y"},
        {"loop.a", "a{loop.b:Lang}"},
        {"loop.b", "b{loop.a:Lang}"},
        {"missing.ref", "[{nowhere:Lang}]"},
        {"multi", "a\r\nb\r\nc"},
        {"fails", "{v:Boom} and {w}"},
    };
}

TEST(Lang, PlaceholdersAndFilters) {
    // A filter that throws, added beside the default ones, which keep working in the same object.
    Lang::Filters extra{{"Boom", [](const Json&) -> std::string { throw std::runtime_error("boom"); }}};
    Lang lang("en", table(), extra);
    // An empty object and null differ: with an object, unknown names are removed, while null
    // leaves the placeholders standing. 65000 in the Time case is milliseconds, 65 seconds, hence
    // "01:05". In "loop.a" the text gives "a", then "b" from the other key, and the return to
    // "loop.a" adds nothing. A failing filter gives up the whole text, so even the valid {w} stays
    // unfilled.
    struct Case {
        const char* name;
        const char* key;
        Json params;
        const char* expected;
    } cases[] = {
        {"story text",
         "fb.og.goal.text",
         {{"score", lang.number(12500)}, {"level", 3}},
         "I just scored 12,500 points on level 3!"},
        {"Number filter", "count", {{"count", 1234567}}, "1,234,567 coins"},
        {"Number filter on zero", "count", {{"count", 0}}, "0 coins"},
        {"Number filter reads text", "count", {{"count", "1234"}}, "1,234 coins"},
        {"NumberShort filter", "short", {{"n", 999999}}, "999.9K"},
        {"Time filter", "time", {{"t", 65000}}, "01:05 left"},
        {"missing parameter disappears", "hello", Json::object(), "Hello !"},
        {"null parameter disappears", "hello", {{"name", nullptr}}, "Hello !"},
        {"Lang filter looks the key up", "skin", Json::object(), "Wear the gold shirt"},
        {"Lang filter with the parameter given", "skin", {{"skins.1001", "my shirt"}}, "Wear my shirt"},
        {"unknown filter shows the value", "other", {{"x", 5}}, "5"},
        {"broken braces stay", "braces", {{"ok", 1}}, "{a b} {} {:Number} {a:} 1"},
        {"refers to itself", "self", Json::object(), "xy"},
        {"loop through another key", "loop.a", Json::object(), "ab"},
        {"Lang of a missing key", "missing.ref", Json::object(), "[!{nowhere}]"},
        {"failing filter leaves the text unfilled", "fails", {{"v", 1}, {"w", 2}}, "{v:Boom} and {w}"},
        {"without params the text stands", "hello", nullptr, "Hello {name}!"},
        {"unknown key", "nope", {{"a", 1}}, "!{nope}"},
        {"empty text", "empty", Json::object(), "!{empty}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lang.t(c.key, c.params), c.expected);
    }
    EXPECT_EQ(lang.t("nope"), "!{nope}");
    // An empty entry exists for has(), although t() shows it as if it were missing.
    EXPECT_TRUE(lang.has("empty"));
    EXPECT_FALSE(lang.has("nope"));
}

TEST(Lang, DeepChainsOfLangPlaceholdersStop) {
    Json data = Json::object();
    // Each entry is its number followed by a reference to the next. Filled to the end, the numbers
    // alone would take 30 characters, so a result under 20 proves that the chain was cut.
    for (int i = 0; i < 20; ++i)
        data["k" + std::to_string(i)] = std::to_string(i) + "{k" + std::to_string(i + 1) + ":Lang}";
    Lang lang("en", data);
    std::string text = lang.t("k0", Json::object());
    // Searching backwards from position 0 can match only there, so this tests that the text starts
    // with "0123".
    EXPECT_EQ(text.rfind("0123", 0), 0u);
    EXPECT_LT(text.size(), 20u);
}

TEST(Lang, ChangeReplacesTheTable) {
    Lang lang("en", table());
    EXPECT_EQ(lang.language(), "en");
    EXPECT_EQ(lang.t("multi"), "a\nb\r\nc");  // only the first "\r\n" becomes "\n"

    // Values that are not text are sorted out on the way in: the number is kept as "5" and the
    // array is dropped.
    lang.change("fr", Json{{"hello", "Bonjour {name} !"}, {"n", 5}, {"bad", Json::array()}});
    EXPECT_EQ(lang.language(), "fr");
    EXPECT_EQ(lang.t("hello", {{"name", "Zoe"}}), "Bonjour Zoe !");
    EXPECT_EQ(lang.t("n"), "5");
    EXPECT_FALSE(lang.has("bad"));
    // The old table is replaced, not merged, so keys known only to "en" are gone.
    EXPECT_EQ(lang.t("count"), "!{count}");

    // Null, or any value that is not an object, leaves an empty table and raises no error.
    lang.change("de", nullptr);
    EXPECT_EQ(lang.t("hello"), "!{hello}");
    lang.change("es", Json("not a table"));
    EXPECT_FALSE(lang.has("hello"));
}

TEST(Lang, NumberFormats) {
    Lang lang("en");
    EXPECT_EQ(lang.number(0), "0");
    EXPECT_EQ(lang.number(1234567), "1,234,567");
    EXPECT_EQ(lang.number(1234.5), "1,234.5");
    EXPECT_EQ(lang.numberShort(0), "0");
    EXPECT_EQ(lang.numberShort(1234), "1.2K");
    // Short numbers are cut, not rounded: 15678 would round to 15.7K but shows 15.6K. The same
    // rule makes 999999 "999.9K" above, where rounding would reach 1000.
    EXPECT_EQ(lang.numberShort(15678), "15.6K");
    EXPECT_EQ(lang.numberShort(1234567), "1.2M");
}

TEST(Lang, OwnerFiltersReplaceDefaults) {
    // Filters given by the owner win over a default of the same name, so "Number" prints "#" here.
    Lang lang("en", Json{{"n", "{v:Number}"}}, {{"Number", [](const Json&) { return std::string("#"); }}});
    EXPECT_EQ(lang.t("n", {{"v", 3}}), "#");
}

TEST(Lang, DeviceLanguageFromTheSystem) {
    // Keeps a variable's old value; had tells one that was unset from one set to an empty text,
    // which must be restored differently.
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved;
    for (const char* n : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(n);
        // The value is copied before the variable is removed, as the pointer from getenv need not
        // stay valid after that.
        saved.push_back({n, v ? v : "", v != nullptr});
        unsetenv(n);
    }
    EXPECT_EQ(Lang::deviceLanguage(), "en");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Lang::deviceLanguage(), "fr");
    // LC_ALL goes before LANG, which still says French here, and the result is put in lower case.
    setenv("LC_ALL", "DE", 1);
    EXPECT_EQ(Lang::deviceLanguage(), "de");
    // "C" names no language and falls back to "en"; the search does not go on to LANG.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Lang::deviceLanguage(), "en");
    // The environment belongs to the whole process. The checks above do not end the test when they
    // fail, so the restoring still takes place.
    for (const auto& s : saved) {
        if (s.had) setenv(s.name.c_str(), s.value.c_str(), 1);
        else unsetenv(s.name.c_str());
    }
}

}

TEST(Lang, AMissingKeyShowsItsNameAndIsReportedOncePerTable) {
    Lang lang("en", Json{{"menus.shop", "Shop"}, {"empty", ""}});
    std::vector<std::string> reported;
    lang.onMissing([&](const std::string& key) { reported.push_back(key); });
    EXPECT_EQ(lang.t("menus.shop"), "Shop");
    EXPECT_EQ(lang.t("menus.arcade"), "!{menus.arcade}");
    EXPECT_EQ(lang.t("menus.arcade", Json{{"x", 1}}), "!{menus.arcade}");
    EXPECT_EQ(lang.t("empty"), "!{empty}");
    // "menus.arcade" was asked for twice, with and without parameters, but is listed once; the
    // empty entry counts as a gap too.
    EXPECT_EQ(reported, (std::vector<std::string>{"menus.arcade", "empty"}));
    lang.change("fr", Json{{"menus.shop", "Boutique"}});
    EXPECT_EQ(lang.t("menus.arcade"), "!{menus.arcade}");
    // Two reports came from the first table, and the third is "menus.arcade" again, because
    // changing the table forgets what was already reported.
    EXPECT_EQ(reported.size(), 3u) << "a new table reports its own gaps";
}
