#pragma once
// Strict numbers from the attributes of atlas and bitmap-font XML, which may come from outside
// (a modder's file, a download): the whole text must be the number, so "abc" and "5px" are
// refused rather than read as 0 and 5, and NaN or infinity never reach a size check.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

namespace platform::detail {

// A finite decimal number; nothing when the attribute is absent or is not one.
inline std::optional<double> xmlNumber(pugi::xml_attribute attribute) {
    if (!attribute) return std::nullopt;
    const std::string_view text = attribute.value();
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A whole number within [lo, hi]; nothing when absent, fractional or out of range.
inline std::optional<std::int64_t> xmlWhole(pugi::xml_attribute attribute, std::int64_t lo, std::int64_t hi) {
    if (!attribute) return std::nullopt;
    const std::string_view text = attribute.value();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

}
