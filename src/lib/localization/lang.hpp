#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "lib/utils/json.hpp"

namespace lib {

// The table of the current language: every text the game shows or sends is looked up here
// by key ("lib.error.title", "tutorial.<step>"). The game object owns one for the whole boot
// and swaps its table in place (change) when the player picks another language, so holders
// see the new texts at their next lookup.
//   t("fb.og.goal.text", {"score": ..., "level": 3}) fills "{score}" style placeholders;
//   "{count:Number}" runs a filter; "{key:Lang}" with no such parameter inserts that key's
//   text. Lookups never throw or log: a missing text shows as "!{key}", and the holder may ask
//   to hear of each missing key once (onMissing), to log it.
class Lang {
public:
    using Filter = std::function<std::string(const Json& value)>;
    using Filters = std::map<std::string, Filter>;

    // The default filters Number, NumberShort and Time, overlaid by `filters`.
    explicit Lang(std::string language, const Json& data = nullptr, const Filters& filters = {});

    // Replaces the code and the table (a record of texts; anything else gives an empty one).
    void change(std::string language, const Json& data);

    const std::string& language() const { return m_language; }
    // The device's language: the first two letters of the system's language code, "en" when
    // the system names none.
    static std::string deviceLanguage();

    // Whether the table holds the key, even with an empty text.
    bool has(const std::string& key) const { return m_table.count(key) > 0; }
    // The key's text with placeholders filled from `params` (a record); without params
    // (null) the text as it stands.
    std::string t(const std::string& key, const Json& params = nullptr) const;

    // Called once per missing (or empty) key looked up since the last change of table; the
    // game object logs them, so a lost text shows on screen and in the log, once.
    using MissingHandler = std::function<void(const std::string& key)>;
    void onMissing(MissingHandler handler) { m_onMissing = std::move(handler); }

    // "1,234,567", "1,234.5"; "0" for 0.
    std::string number(double value) const;
    // "1.2K", "15.6K", "1.2M"; "0" for 0.
    std::string numberShort(double value) const;

private:
    // Placeholders that lead back to a key being filled (directly or through others) show
    // empty, and so does a chain deeper than this.
    static constexpr int kMaxLangDepth = 8;

    struct Chain;
    std::string lookup(const std::string& key, const Json& params, const Chain* chain, int depth) const;
    std::string fill(const std::string& text, const Json& params, const Chain& chain, int depth) const;

    std::string m_language;
    std::unordered_map<std::string, std::string> m_table;
    Filters m_filters;
    MissingHandler m_onMissing;
    mutable std::unordered_set<std::string> m_reportedMissing;
};

}
