/*
 * Lays out a tutorial step: four rectangles that leave a hole over the target, plus the arrow,
 * label and next button around it. getPixelZone() yields the hole and update() derives every
 * position from it. Changing the target, targetZone or waiting moves nothing by itself; the change
 * shows when update() runs, as resize() makes it do. Button clicks and taps on the trigger both
 * end in onNext(), while a single timer slot serves the delayed button.
 */
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/log/log.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/tween/tween_manager.hpp"

namespace lib {

namespace {
Logger& logger() { return Log::use("VMiniGameTutorial"); }
constexpr float kPi = std::numbers::pi_v<float>;
}

VMiniGameTutorial::VMiniGameTutorial(platform::TweenManager& tweens) : m_tweens(tweens), m_frameListener(this) {
    m_frameListener.frame = [this](double elapsed) { onFrame(elapsed); };
}

VMiniGameTutorial::~VMiniGameTutorial() { cancelTimer(); }

void VMiniGameTutorial::addOverlay(std::unique_ptr<platform::DisplayObject> overlay) {
    // Extra overlays past the fourth are dropped. The order of the calls matters, since update()
    // places them by index: left, right, top, bottom.
    if (m_overlayCount >= m_overlays.size()) return;
    m_overlays[m_overlayCount++] = addChild(std::move(overlay));
}

void VMiniGameTutorial::addLabel(std::unique_ptr<Text> label) {
    label->setTouchable(false);
    m_label = addChild(std::move(label));
}

void VMiniGameTutorial::addArrow(std::unique_ptr<platform::DisplayObject> arrow) {
    arrow->setTouchable(false);
    // Kept because onFrame() computes the swinging pivot from this width.
    m_arrowWidth = arrow->width();
    // Pivot at the right end, mid-height: the arrow's tip.
    arrow->setPivotX(m_arrowWidth);
    arrow->setPivotY(static_cast<float>(halfDown(arrow->height())));
    m_arrow = addChild(std::move(arrow));
}

void VMiniGameTutorial::addNext(std::unique_ptr<Button> button) {
    button->click = [this] { onNext(); };
    m_nextButton = addChild(std::move(button));
}

void VMiniGameTutorial::addTrigger(platform::DisplayObject* target) {
    m_trigger.listen(target);
    m_trigger.click = [this] { onNext(); };
}

void VMiniGameTutorial::removeTrigger() {
    m_trigger.dispose();
    m_trigger.click = nullptr;
}

void VMiniGameTutorial::cancelTimer() {
    if (m_timer) m_timer->kill();
    m_timer.reset();
}

void VMiniGameTutorial::showNext() {
    cancelTimer();
    if (m_nextButton) m_nextButton->setVisible(true);
}

void VMiniGameTutorial::delayNext(double delayMs) {
    // A new delay replaces a pending one, so an earlier timer can't reveal the button too soon.
    cancelTimer();
    if (m_nextButton) m_nextButton->setVisible(false);
    platform::DisplayHandle self = handle();
    // Milliseconds become seconds, so 1500 gives 1.5, and a negative delay counts as 0. The handle
    // is tested before any member is touched, because the overlay may be gone when the call fires.
    m_timer = m_tweens.delayedCall(std::max(0.0, delayMs) / 1000.0, [this, self] {
        if (!self) return;
        m_timer.reset();
        if (m_nextButton) m_nextButton->setVisible(true);
    });
}

platform::Rectangle VMiniGameTutorial::getPixelZone() const {
    // A live target object wins over targetZone. Both corners of its bounds are converted, so the
    // hole's size follows the overlay's own scale too.
    if (platform::DisplayObject* object = m_target.get()) {
        const platform::Rectangle b = object->bounds(nullptr);
        const platform::Point topLeft = globalToLocal({b.x, b.y});
        const platform::Point bottomRight = globalToLocal({b.right(), b.bottom()});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    if (targetZone) return *targetZone;
    logger().warn("pixelZone: no target");
    // The zero size makes update() take its no-area branch.
    return {static_cast<float>(halfDown(w())), static_cast<float>(halfDown(h())), 0, 0};
}

// The target, targetZone and waiting keep their values here, so the next step has to set or clear
// them.
void VMiniGameTutorial::cleanup() {
    Container::cleanup();
    cancelTimer();
    removeTrigger();
}

void VMiniGameTutorial::dispose() {
    cancelTimer();
    removeTrigger();
    m_frameListener.dispose();
    Container::dispose();
}

void VMiniGameTutorial::resize(float width, float height) {
    Container::resize(width, height);
    update();
}

void VMiniGameTutorial::update() {
    const float width = w(), height = h();
    const float pad = static_cast<float>(padding);
    const platform::Rectangle z = getPixelZone();
    auto place = [](platform::DisplayObject* o, float x, float y, float ow, float oh) {
        if (!o) return;
        o->setPosition(x, y);
        o->setWidth(std::max(0.0f, ow));
        o->setHeight(std::max(0.0f, oh));
    };
    // With an 800 by 600 overlay and a hole at 100,200 sized 200 by 100, left is 100 wide, right
    // starts at 300 and is 500 wide, top is 200 high, and bottom starts at 300 and is 300 high. A
    // hole reaching past an edge would give a negative size, which place() raises to 0.
    place(m_overlays[0], 0, 0, z.x, height);
    place(m_overlays[1], z.right(), 0, width - z.right(), height);
    place(m_overlays[2], z.x, 0, z.width, z.y);
    place(m_overlays[3], z.x, z.bottom(), z.width, height - z.bottom());

    const float centreX = z.x + z.width / 2, centreY = z.y + z.height / 2;
    const float labelW = m_label ? m_label->width() : 0;
    const float labelH = m_label ? m_label->height() : 0;
    const float nextW = m_nextButton ? m_nextButton->w() : 0;
    const float nextH = m_nextButton ? m_nextButton->h() : 0;
    float nextX = 0, nextY = 0;

    // The arrow and button go to the side with more room. In the example above the centre is 200,
    // less than 400, so the arrow's tip sits at x 300, turned half round to point left, and the
    // button goes to the right edge less the padding. The label starts at the hole's left edge, or
    // further left if it would overrun the screen.
    if (centreX < width / 2) {
        if (m_arrow) {
            m_arrow->setPosition(z.right(), centreY);
            m_arrow->setRotation(-kPi);
        }
        if (m_label) {
            m_label->setHAlign(platform::HAlign::Left);
            m_label->setX(std::min(z.x, width - labelW));
        }
        nextX = width - nextW - pad;
    } else {
        if (m_arrow) {
            m_arrow->setPosition(z.x, centreY);
            m_arrow->setRotation(0);
        }
        if (m_label) {
            m_label->setHAlign(platform::HAlign::Right);
            m_label->setX(std::max(z.right() - labelW, 0.0f));
        }
        nextX = pad;
    }
    // The label goes below a hole in the upper half and above one in the lower half, with the
    // button at the opposite end from the hole.
    if (centreY < height / 2) {
        if (m_label) {
            m_label->setVAlign(platform::VAlign::Top);
            m_label->setY(z.bottom() + pad);
        }
        nextY = height - nextH - pad;
    } else {
        if (m_label) {
            m_label->setVAlign(platform::VAlign::Bottom);
            m_label->setY(z.y - pad - labelH);
        }
        nextY = pad;
    }
    // A hole without area leaves two overlays meeting edge to edge, so the whole screen is dimmed.
    // This runs after the side choices because it overrides the label and button positions they
    // set.
    const bool noArea = z.width <= 0 || z.height <= 0;
    if (m_arrow) m_arrow->setVisible(!noArea);
    if (noArea) {
        if (m_label) {
            m_label->setHAlign(platform::HAlign::Center);
            m_label->setVAlign(platform::VAlign::Center);
            m_label->setPosition(static_cast<float>(halfDown(width - labelW)),
                                 static_cast<float>(halfDown(height - labelH)));
        }
        nextX = width - nextW - pad;
        nextY = height - nextH - pad;
    }
    // Any value other than "left" keeps the position computed above.
    if (waiting && *waiting == "left") nextX = pad;
    if (m_nextButton) m_nextButton->setPosition(nextX, nextY);

    const bool dim = !waiting.has_value();
    for (platform::DisplayObject* o : m_overlays) {
        if (o) o->setVisible(dim);
    }
    if (m_label) m_label->setVisible(dim);
}

void VMiniGameTutorial::onFrame(double elapsedSeconds) {
    if (!m_arrow || !visible()) return;
    // One full swing a second. For a 50 wide arrow the pivot moves between 45 and 55, so the tip
    // sways 5 either way around the hole's edge while the arrow's position stays put.
    m_arrowAngle += static_cast<float>(elapsedSeconds * 2 * std::numbers::pi);
    m_arrow->setPivotX(m_arrowWidth * (1 + 0.1f * std::sin(m_arrowAngle)));
}

void VMiniGameTutorial::onNext() {
    // hide is only a fallback for when no next handler is set; with neither, the tap does nothing.
    if (next) next();
    else if (hide) hide();
}

}
