#pragma once
#include <memory>

#include "lib/widgets/containers/view_stack.hpp"

namespace lib {

// The dialog layer: a view stack that shows one dialog at a time, centred in its padded
// area and never resized by it, sliding in from 40 above with a back-out ease and out 40
// upwards with a back-in ease (0.3 s each). Under a modal dialog the overlay (its bottom
// child) dims the screen and takes the taps meant for what lies below; it goes away during
// every hide and comes back when a modal dialog starts to appear.
class VMiniGameDialogViewStack : public ViewStack {
public:
    explicit VMiniGameDialogViewStack(platform::TweenManager& tweens) : ViewStack(tweens) {}

    // Keeps the overlay (ownership), invisible, as the layer's bottom child.
    platform::DisplayObject* addOverlay(std::unique_ptr<platform::DisplayObject> overlay);
    platform::DisplayObject* overlay() const { return m_overlay; }

    void resize(float width, float height) override;

protected:
    void positionView(Container* view) override;
    std::shared_ptr<platform::Animation> getShowAnimation(Container* view) override;
    std::shared_ptr<platform::Animation> getHideAnimation(Container* view) override;

private:
    void showOverlay(bool on);

    platform::DisplayObject* m_overlay = nullptr;  // child of the layer
};

}
