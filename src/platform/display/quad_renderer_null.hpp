#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/painter.hpp"
#include "platform/display/quad_renderer.hpp"

namespace platform {

// Draws nothing; records each draw call of the last frame and counts texture uploads the way
// the GL backend would make them (a new root, or pixels changed since the last upload).
class QuadRendererNull final : public QuadRenderer {
public:
    struct Call {
        std::uint64_t textureId;  // TextureRoot::id, 0 for untextured quads
        std::uint32_t numQuads;
        TextureSmoothing smoothing;
        bool clipped;
        Rectangle scissor;  // framebuffer pixels, origin at the top left
    };

    QuadRendererNull();
    ~QuadRendererNull() override;
    void draw(const RenderList& list, int pixelWidth, int pixelHeight) override;

    const std::vector<Call>& calls() const { return m_calls; }
    std::size_t drawCalls() const { return m_calls.size(); }
    std::uint64_t drawCallsMade() const override { return m_callsMade; }
    std::size_t frames() const { return m_frames; }
    std::size_t uploads() const { return m_uploads; }
    std::size_t releases() const { return *m_released; }
    std::size_t quads() const;

private:
    std::vector<Call> m_calls;
    std::uint64_t m_callsMade = 0;
    std::size_t m_frames = 0;
    std::size_t m_uploads = 0;
    std::uint32_t m_nextName = 1;
    std::shared_ptr<std::size_t> m_released;  // also the token that marks this backend's names
};

}
