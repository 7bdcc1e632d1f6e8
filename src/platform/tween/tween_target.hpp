#pragma once
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

// Anything whose named number properties a tween may animate ("x", "alpha", "scaleX", ...).
// Tweens hold a target without owning it; they watch its life token, so a target that is
// destroyed simply ends its tweens (no callback runs for them afterwards).
class TweenTarget {
public:
    TweenTarget() : m_lifeToken(std::make_shared<char>()) {}
    TweenTarget(const TweenTarget&) : TweenTarget() {}
    TweenTarget& operator=(const TweenTarget&) { return *this; }
    virtual ~TweenTarget() = default;

    // The property's value, or nullopt when the target has no such property.
    virtual std::optional<double> tweenProperty(std::string_view name) const = 0;
    // Writes the property; false when the target has no such property.
    virtual bool setTweenProperty(std::string_view name, double value) = 0;

    std::weak_ptr<const void> lifeToken() const { return m_lifeToken; }

private:
    std::shared_ptr<char> m_lifeToken;
};

}
