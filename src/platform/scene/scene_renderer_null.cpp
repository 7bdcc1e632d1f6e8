/*
 * Each render replaces the previous record, so the draws, triangle total, clear colour and
 * mirroring describe the latest frame alone, while the frame count accumulates.
 */
#include "platform/scene/scene_renderer_null.hpp"

namespace platform::scene {

void SceneRendererNull::render(const RenderFrame& frame) {
    ++m_frames;
    m_draws.clear();
    m_triangles = 0;
    m_clearColour = frame.clearColour;
    m_mirrored = frame.mirrored;
    for (const auto& d : frame.draws) {
        m_draws.push_back(
            {d.kind, d.layer, d.texture.get(), d.indexCount / 3, d.blend, d.depthWrite, d.cullBack, d.alphaCut});
        m_triangles += d.indexCount / 3;
    }
}

}
