/*
 * Gives tween tests a target backed by a map, where a property exists only once the test has put
 * it into values.
 */
#pragma once
#include <map>
#include <string>

#include "platform/tween/tween_target.hpp"

namespace testing_support {

// A tween target with free-form number properties, for tests that need no display object.
class PropertyBag final : public platform::TweenTarget {
public:
    std::map<std::string, double, std::less<>> values;

    // The map's transparent std::less<> lets find take the string_view without building a string.
    std::optional<double> tweenProperty(std::string_view name) const override {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool setTweenProperty(std::string_view name, double value) override {
        auto it = values.find(name);
        if (it == values.end()) return false;
        it->second = value;
        return true;
    }
    // Throws for an unknown name, so a misspelt property cannot read as 0.
    double operator[](const std::string& name) const { return values.at(name); }
};

}
