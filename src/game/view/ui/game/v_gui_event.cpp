/*
 * Shows one banner at a time, reusing a fixed set of pictures and two text fields. setup() first
 * decides by time and rank whether the banner may replace the last one, then picks the picture,
 * writes the text, places the repeat count and restarts the fade. The rank, text, count and time
 * of the last shown banner are the state that decides about the next one.
 */
#include "game/view/ui/game/v_gui_event.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_assets.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {
namespace {

constexpr float kBonusScale = 0.6f;
constexpr float kBonusGap = 5;
constexpr double kFadeInSeconds = 0.2;
constexpr double kHoldSeconds = 1;
constexpr double kFadeOutSeconds = 0.5;

}

VGUIEvent::VGUIEvent() {
    Theme& theme = look::theme();
    // The pivot is the point that lands on the banner's position, so a shift of 10 moves the
    // picture 10 units left and up.
    auto background = [&](const std::string& name, std::string_view picture, float shiftX, float shiftY) {
        lib::Image* image = addChild(look::image(picture, ui_assets::kAtlasGame));
        image->centerPivot();
        image->setPivotX(image->pivotX() + shiftX);
        image->setPivotY(image->pivotY() + shiftY);
        m_backgrounds[name] = image;
    };
    // The score picture's shine is off its centre; the distance one sits a little high.
    background("score", ui_assets::kEventsBackgroundScore, 10, 10);
    background("distance", ui_assets::kEventsBackgroundDistance, 0, 3);
    for (std::string_view name : ui_assets::visiblePowerups()) {
        background(std::string(name), ui_assets::powerupPicture(name), 0, 0);
    }

    m_textfield = addChild(theme.createTextGameTitle());
    m_textfield->setPivotX(static_cast<float>(lib::halfDown(m_textfield->width())));
    m_textfield->setPivotY(static_cast<float>(lib::halfDown(m_textfield->height())));

    m_bonus = addChild(theme.createTextGameTitle());
    m_bonus->setPivotX(static_cast<float>(lib::halfDown(m_bonus->width())));
    m_bonus->setPivotY(static_cast<float>(lib::halfDown(m_bonus->height())));
    m_bonus->setScale(kBonusScale);
    m_bonus->setColor(kBonusColor);
    m_bonus->setVisible(false);

    // Starting transparent lets the first banner fade in from nothing.
    setVisible(false);
    setAlpha(0);
}

lib::Image* VGUIEvent::background(const std::string& name) const {
    auto it = m_backgrounds.find(name);
    return it == m_backgrounds.end() ? nullptr : it->second;
}

// Whole units: a width of 641 gives 320, and a height of 803 gives 401 and then 200.
float VGUIEvent::centreX() const { return static_cast<float>(lib::halfDown(w())); }
// A quarter, as two halvings that each drop the fraction.
float VGUIEvent::quarterY() const { return static_cast<float>(lib::halfDown(static_cast<float>(lib::halfDown(h())))); }

void VGUIEvent::setup(Setup data) {
    m_setup = std::move(data);
    const double now = platform::EventLoop::current().nowMs();
    const double since = now - m_lastEventTime;
    // Before the first banner the elapsed time is infinite, so that one passes whatever its rank.
    // After a distance mark (3) at 0 ms, a score (1) at 400 ms is dropped, while one at 1200 ms
    // shows.
    if (!(since > kRepeatWindowMs || m_setup.priority >= m_priority)) return;

    m_priority = m_setup.priority;
    // Has to run before m_value is overwritten. Equal texts at 0, 600 and 1300 ms count 1, 2 and
    // 3, as each gap is under a second; a gap of exactly 1000 ms starts again at 1. Only the text
    // is compared, not the type.
    m_multiplier = since < kRepeatWindowMs && m_setup.text == m_value ? m_multiplier + 1 : 1;
    m_value = m_setup.text;

    // For a power-up the text is its name, which is also the key of its picture.
    setupBackground(m_setup.type == "powerup" ? m_setup.text : m_setup.type);
    setupText(m_setup.text, m_setup.type);
    setupBonus(m_multiplier);
    animation();
    // Set for shown banners only, so dropped ones do not prolong the window.
    m_lastEventTime = now;
}

void VGUIEvent::setupBackground(const std::string& name) {
    for (auto& [key, image] : m_backgrounds) image->setVisible(key == name);
}

// "50" becomes "+50" for a score and "100" becomes "100m" for a distance; an unknown type shows
// its text unchanged at full size.
void VGUIEvent::setupText(const std::string& text, const std::string& type) {
    if (type == "score") {
        m_textfield->setText("+" + text);
        m_textfield->setScale(0.7f);
    } else if (type == "powerup") {
        m_textfield->setText(look::text(ui_texts::powerupName(text)));
        m_textfield->setScale(0.9f);
    } else if (type == "distance") {
        m_textfield->setText(text + "m");
        m_textfield->setScale(0.9f);
    } else {
        m_textfield->setText(text);
        m_textfield->setScale(1);
    }
    m_textfield->setPosition(centreX(), quarterY());
}

// Runs after setupText(), because it takes its place from the text's new position and height.
void VGUIEvent::setupBonus(std::uint32_t multiplier) {
    if (multiplier <= 1) {
        m_bonus->setVisible(false);
        return;
    }
    m_bonus->setText("x" + lib::numberToString(multiplier));
    m_bonus->setPosition(m_textfield->x(), m_textfield->y() + m_textfield->height() + kBonusGap);
    m_bonus->setVisible(true);
}

void VGUIEvent::animation() {
    platform::TweenManager* tweens = look::theme().context().tweens;
    setVisible(true);
    if (!tweens) {  // nothing drives a fade: the banner simply shows
        setAlpha(1);
        return;
    }
    // Otherwise the previous banner's fade-out would still run and its completion would hide the
    // new one.
    tweens->killTweensOf(*this);
    tweens->to(this, kFadeInSeconds, {{"alpha", 1.0}});
    platform::TweenOptions out;
    // The delay counts from now, not from the end of the fade-in: opaque at 0.2 s, fading from 1.0
    // s, hidden at 1.5 s.
    out.delaySeconds = kHoldSeconds;
    out.onComplete = [this] { setVisible(false); };
    tweens->to(this, kFadeOutSeconds, {{"alpha", 0.0}}, std::move(out));
}

void VGUIEvent::resize(float width, float height) {
    lib::Container::resize(width, height);
    const float x = centreX(), y = quarterY();
    for (auto& [name, image] : m_backgrounds) image->setPosition(x, y);
    m_textfield->setPosition(x, y);
    m_bonus->setPosition(x, y);
}

}
