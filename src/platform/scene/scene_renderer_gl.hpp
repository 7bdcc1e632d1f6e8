#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/scene/load_result.hpp"
#include "platform/scene/scene_renderer.hpp"

namespace platform::scene {

// The OpenGL ES 3 renderer: uploads geometry and textures on first use (keeping each GPU copy
// while its CPU owner lives), streams the frame's batches, and draws the frame's commands in
// order with unlit shaders (textured, textured with an alpha cut, plain colour). Every GL
// state it changes is put back after the frame, so the 2D interface drawn next starts from
// what it left. Needs the app's GL context current when it is created, used and destroyed.
//
// The scene is multisampled in a framebuffer of its own and resolved into the one bound when a
// frame starts (the window's), so the 2D interface drawn over it, which has no edges to smooth,
// is drawn once a pixel instead of once a sample.
class SceneRendererGl final : public SceneRenderer {
public:
    static constexpr int kDefaultSamples = 4;

    // Fails (with the shader log) when the shaders do not build on this driver. `samples` a
    // pixel for the scene's edges, fewer where the driver has fewer (0: drawn straight into the
    // bound framebuffer).
    static LoadResult<std::unique_ptr<SceneRendererGl>> create(int samples = kDefaultSamples);
    ~SceneRendererGl() override;

    void render(const RenderFrame& frame) override;
    void releaseGpuMemory() override;

    std::size_t uploadedGeometries() const { return m_geometries.size(); }
    std::size_t uploadedTextures() const { return m_textures.size(); }
    // glDrawElements calls made since creation (one per drawn command), for the benchmarks.
    std::uint64_t drawCalls() const { return m_drawCalls; }
    std::uint64_t drawCallsMade() const override { return m_drawCalls; }
    // Samples a pixel the scene is drawn with (0: not multisampled).
    int samples() const { return m_samples; }

private:
    struct GpuGeometry {
        std::weak_ptr<const Geometry> owner;
        unsigned vao = 0, vertices = 0, indices = 0;  // GL names
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
    };

    // GL names and uniform locations (kept as plain integers so this header needs no GL); -1
    // for a uniform the shader does not have.
    struct Program {
        unsigned id = 0;
        int uMvp = -1, uColour = -1, uTexture = -1, uAlphaCut = -1;
    };
    enum Shader : std::size_t { kTextured, kAlphaCut, kPlain, kShaderCount };

    SceneRendererGl() = default;
    std::string buildPrograms();
    const GpuGeometry& geometry(const std::shared_ptr<const Geometry>& g);
    unsigned texture(const std::shared_ptr<const Texture>& t);
    void uploadBatches(const RenderFrame& frame);
    // Binds the multisampled framebuffer, (re)made at this size for resolving into `target`;
    // false when the scene is not multisampled (or the driver could not make it: logged, and
    // the scene goes without).
    bool bindSampledTarget(unsigned target, int width, int height);
    void releaseSampledTarget();
    void drawFrame(const RenderFrame& frame, const glm::ivec4& viewport);
    void sweep();

    Program m_programs[kShaderCount];
    unsigned m_batchVao = 0, m_batchVertices = 0, m_batchIndices = 0;
    unsigned m_white = 0;
    int m_samples = 0;
    unsigned m_sampledFramebuffer = 0, m_sampledColour = 0, m_sampledDepth = 0;
    int m_sampledWidth = 0, m_sampledHeight = 0;
    std::unordered_map<const Geometry*, GpuGeometry> m_geometries;
    std::unordered_map<const Texture*, GpuTexture> m_textures;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawCalls = 0;
};

}
