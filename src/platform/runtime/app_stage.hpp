#pragma once
#include <string>

#include "platform/signals/signal.hpp"

namespace platform {

// Orientations the app can ask of the device's screen.
enum class StageOrientation { Default, RotatedLeft, RotatedRight, UpsideDown };

// What the services layer needs of the app's top-level surface and of the screen it is on:
// sizes, the operating system's name, the layout and orientation settings, and the app's
// activation, deactivation and orientation events. The desktop start-up adapts the window
// to it (minimised = deactivated); tests use a fake. Events come on the loop thread.
// Not owned by its listeners: it outlives every service built on it.
class AppStage {
public:
    virtual ~AppStage() = default;

    // The stage's current size in pixels (the window's drawable area on desktop).
    virtual double stageWidth() const = 0;
    virtual double stageHeight() const = 0;
    // The whole screen's resolution in pixels and its density, as the system reports them.
    virtual unsigned screenResolutionX() const = 0;
    virtual unsigned screenResolutionY() const = 0;
    virtual double screenDPI() const = 0;
    // The operating system's name and version, as the runtime reports it ("Linux 6.1").
    virtual std::string os() const = 0;

    // The app lays its screens out itself: no scaling of the stage, origin at the top left.
    virtual void setNoScaleTopLeft() {}
    // Orientation locks; surfaces that cannot rotate ignore them.
    virtual void setAutoOrients(bool autoOrients) { (void)autoOrients; }
    virtual void setOrientation(StageOrientation orientation) { (void)orientation; }

    // The stage's size changed (the window was resized).
    Signal<> signalResize;
    Signal<> signalActivate;
    Signal<> signalDeactivate;
    Signal<> signalOrientationChange;
};

}
