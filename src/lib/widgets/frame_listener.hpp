#pragma once
#include <functional>

#include "platform/display/display_object.hpp"

namespace lib {

// Calls `frame` with the elapsed seconds on every frame while its target is on the stage,
// and `added` / `removed` when the target (or an ancestor) joins or leaves the stage. A target
// already on the stage when it is given gets no frames until it leaves and comes back: the
// listener waits for the next arrival. Holds only a handle to the target.
class FrameListener {
public:
    explicit FrameListener(platform::DisplayObject* target = nullptr) { listen(target); }
    ~FrameListener() { listen(nullptr); }
    FrameListener(const FrameListener&) = delete;
    FrameListener& operator=(const FrameListener&) = delete;

    void listen(platform::DisplayObject* target);
    void dispose() { listen(nullptr); }
    platform::DisplayObject* target() const { return m_target.get(); }
    double elapsed() const { return m_elapsed; }
    bool onStage() const { return m_onStage; }

    std::function<void()> added, removed;
    std::function<void(double)> frame;

private:
    void onAdded();
    void onRemoved();
    void disconnect();

    platform::DisplayHandle m_target;
    platform::SignalConnection m_added = 0, m_removed = 0, m_frame = 0;
    double m_elapsed = 0;
    bool m_onStage = false;
};

}
