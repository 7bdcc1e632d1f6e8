#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/quad_renderer.hpp"

namespace platform {

class TextureRoot;

// Draws the 2D layer with OpenGL ES 3 (through libepoxy) on the context current at creation:
// one vertex upload per frame, one glDrawElements per batch, premultiplied alpha, plain colour
// quads without a texture fetch. Saves the GL
// state it changes before drawing and restores it after, so the 3D pass is not disturbed.
// Must be created, used and destroyed with its context current.
class QuadRendererGl final : public QuadRenderer {
public:
    // The shader compile or link log, with the stage that failed, when it cannot start.
    static std::variant<std::unique_ptr<QuadRendererGl>, std::string> create();
    ~QuadRendererGl() override;
    void draw(const RenderList& list, int pixelWidth, int pixelHeight) override;

    std::size_t uploads() const { return m_uploads; }
    // glDrawElements calls made since creation (one per batch drawn), for the benchmarks.
    std::uint64_t drawCalls() const { return m_drawCalls; }
    std::uint64_t drawCallsMade() const override { return m_drawCalls; }

    struct Gl;
    explicit QuadRendererGl(std::unique_ptr<Gl> gl);

private:
    void bindTexture(const TextureRoot& root, int smoothing);
    void upload(const TextureRoot& root);
    void deleteReleased();

    std::unique_ptr<Gl> m_gl;
    // Names to delete at the next draw; also the token that marks this renderer's names.
    std::shared_ptr<std::vector<std::uint32_t>> m_released;
    std::vector<std::uint32_t> m_owned;  // every name this renderer made and has not deleted
    std::size_t m_uploads = 0;
    std::uint64_t m_drawCalls = 0;
};

}
