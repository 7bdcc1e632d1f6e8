/*
 * Stands in for a drawing backend by recording each batch as a call and keeping the texture
 * bookkeeping without any GL. The recorded calls cover the last draw only, while the counters for
 * frames, uploads and calls made run on.
 */
#include "platform/display/quad_renderer_null.hpp"

#include "platform/display/texture_root.hpp"

namespace platform {

QuadRendererNull::QuadRendererNull() : m_released(std::make_shared<std::size_t>(0)) {}

QuadRendererNull::~QuadRendererNull() = default;

void QuadRendererNull::draw(const RenderList& list, int pixelWidth, int pixelHeight) {
    ++m_frames;
    m_calls.clear();
    // A stage without a size would divide by zero, so its scale is 1.
    float sx = list.stageWidth > 0 ? static_cast<float>(pixelWidth) / list.stageWidth : 1;
    float sy = list.stageHeight > 0 ? static_cast<float>(pixelHeight) / list.stageHeight : 1;
    for (const auto& batch : list.batches) {
        if (batch.texture) {
            auto& gpu = batch.texture->gpu();
            if (!gpu.isCurrentFor(m_released, batch.texture->version())) {
                gpu.adopt(m_released);
                if (gpu.name == 0) {
                    gpu.name = m_nextName++;
                    // Held weakly, so a root released after this backend is gone counts nothing.
                    std::weak_ptr<std::size_t> released = m_released;
                    gpu.release = [released](std::uint32_t) {
                        if (auto count = released.lock()) ++*count;
                    };
                }
                gpu.version = batch.texture->version();
                ++m_uploads;
            }
        }
        // Fractions are kept here, with no rounding to whole pixels.
        Rectangle scissor{batch.clip.x * sx, batch.clip.y * sy, batch.clip.width * sx, batch.clip.height * sy};
        m_calls.push_back({batch.texture ? batch.texture->id() : 0, batch.numQuads, batch.smoothing, batch.clipped,
                           batch.clipped ? scissor : Rectangle{}});
        ++m_callsMade;
    }
}

std::size_t QuadRendererNull::quads() const {
    std::size_t n = 0;
    for (const auto& call : m_calls) n += call.numQuads;
    return n;
}

}
