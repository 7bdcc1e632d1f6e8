#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "lib/widgets/containers/container.hpp"

namespace lib {
class Image;
class Text;
}

namespace game {

// The run HUD's banner for one event: points won ("score"), a power-up picked up ("powerup")
// or a distance mark ("distance"), on its picture, with a repeat count ("x2") when the same
// banner comes back within a second. A banner of lower rank than the last one is dropped
// within that second. Each shown banner fades in, stays a second and fades out. The screen
// flow passes the run's events through setup(); the HUD sizes it to the full screen.
//   children: the backgrounds, the text, the repeat count, all centred at (w/2, h/4)
class VGUIEvent : public lib::Container {
public:
    // Ranks: "score" 1, "powerup" 2, "distance" 3.
    struct Setup {
        std::string type;
        std::string text;
        std::uint32_t priority = 0;
    };
    // Within this many ms of the last shown banner, only an equal or higher rank shows.
    static constexpr double kRepeatWindowMs = 1000;
    static constexpr std::uint32_t kBonusColor = 0x00FF00;

    VGUIEvent();

    void setup(Setup data);
    void resize(float width, float height) override;

    lib::Text* textfield() const { return m_textfield; }
    lib::Text* bonus() const { return m_bonus; }
    // The picture shown for `name` ("score", "distance" or a power-up name), null when none.
    lib::Image* background(const std::string& name) const;
    std::uint32_t multiplier() const { return m_multiplier; }
    std::uint32_t priority() const { return m_priority; }
    const std::string& lastValue() const { return m_value; }

protected:
    // Only the picture of `name` shows; a name without one shows none.
    void setupBackground(const std::string& name);
    void setupText(const std::string& text, const std::string& type);
    void setupBonus(std::uint32_t multiplier);
    void animation();

private:
    float centreX() const;
    float quarterY() const;

    Setup m_setup;
    std::map<std::string, lib::Image*> m_backgrounds;  // children
    lib::Text* m_textfield = nullptr;
    lib::Text* m_bonus = nullptr;
    std::string m_value;
    std::uint32_t m_multiplier = 0;
    std::uint32_t m_priority = 0;
    // The loop clock's ms at the last shown banner; none yet: long ago.
    double m_lastEventTime = -std::numeric_limits<double>::infinity();
};

}
