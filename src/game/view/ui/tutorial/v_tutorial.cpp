/*
 * Adds a trainer picture and two animated hints to the base tutorial overlay: a finger sweeping
 * along an arrow, and a key pressed and released in turn. addLabel creates the pictures, so before
 * it the setters merely record their flags. setGesture and setKey restart the one animation angle
 * they share, and onFrame advances it and draws the hint from it. With both hints on, onFrame
 * animates the gesture and leaves the key still.
 */
#include "game/view/ui/tutorial/v_tutorial.hpp"

#include <cmath>
#include <numbers>

#include "game/view/theme.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"

namespace game {

namespace ui = ui_assets;

namespace {
constexpr double kPi = std::numbers::pi;
// One sweep covers pi, so it takes 1 / 0.8 = 1.25 seconds.
constexpr double kSweepSpeed = 0.8 * kPi;  // radians of animationAngle per second
}

VTutorial::VTutorial(platform::TweenManager& tweens, Theme& theme) : lib::VMiniGameTutorial(tweens), m_theme(theme) {}

VTutorial::~VTutorial() = default;

void VTutorial::addLabel(std::unique_ptr<lib::Text> label) {
    auto trainer = std::make_unique<lib::Image>(m_theme.picture(ui::kTrainer));
    trainer->setPivotX(static_cast<float>(lib::halfDown(trainer->width())));
    trainer->setPivotY(trainer->height());
    // Turns the trainer 30 degrees counter-clockwise about the bottom centre, so the top tilts
    // left into the screen.
    trainer->setRotation(static_cast<float>(-kPi / 6));
    trainer->setTouchable(false);
    m_trainer = addChild(std::move(trainer));

    auto gesture = std::make_unique<lib::Image>(m_theme.picture(ui::kSwipeArrow, ui::kAtlasGame));
    gesture->centerPivot();
    gesture->setVisible(false);
    gesture->setTouchable(false);
    m_gesture = addChild(std::move(gesture));

    auto finger = std::make_unique<lib::Image>(m_theme.picture(ui::kFinger, ui::kAtlasGame));
    const float halfH = static_cast<float>(lib::halfDown(finger->height()));
    finger->setPivotX(halfH);
    finger->setPivotY(halfH);
    finger->setRotation(static_cast<float>(kPi / 6));
    finger->setVisible(false);
    finger->setTouchable(false);
    m_finger = addChild(std::move(finger));

    auto keys = std::make_unique<VTutorialKeys>(m_theme);
    keys->centerPivot();
    keys->setVisible(false);
    m_keys = addChild(std::move(keys));

    // Comes last so that the label is drawn above the pictures added before it.
    lib::VMiniGameTutorial::addLabel(std::move(label));
}

void VTutorial::setKey(int key) {
    showingKey = true;
    if (m_keys) {
        m_keys->setCurrent(key);
        m_keys->setVisible(true);
    }
    // Angle 0 lies in the pressed half of the cycle, so the new key goes down on the next visible
    // frame.
    animationAngle = 0;
    updatePositions();
}

void VTutorial::noKey() {
    showingKey = false;
    if (m_keys) {
        // Releases the key before hiding it, so it is not left selected while out of sight.
        m_keys->toggle(false);
        m_keys->setVisible(false);
    }
}

void VTutorial::setGesture(float angle) {
    showingGesture = true;
    if (m_gesture) {
        m_gesture->setVisible(true);
        m_gesture->setRotation(angle);
    }
    if (m_finger) m_finger->setVisible(true);
    animationAngle = 0;
    updatePositions();
}

void VTutorial::noGesture() {
    showingGesture = false;
    if (m_gesture) m_gesture->setVisible(false);
    if (m_finger) m_finger->setVisible(false);
}

void VTutorial::resize(float width, float height) {
    lib::VMiniGameTutorial::resize(width, height);
    // Must follow the base's resize, because it adjusts the next button and the label that the
    // base lays out.
    updatePositions();
}

void VTutorial::updatePositions() {
    const float width = w(), height = h();
    const float cx = static_cast<float>(lib::halfDown(width)), cy = static_cast<float>(lib::halfDown(height));
    for (platform::DisplayObject* o :
         {static_cast<platform::DisplayObject*>(m_gesture), static_cast<platform::DisplayObject*>(m_finger),
          static_cast<platform::DisplayObject*>(m_keys)}) {
        // The hints share the screen's centre; onFrame then moves the finger relative to the
        // gesture.
        if (o) o->setPosition(cx, cy);
    }
    if (m_trainer) {
        const platform::Rectangle zone = getPixelZone();
        // The trainer keeps to the half without the hole. At height 800 a zone from y 100 to 300
        // has its middle at 200, above 400, so the trainer's foot goes near the bottom edge; for a
        // lower zone it stands at mid-height.
        const bool holeInUpperHalf = zone.y + zone.height / 2 < height / 2;
        // Its pivot is its bottom centre: half of it stands past the edge, leaning in.
        m_trainer->setPosition(width, holeInUpperHalf ? height - static_cast<float>(padding) : cy);
    }
    // A next button the overlay puts at the top goes below the header band, clear of the
    // header's buttons (shop, options) that stay on screen under the dimming.
    if (lib::Button* next = nextButton(); next && next->y() < static_cast<float>(VMain::kHeaderBand))
        next->setY(static_cast<float>(VMain::kHeaderBand));
    // The hints occupy the centre, so the label moves to the top to leave them clear.
    if ((showingGesture || showingKey) && label()) {
        label()->setVAlign(platform::VAlign::Top);
        label()->setY(static_cast<float>(padding));
    }
}

void VTutorial::onFrame(double elapsedSeconds) {
    lib::VMiniGameTutorial::onFrame(elapsedSeconds);
    // The sweep stands still while the overlay is hidden and goes on from the same angle
    // afterwards.
    if (!visible()) return;
    animationAngle += elapsedSeconds * kSweepSpeed;
    const double a = std::fmod(animationAngle, kPi);
    if (showingGesture && m_gesture && m_finger) {
        const double c = std::cos(a);
        // The cosine slows the finger at both ends. For a picture 200 wide the offset runs from
        // -100 at angle 0 through 0 at pi / 2 to nearly 100, then jumps back to the start.
        const double along = -static_cast<double>(lib::halfDown(m_gesture->texture()->width())) * c;
        const double direction = m_gesture->rotation();
        // Turns the offset into the gesture's direction: with a rotation of pi / 2 the finger
        // slides down the screen.
        m_finger->setPosition(m_gesture->x() + static_cast<float>(along * std::cos(direction)),
                              m_gesture->y() + static_cast<float>(along * std::sin(direction)));
        const double ac = std::abs(c);
        // Fades the finger near both ends so that the jump back is not seen: a cosine of 0.95
        // gives alpha 0.5, and 1 gives 0.
        m_finger->setAlpha(static_cast<float>(ac < 0.9 ? 1.0 : (1.0 - ac) / 0.1));
    } else if (showingKey && m_keys) {
        // Pressed for the first half of each sweep, 0.625 seconds, and released for the second.
        m_keys->toggle(a < kPi / 2);
    }
}

}
