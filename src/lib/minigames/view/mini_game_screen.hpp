#pragma once
#include <memory>

#include "platform/signals/signal.hpp"

namespace platform {
class DisplayObjectContainer;
class FontRegistry;
class TweenManager;
}

namespace lib {

class VMiniGameDisplayRoot;

// What the UI controller needs of the screen: the 2D interface's root once the display has
// started, the logical screen (reference-sized, uniformly scaled) with its resize signal,
// the native layer above the GPU image in device pixels with its own resize signal (the
// splash lives there, before the display starts), the tweens, the fonts and the runtime
// clock. The asset manager is the screen of a running game; tests give a small one.
class MiniGameScreen {
public:
    virtual ~MiniGameScreen() = default;

    // Null until the 2D display has started.
    virtual VMiniGameDisplayRoot* displayRoot() = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    // Logical width and height on every screen change.
    platform::Signal<float, float> signalResized;

    virtual platform::DisplayObjectContainer& nativeLayer() = 0;
    virtual float stageWidth() const = 0;
    virtual float stageHeight() const = 0;
    // Device pixels on every screen change.
    platform::Signal<float, float> signalResizedStage;

    virtual platform::TweenManager& tweens() = 0;
    virtual std::shared_ptr<platform::FontRegistry> fonts() = 0;
    // The runtime clock in milliseconds.
    virtual double clockMs() const = 0;
};

}
