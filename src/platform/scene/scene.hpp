#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/camera.hpp"
#include "platform/scene/draw_list_builder.hpp"
#include "platform/scene/scene_node.hpp"
#include "platform/signals/signal.hpp"

namespace platform::scene {

class SceneRenderer;
class SkyBox;

// The game's one 3D scene: the node tree, the camera, the sky and the per-frame order of
// work. Owned by the game's 3D asset side, made once at start-up with the renderer it draws
// through. The app calls frame() from the loop's frame tick; one frame runs
//   frame(nowMs)
//     ├─ signalUpdate(elapsedMs)    once per fixed step caught up, or once (see StepMode)
//     ├─ signalBeforeDraw
//     ├─ every mesh's signalBeforeDraw (shown, hidden or culled alike)
//     ├─ draw list built and handed to the renderer
//     ├─ every mesh's signalAfterDraw
//     ├─ signalRender                 one per rendered frame (waiting for frames counts these)
//     └─ signalAfterDraw              the 2D interface draws here, over the 3D image
// Nodes may be added or removed in any of these callbacks; a mesh removed during the frame
// gets no further callbacks in it.
class Scene {
public:
    enum class StepMode {
        FixedCatchUp,  // updates in fixed steps until real time is caught up (start-up setting)
        OncePerFrame,  // one update per drawn frame with the real time elapsed since the last
    };
    // Catching up never runs more steps than this in one frame; the rest of the lag is dropped.
    static constexpr int kMaxCatchUpSteps = 10;

    explicit Scene(SceneRenderer& renderer);
    ~Scene();

    SceneNode& root() { return m_root; }
    Camera& camera() { return m_camera; }
    const Camera& camera() const { return m_camera; }

    void setSkyBox(std::unique_ptr<SkyBox> sky);
    const SkyBox* skyBox() const { return m_sky.get(); }

    std::uint32_t clearColour() const { return m_clearColour; }
    void setClearColour(std::uint32_t rgb) { m_clearColour = rgb & 0xFFFFFF; }

    // The game's global animation speed (0 while paused, 1 normally, slower during the shot
    // at goal). The scene only keeps it; the views multiply their frame speeds by it.
    double speedFactor() const { return m_speedFactor; }
    void setSpeedFactor(double factor) { m_speedFactor = factor; }

    StepMode stepMode() const { return m_stepMode; }
    void setStepMode(StepMode mode) { m_stepMode = mode; }
    double fixedStepMs() const { return m_fixedStepMs; }
    void setFixedStepMs(double ms);

    void setViewport(int x, int y, int width, int height);
    const glm::ivec4& viewport() const { return m_viewport; }

    void frame(double nowMs);
    // Stops drawing and updating for good (shutdown) and lets the renderer free the GPU.
    void stop();
    bool stopped() const { return m_stopped; }

    const FrameStats& lastFrameStats() const { return m_builder.stats(); }
    std::uint64_t renderedFrames() const { return m_renderedFrames; }

    Signal<double> signalUpdate;  // elapsed real milliseconds
    Signal<> signalBeforeDraw;
    Signal<> signalRender;
    Signal<> signalAfterDraw;

private:
    struct MeshRef {
        Mesh* mesh;
        std::shared_ptr<const bool> alive;
    };
    void runUpdates(double nowMs);
    void collectMeshes(SceneNode& node);
    bool stillHere(const MeshRef& ref) const;

    SceneRenderer& m_renderer;  // not owned
    SceneNode m_root{"scene"};
    Camera m_camera;
    std::unique_ptr<SkyBox> m_sky;
    std::uint32_t m_clearColour = 0;
    double m_speedFactor = 1.0;
    StepMode m_stepMode = StepMode::FixedCatchUp;
    double m_fixedStepMs = 1000.0 / 60.0;
    double m_lastFrameMs = 0;
    double m_lagMs = 0;
    bool m_started = false;
    bool m_stopped = false;
    glm::ivec4 m_viewport{0, 0, 640, 960};
    DrawListBuilder m_builder;
    std::vector<MeshRef> m_meshes;
    std::uint64_t m_renderedFrames = 0;
};

}
