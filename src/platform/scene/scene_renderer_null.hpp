#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/scene_renderer.hpp"

namespace platform::scene {

// A renderer that draws nothing and remembers what it was asked to draw, so tests and the
// benchmark can count draws and triangles without a GPU.
class SceneRendererNull final : public SceneRenderer {
public:
    struct Draw {
        DrawCommand::Kind kind;
        int layer;
        const Texture* texture;  // not owned; only compared
        std::uint32_t triangles;
        bool blend;
        bool depthWrite;
        bool cullBack;
        float alphaCut;
    };

    void render(const RenderFrame& frame) override;
    void releaseGpuMemory() override { ++m_releases; }

    const std::vector<Draw>& lastDraws() const { return m_draws; }
    std::uint32_t lastTriangles() const { return m_triangles; }
    std::uint32_t lastClearColour() const { return m_clearColour; }
    bool lastMirrored() const { return m_mirrored; }
    std::uint64_t frames() const { return m_frames; }
    int releases() const { return m_releases; }

private:
    std::vector<Draw> m_draws;
    std::uint32_t m_triangles = 0;
    std::uint32_t m_clearColour = 0;
    bool m_mirrored = false;
    std::uint64_t m_frames = 0;
    int m_releases = 0;
};

}
