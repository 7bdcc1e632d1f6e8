#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class DisplayObject;
}

namespace lib {

// A button skin: a display object that shows the state it is told ("up", "down", "disabled",
// "selected") and covers the size it is given. The button owns its skin as its bottom child.
class IButtonBackground {
public:
    virtual ~IButtonBackground() = default;
    virtual void setState(std::string_view state) = 0;
    virtual void setSkinWidth(float width) = 0;
    virtual void setSkinHeight(float height) = 0;
    virtual std::unique_ptr<IButtonBackground> clone() const = 0;
    // The skin itself as a display object.
    virtual platform::DisplayObject& displayObject() = 0;
};

// The one state rule of every skin: which state's skin shows, and with which tint, when the
// requested state has no skin of its own.
struct SkinChoice {
    std::string state;
    std::uint32_t tint;
};
SkinChoice chooseSkin(std::string_view requested, bool hasDown, bool hasDisabled, bool hasSelected,
                      std::uint32_t downTint, std::uint32_t disabledTint);

// The four skins of one kind, two tints and what shows now.
template <class Skin>
struct SkinSet {
    Skin up, down, disabled, selected;
    std::uint32_t downTint = 0x555555;
    std::uint32_t disabledTint = 0x777777;
    std::string state = "up";
    std::uint32_t tint = 0xFFFFFF;

    // Applies the state rule; the skin to show and the tint in `tint`.
    const Skin& resolve(std::string_view requested) {
        state = std::string(requested);
        SkinChoice c =
            chooseSkin(requested, down != nullptr, disabled != nullptr, selected != nullptr, downTint, disabledTint);
        tint = c.tint;
        if (c.state == "down") return down;
        if (c.state == "disabled") return disabled;
        if (c.state == "selected") return selected;
        return up;
    }
};

}
