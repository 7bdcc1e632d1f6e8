#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/frame_listener.hpp"
#include "lib/widgets/touch_listener.hpp"
#include "platform/display/geometry.hpp"

namespace platform {
class Tween;
class TweenManager;
}

namespace lib {

class Button;
class Text;

// The tutorial overlay: the screen dimmed around a hole over the step's target by four
// rectangles (left, right, top, bottom), a pulsing arrow pointing at the hole, a label and a
// next button shown at once or after a delay; a tap on a display-object target can also go
// on. Built once by the theme, driven by the UI controller for each step; cleanup() drops the
// pending next-button timer and the tap trigger between steps.
class VMiniGameTutorial : public Container {
public:
    explicit VMiniGameTutorial(platform::TweenManager& tweens);
    ~VMiniGameTutorial() override;

    void addOverlay(std::unique_ptr<platform::DisplayObject> overlay);
    virtual void addLabel(std::unique_ptr<Text> label);
    void addArrow(std::unique_ptr<platform::DisplayObject> arrow);
    void addNext(std::unique_ptr<Button> button);

    void addTrigger(platform::DisplayObject* target);
    void removeTrigger();
    void showNext();
    void delayNext(double delayMs);
    // The hole in the overlay's coordinates; the screen's centre point when there is no target.
    platform::Rectangle getPixelZone() const;

    void cleanup() override;
    void resize(float width, float height) override;
    void dispose() override;

    // Parts, children of the overlay.
    const std::array<platform::DisplayObject*, 4>& overlays() const { return m_overlays; }
    platform::DisplayObject* arrow() const { return m_arrow; }
    Text* label() const { return m_label; }
    Button* nextButton() const { return m_nextButton; }

    unsigned padding = 30;
    std::function<void()> hide;
    std::function<void()> next;
    // A display object to point at (its bounds make the hole) or a rectangle of the overlay.
    platform::DisplayObject* target() const { return m_target.get(); }
    void setTarget(platform::DisplayObject* object) {
        m_target = object ? object->handle() : platform::DisplayHandle();
    }
    std::optional<platform::Rectangle> targetZone;
    // Waiting mode: only the next button, on the side named ("left" or anything else).
    std::optional<std::string> waiting;

protected:
    void update();
    virtual void onFrame(double elapsedSeconds);
    void onNext();

private:
    void cancelTimer();

    platform::TweenManager& m_tweens;  // not owned
    std::array<platform::DisplayObject*, 4> m_overlays{};
    std::size_t m_overlayCount = 0;
    platform::DisplayObject* m_arrow = nullptr;
    Text* m_label = nullptr;
    Button* m_nextButton = nullptr;
    platform::DisplayHandle m_target;
    float m_arrowAngle = 0;
    float m_arrowWidth = 0;
    TouchListener m_trigger;
    FrameListener m_frameListener;
    std::shared_ptr<platform::Tween> m_timer;
};

}
