#pragma once
#include <memory>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/touch_listener.hpp"

namespace platform {
class Timeline;
class TweenManager;
struct WheelEvent;
}

namespace lib {

// Shows a larger content container through a clip of its own logical size and moves it with
// a dragging finger (one to one, once the touch has become a drag) or the mouse wheel (10
// points per unit), never past its edges: no inertia, no bounce. Two thin bars fade in while
// the content moves and out a second after it stops. The wheel reaches only a scroller that
// is on the stage and visible, and only over its clip; it listens to the stage's wheel while
// on the stage. Fades run on the given tween manager, which must outlive the scroller.
class Scroller : public Container {
public:
    explicit Scroller(platform::TweenManager& tweens);
    ~Scroller() override;

    Container& content() { return *m_content; }
    const Container& content() const { return *m_content; }
    platform::DisplayObject& scrollbarV() { return *m_scrollbarV; }
    platform::DisplayObject& scrollbarH() { return *m_scrollbarH; }
    const platform::Rectangle& viewport() const { return m_viewport; }

    void scrollTo(float x, float y);
    void scrollBy(float x, float y);

    void setW(float value) override;
    void setH(float value) override;
    // Lays out the bars, sizes the viewport, then updateViewport().
    virtual void update();

    platform::DisplayObject* hitTest(platform::Point localPoint) override;
    void dispose() override;

    bool scrollingX = true;
    bool scrollingY = true;
    // Either may be replaced or set to null (no such fade).
    std::shared_ptr<platform::Timeline> scrollbarsShowAnimation;
    std::shared_ptr<platform::Timeline> scrollbarsHideAnimation;

protected:
    virtual void updateViewport();
    float inBoundsX(float v) const;
    float inBoundsY(float v) const;
    virtual std::unique_ptr<platform::DisplayObject> createScrollbar();
    virtual void onMove();
    virtual void onMouseWheel(const platform::WheelEvent& event);
    // How far one unit of the wheel (one notch) moves the content: 10 points here.
    virtual float wheelStep() const;

    TouchListener m_touchListener;
    platform::TweenManager& m_tweens;  // not owned

private:
    void listenToWheel(bool on);

    // Children, owned by the display tree.
    Container* m_content;
    platform::DisplayObject* m_scrollbarV;
    platform::DisplayObject* m_scrollbarH;
    platform::Rectangle m_viewport;
    platform::DisplayHandle m_wheelStage;
    platform::SignalConnection m_wheelConnection = 0;
    platform::SignalConnection m_addedConnection = 0, m_removedConnection = 0;
};

}
