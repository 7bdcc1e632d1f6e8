#pragma once
#include <memory>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/frame_listener.hpp"

namespace lib {

// A full-screen loading overlay with a spinner turning a quarter turn per second while the
// overlay is on the stage. Covering the screen, it takes every touch meant for what lies
// under it. The theme makes a dimming one and an opaque one; the UI controller keeps both on
// the modal layer and shows them by their visible flag.
class VMiniGameLoading : public Container {
public:
    VMiniGameLoading();

    platform::DisplayObject* addQuadBackground(std::uint32_t color, float alpha);
    platform::DisplayObject* addLoading(std::unique_ptr<platform::DisplayObject> spinner);
    void resize(float width, float height) override;
    void update(double elapsedSeconds);

    platform::DisplayObject* background() const { return m_background; }
    platform::DisplayObject* loading() const { return m_loading; }

private:
    platform::DisplayObject* m_background = nullptr;  // children
    platform::DisplayObject* m_loading = nullptr;
    FrameListener m_frameListener;
};

}
