/*
 * Supplies the placement, the show and hide tweens and the overlay handling that the base view
 * stack calls for. Showing a modal dialog turns the overlay on, and hiding any view turns it off.
 * Both tweens block touches on the view until they complete.
 */
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "platform/tween/tween.hpp"

namespace lib {

namespace {
constexpr double kSlideSeconds = 0.3;
constexpr float kSlideRise = 40;

// A view that is not a VMiniGameDialog, or a null one, counts as not modal.
bool isModal(const Container* view) {
    auto* dialog = dynamic_cast<const VMiniGameDialog*>(view);
    return dialog && dialog->modal;
}
}

platform::DisplayObject* VMiniGameDialogViewStack::addOverlay(std::unique_ptr<platform::DisplayObject> overlay) {
    if (m_overlay) removeChild(m_overlay);
    m_overlay = addChildAt(std::move(overlay), 0);
    showOverlay(false);
    // A negative size is not passed on; the next resize() sizes the overlay.
    if (w() >= 0 && h() >= 0) {
        m_overlay->setWidth(w());
        m_overlay->setHeight(h());
    }
    return m_overlay;
}

void VMiniGameDialogViewStack::showOverlay(bool on) {
    if (!m_overlay) return;
    m_overlay->setVisible(on);
    m_overlay->setTouchable(on);
}

void VMiniGameDialogViewStack::resize(float width, float height) {
    ViewStack::resize(width, height);
    if (m_overlay) {
        m_overlay->setWidth(width);
        m_overlay->setHeight(height);
    }
}

void VMiniGameDialogViewStack::positionView(Container* view) {
    view->setScaleX(1);
    view->setScaleY(1);
    const float l = static_cast<float>(paddingL), r = static_cast<float>(paddingR);
    const float t = static_cast<float>(paddingT), b = static_cast<float>(paddingB);
    // Centres within the padded area: width 1000, side paddings of 20 and a 600 wide view give 20
    // + 180 = 200.
    view->setPosition(l + static_cast<float>(halfDown(w() - l - r - view->w())),
                      t + static_cast<float>(halfDown(h() - t - b - view->h())));
}

std::shared_ptr<platform::Animation> VMiniGameDialogViewStack::getShowAnimation(Container* view) {
    // The current y is taken as the resting place, so positionView() must run before this; after a
    // hide the view is still 40 too high.
    const float restY = view->y();
    view->setAlpha(0);
    view->setY(restY - kSlideRise);
    view->setTouchable(false);
    if (isModal(view)) showOverlay(true);
    platform::DisplayHandle handle = view->handle();
    platform::TweenOptions options;
    options.ease = platform::Ease::BackOut;
    // Holds a handle instead of the pointer, as the view may be destroyed before the tween ends.
    options.onComplete = [handle] {
        if (auto* object = handle.get()) object->setTouchable(true);
    };
    return platform::Tween::to(view, kSlideSeconds, {{"y", restY}, {"alpha", 1.0}}, std::move(options));
}

std::shared_ptr<platform::Animation> VMiniGameDialogViewStack::getHideAnimation(Container* view) {
    showOverlay(false);
    view->setTouchable(false);
    platform::DisplayHandle handle = view->handle();
    platform::TweenOptions options;
    options.ease = platform::Ease::BackIn;
    // Touch is given back after the hide so that the view is usable if shown again.
    options.onComplete = [handle] {
        if (auto* object = handle.get()) object->setTouchable(true);
    };
    return platform::Tween::to(view, kSlideSeconds, {{"y", view->y() - kSlideRise}, {"alpha", 0.0}},
                               std::move(options));
}

}
