/*
 * Moves a content container behind a fixed clip and keeps the viewport, the clamped position and
 * two scrollbars in step with it. Drags and the wheel go through scrollBy(), which also runs the
 * bar fades, while scrollTo() moves the content without showing the bars. Both end in
 * updateViewport(), the one place where the position is clamped and the viewport origin is set. A
 * change of size goes through update(), which settles bar visibility and viewport size before
 * handing over to updateViewport().
 */
#include "lib/widgets/containers/scroller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/widgets/display_utils.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"
#include "platform/tween/tween_manager.hpp"

namespace lib {

namespace {
constexpr float kBarAlpha = 0.7f;
constexpr float kWheelStep = 10;

std::shared_ptr<platform::Timeline> fade(platform::TweenManager& tweens, platform::DisplayObject& a,
                                         platform::DisplayObject& b, double alpha, double seconds, double delay) {
    // Created paused, so nothing fades until scrollBy() restarts it.
    auto timeline = tweens.timeline({.delaySeconds = delay, .paused = true});
    timeline->add(platform::Tween::to(&a, seconds, {{"alpha", alpha}}));
    timeline->add(platform::Tween::to(&b, seconds, {{"alpha", alpha}}));
    return timeline;
}
}

Scroller::Scroller(platform::TweenManager& tweens) : m_tweens(tweens) {
    // The content is added first so that the bars are drawn above it.
    m_content = addChild(std::make_unique<Container>());
    m_scrollbarV = addChild(createScrollbar());
    m_scrollbarH = addChild(createScrollbar());
    m_scrollbarV->setAlpha(0);
    m_scrollbarH->setAlpha(0);
    scrollbarsShowAnimation = fade(tweens, *m_scrollbarV, *m_scrollbarH, kBarAlpha, 0.2, 0);
    scrollbarsHideAnimation = fade(tweens, *m_scrollbarV, *m_scrollbarH, 0, 0.5, 1);
    setClipRect(platform::Rectangle{0, 0, w(), h()});
    m_viewport = {0, 0, w(), h()};
    m_touchListener.listen(this);
    m_touchListener.move = [this] { onMove(); };
    m_addedConnection = signalAddedToStage.add([this] { listenToWheel(true); });
    m_removedConnection = signalRemovedFromStage.add([this] { listenToWheel(false); });
}

Scroller::~Scroller() {
    // While the stage itself is torn down the chain up to it is already cut (and its signals
    // are gone): only a scroller still attached to a live stage has a listener to drop.
    if (stage() && stage() == m_wheelStage.get()) listenToWheel(false);
    if (scrollbarsShowAnimation) scrollbarsShowAnimation->kill();
    if (scrollbarsHideAnimation) scrollbarsHideAnimation->kill();
}

void Scroller::dispose() {
    // The wheel listener captures this, so it is dropped here along with the two stage
    // connections, and no later signal can call into a disposed scroller.
    listenToWheel(false);
    signalAddedToStage.remove(m_addedConnection);
    signalRemovedFromStage.remove(m_removedConnection);
    Container::dispose();
}

void Scroller::listenToWheel(bool on) {
    // The previous connection is dropped before a new one is made, so repeated calls never leave
    // two listeners. The stage is held by handle, which yields null once the stage is gone.
    if (auto* old = static_cast<platform::Stage*>(m_wheelStage.get())) old->signalMouseWheel.remove(m_wheelConnection);
    m_wheelStage = {};
    m_wheelConnection = 0;
    if (!on) return;
    if (platform::Stage* s = stage()) {
        m_wheelStage = s->handle();
        m_wheelConnection = s->signalMouseWheel.add([this](const platform::WheelEvent& e) { onMouseWheel(e); });
    }
}

std::unique_ptr<platform::DisplayObject> Scroller::createScrollbar() {
    auto bar = std::make_unique<platform::Quad>(8, 100, 0x000000);
    bar->setAlpha(kBarAlpha);
    return bar;
}

void Scroller::scrollTo(float x, float y) {
    // Truncation keeps the content on whole points; for example, -270.5 becomes -270.
    m_content->setPosition(std::trunc(x), std::trunc(y));
    updateViewport();
}

void Scroller::scrollBy(float x, float y) {
    m_content->setPosition(m_content->x() + std::trunc(x), m_content->y() + std::trunc(y));
    updateViewport();
    // A show fade already under way is left to run, since restarting it on every step of a drag
    // would keep it from finishing. The hide fade is restarted each time, which puts it off while
    // movement goes on.
    if (scrollbarsShowAnimation && !scrollbarsShowAnimation->isActive()) {
        scrollbarsShowAnimation->restart();
    }
    if (scrollbarsHideAnimation) {
        scrollbarsHideAnimation->restart(true);
    }
}

void Scroller::setW(float value) {
    Container::setW(value);
    platform::Rectangle clip = clipRect().value_or(platform::Rectangle{});
    clip.width = w();
    setClipRect(clip);
    update();
}

void Scroller::setH(float value) {
    Container::setH(value);
    platform::Rectangle clip = clipRect().value_or(platform::Rectangle{});
    clip.height = h();
    setClipRect(clip);
    update();
}

// A width of 300 over content of 1000 allows -700 to 0. Content narrower than the scroller would
// give a positive lower bound; the min makes it 0, which pins the content at the start and keeps
// the bounds in the order std::clamp requires.
float Scroller::inBoundsX(float v) const { return std::clamp(v, std::min(0.0f, w() - m_content->w()), 0.0f); }
float Scroller::inBoundsY(float v) const { return std::clamp(v, std::min(0.0f, h() - m_content->h()), 0.0f); }

void Scroller::updateViewport() {
    m_content->setPosition(inBoundsX(m_content->x()), inBoundsY(m_content->y()));
    float W = w(), H = h(), cw = m_content->w(), ch = m_content->h();
    // With H 300, ch 1000 and the content at -350, the travel is 300 * 0.7 = 210 and the fraction
    // is 0.5, so the bar sits at 105. Equal sizes are skipped because H - ch would be a zero
    // divisor.
    if (m_scrollbarV->visible() && H != ch) m_scrollbarV->setY(H * (1 - H / ch) * (m_content->y() / (H - ch)));
    if (m_scrollbarH->visible() && W != cw) m_scrollbarH->setX(W * (1 - W / cw) * (m_content->x() / (W - cw)));
    m_viewport.x = -m_content->x();
    m_viewport.y = -m_content->y();
}

void Scroller::update() {
    float W = w(), H = h(), cw = m_content->w(), ch = m_content->h();
    if (!scrollingY || ch <= H) {
        m_scrollbarV->setVisible(false);
    } else {
        m_scrollbarV->setVisible(true);
        m_scrollbarV->setX(W - m_scrollbarV->width());
        // The bar takes the same share of the height as the visible part of the content: 300 * 300
        // / 1000 = 90.
        m_scrollbarV->setHeight(H * H / ch);
    }
    if (!scrollingX || cw <= W) {
        m_scrollbarH->setVisible(false);
    } else {
        // The horizontal bar is an upright quad turned by a quarter, so its height becomes its
        // length. The turn is undone first so that the new height applies to the upright bar.
        m_scrollbarH->setRotation(0);
        m_scrollbarH->setVisible(true);
        m_scrollbarH->setY(H);
        m_scrollbarH->setHeight(W * W / cw);
        m_scrollbarH->setRotation(-std::numbers::pi_v<float> / 2);
    }
    // The size must be in place before updateViewport(), because overrides compute their visible
    // range from it.
    m_viewport.width = W;
    m_viewport.height = H;
    updateViewport();
}

void Scroller::onMove() {
    if (!m_touchListener.isDragging()) return;
    platform::Point step = m_touchListener.movement();
    // A locked axis gets a step of 0, so a slanted drag moves the content along the free axis
    // only.
    scrollBy(scrollingX ? step.x : 0, scrollingY ? step.y : 0);
}

void Scroller::onMouseWheel(const platform::WheelEvent& event) {
    if (!scrollingY || !DisplayUtils::hasVisibility(this)) return;
    platform::Point p = globalToLocal(event.stagePosition);
    // The stage reports the wheel wherever the pointer is, so the position is converted and tested
    // against this scroller's own clip.
    if (!clipRect() || !clipRect()->contains(p)) return;
    scrollBy(0, event.delta * wheelStep());
}

float Scroller::wheelStep() const { return kWheelStep; }

platform::DisplayObject* Scroller::hitTest(platform::Point localPoint) {
    if (!hasVisibleArea() || !touchable()) return nullptr;
    // Content beyond the clip can't be hit, although it is still a child.
    if (clipRect() && !clipRect()->contains(localPoint)) return nullptr;
    platform::DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint);
    // Falling back to the scroller itself lets a drag start on an empty spot between items.
    return hit ? hit : this;
}

}
