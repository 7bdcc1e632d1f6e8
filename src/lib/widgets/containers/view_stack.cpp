/*
 * Switches between child views with fades, tracking the target in m_current and each running fade
 * in m_fades. A switch records the new current view, hides whatever is shown and, once those
 * promises settle, shows the view that is current at that moment. A fade leaves m_fades either by
 * completing or through stopFade(), and both settle its promise. Views marked for disposal are
 * destroyed only in removeChildView(), after any fade-out, so callbacks work with handles and a
 * liveness token rather than relying on raw pointers.
 */
#include "lib/widgets/containers/view_stack.hpp"

#include <algorithm>
#include <exception>

#include "lib/log/log.hpp"
#include "lib/promise/promise_group.hpp"
#include "platform/tween/tween_manager.hpp"

namespace lib {

namespace {
Logger& logger() { return Log::use("ViewStack"); }
constexpr double kFadeSeconds = 0.3;
}

ViewStack::ViewStack(platform::TweenManager& tweens) : m_tweens(tweens) {}

ViewStack::~ViewStack() {
    *m_alive = false;
    // A fade cut short by the stack's end still settles its promise, so nothing waits on it
    // (and no group of fades keeps itself alive).
    for (auto& [view, fade] : m_fades) {
        fade.timeline->kill();
        fade.deferred.resolve(Value(nullptr));
    }
}

Value ViewStack::viewValue(Container* view) {
    if (!view) return Value(nullptr);
    // A handle is carried instead of the pointer, so a promise read after the view is destroyed
    // yields null rather than a dangling pointer.
    return Value::object(std::make_shared<platform::DisplayHandle>(view->handle()));
}

Container* ViewStack::viewOf(const Value& value) {
    auto handle = value.as<platform::DisplayHandle>();
    return handle ? dynamic_cast<Container*>(handle->get()) : nullptr;
}

bool ViewStack::hasView(const Container* view) const {
    return std::find(m_views.begin(), m_views.end(), view) != m_views.end();
}

bool ViewStack::isShown(const Container* view) const { return view && view->parent() == this && view->visible(); }

Promise ViewStack::addView(std::unique_ptr<Container> view, bool resize) {
    if (!view) return Promise::resolvedWith(Value(nullptr));
    Container* raw = addChild(std::move(view));
    // Hidden at once, because isShown() goes by visibility: a visible newcomer would be faded out
    // by hideViews() before it had ever been shown.
    raw->setVisible(false);
    raw->setTouchable(false);
    return addView(raw, resize);
}

Promise ViewStack::addView(Container* view, bool resize) {
    if (!view || view->parent() != this) {
        logger().warn("addView: the view is not a child of the stack");
        return Promise::resolvedWith(Value(nullptr));
    }
    // Adding a view again doesn't list it twice; it just becomes current.
    if (!hasView(view)) m_views.push_back(view);
    if (resize) m_resizables.insert(view);
    return replaceView(view);
}

Promise ViewStack::replaceView(Container* view) {
    m_current = view;
    std::weak_ptr<bool> alive = m_alive;
    return hideViews().then([this, alive]() -> Value {
        if (alive.expired()) return Value(nullptr);
        // Reads m_current rather than the view passed in. If B and then C are requested while A
        // fades, both continuations ask for C, and the later one finds it already shown.
        return Value(showView(m_current));
    });
}

Promise ViewStack::removeView(Container* view, bool dispose) {
    if (!view || !hasView(view)) return Promise::resolvedWith(Value(nullptr));
    if (dispose) m_disposables.insert(view);
    Promise result = Promise::resolvedWith(viewValue(view));
    auto leave = [&] {
        m_views.erase(std::find(m_views.begin(), m_views.end(), view));
        m_resizables.erase(view);
    };
    if (view != m_current) {
        leave();
        // The fade is stopped before removeChildView(), which for a disposed view erases the fade
        // entry without settling it.
        stopFade(view);
        removeChildView(view);
        return result;
    }
    Container* next = nullptr;
    // Picks the last listed view other than this one: removing current C from A, B, C leads to B,
    // and removing current A leads to C.
    for (Container* v : m_views) {
        if (v != view) next = v;
    }
    if (next) {
        result = replaceView(next);
    } else {
        m_current = nullptr;
        result = hideViews();
    }
    // Done after the hides have started, since hideViews() walks m_views and would otherwise skip
    // the leaving view.
    leave();
    return result;
}

Promise ViewStack::removeAllViews() {
    // With no current view, a pending switch resolves to null instead of showing something. The
    // views themselves stay in m_views.
    m_current = nullptr;
    return hideViews();
}

Promise ViewStack::hideViews() {
    ValueList hides;
    // Walks a copy, so a change to m_views during the loop can't invalidate it.
    for (Container* v : std::vector<Container*>(m_views)) hides.push_back(Value(hideView(v)));
    return PromiseGroup::when(hides);
}

void ViewStack::stopFade(Container* view) {
    auto it = m_fades.find(view);
    if (it == m_fades.end()) return;
    // Taken out of the map before it is settled, so the map no longer lists a fade that has ended.
    Fade fade = std::move(it->second);
    m_fades.erase(it);
    fade.timeline->kill();
    fade.deferred.resolve(viewValue(view));
}

Promise ViewStack::showView(Container* view) {
    if (!view || isShown(view)) return Promise::resolvedWith(viewValue(view));
    positionView(view);
    addChildView(view);
    stopFade(view);
    // Ends other tweens on the view, which could fight the new fade over the same properties.
    m_tweens.killTweensOf(*view);
    Fade fade{m_tweens.timeline(), Deferred()};
    fade.timeline->add(getShowAnimation(view));
    std::weak_ptr<bool> alive = m_alive;
    fade.timeline->onComplete = [this, alive, view] {
        if (alive.expired()) return;
        auto it = m_fades.find(view);
        if (it == m_fades.end()) return;
        // The deferred is copied out first, because erasing the entry destroys the one stored in
        // it.
        Deferred d = it->second.deferred;
        m_fades.erase(it);
        d.resolve(viewValue(view));
    };
    Promise p = fade.deferred.promise();
    m_fades[view] = std::move(fade);
    return p;
}

Promise ViewStack::hideView(Container* view) {
    if (!isShown(view)) return Promise::resolvedWith(viewValue(view));
    stopFade(view);
    m_tweens.killTweensOf(*view);
    Fade fade{m_tweens.timeline(), Deferred()};
    fade.timeline->add(getHideAnimation(view));
    std::weak_ptr<bool> alive = m_alive;
    platform::DisplayHandle handle = view->handle();
    fade.timeline->onComplete = [this, alive, view, handle] {
        // The view may be destroyed before its fade ends; the handle reveals that without touching
        // the raw pointer.
        if (alive.expired() || !handle) return;
        auto it = m_fades.find(view);
        if (it == m_fades.end()) return;
        Deferred d = it->second.deferred;
        m_fades.erase(it);
        // Built before removeChildView(), which may destroy the view. For a disposed view the
        // promise therefore settles with a handle that leads to null.
        Value settled = viewValue(view);
        removeChildView(view);
        d.resolve(settled);
    };
    Promise p = fade.deferred.promise();
    m_fades[view] = std::move(fade);
    return p;
}

void ViewStack::addChildView(Container* view) {
    // Brings the view to the front, above any that are still fading out.
    setChildIndex(view, numChildren());
    view->setVisible(true);
    view->setTouchable(true);
}

void ViewStack::removeChildView(Container* view) {
    // erase() returns how many marks it removed, so this both tests for and clears the disposal
    // mark. The stack's own references go before the view is destroyed; callers must not use the
    // pointer afterwards.
    if (m_disposables.erase(view)) {
        logger().debug("disposing", view->name());
        m_fades.erase(view);
        m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
        if (m_current == view) m_current = nullptr;
        view->dispose();
        removeChild(view);  // destroys it
        return;
    }
    view->setVisible(false);
    view->setTouchable(false);
}

void ViewStack::positionView(Container* view) {
    view->setPosition(static_cast<float>(paddingL), static_cast<float>(paddingT));
    if (isResizable(view)) {
        // A stack 800 wide with side paddings of 10 and 20 gives the view 770.
        view->resize(w() - static_cast<float>(paddingL + paddingR), h() - static_cast<float>(paddingT + paddingB));
    }
}

std::shared_ptr<platform::Animation> ViewStack::getShowAnimation(Container* view) {
    // The start state is set here, so an override has to set its own before returning its
    // animation.
    view->setAlpha(0);
    return platform::Tween::to(view, kFadeSeconds, {{"alpha", 1.0}});
}

std::shared_ptr<platform::Animation> ViewStack::getHideAnimation(Container* view) {
    return platform::Tween::to(view, kFadeSeconds, {{"alpha", 0.0}});
}

void ViewStack::resize(float width, float height) {
    Container::resize(width, height);
    // Hidden views are laid out too, not just the current one.
    for (Container* v : m_views) positionView(v);
}

void ViewStack::dispose() {
    for (Container* v : std::vector<Container*>(m_views)) {
        try {
            // Settles the pending promise first. The try block lets the remaining views be
            // disposed when one of them throws.
            stopFade(v);
            v->dispose();
        } catch (const std::exception& e) {
            logger().warn("dispose: couldn't dispose", v->name(), e.what());
        }
    }
    m_views.clear();
    m_current = nullptr;
    Container::dispose();
}

}
