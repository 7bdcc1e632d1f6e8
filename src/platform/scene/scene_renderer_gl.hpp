#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/scene/load_result.hpp"
#include "platform/scene/scene_renderer.hpp"

namespace platform::scene {

// The OpenGL ES 3 renderer: uploads geometry and textures on first use (keeping each GPU copy
// while its CPU owner lives), streams the frame's batches, and draws the frame's commands in
// order with one unlit shader. Every GL state it changes is put back after the frame, so the
// 2D interface drawn next starts from what it left. Needs the app's GL context current when
// it is created, used and destroyed.
class SceneRendererGl final : public SceneRenderer {
public:
    // Fails (with the shader log) when the shaders do not build on this driver.
    static LoadResult<std::unique_ptr<SceneRendererGl>> create();
    ~SceneRendererGl() override;

    void render(const RenderFrame& frame) override;
    void releaseGpuMemory() override;

    std::size_t uploadedGeometries() const { return m_geometries.size(); }
    std::size_t uploadedTextures() const { return m_textures.size(); }
    // glDrawElements calls made since creation (one per drawn command), for the benchmarks.
    std::uint64_t drawCalls() const { return m_drawCalls; }
    std::uint64_t drawCallsMade() const override { return m_drawCalls; }

private:
    struct GpuGeometry {
        std::weak_ptr<const Geometry> owner;
        unsigned vao = 0, vertices = 0, indices = 0;  // GL names
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
    };

    SceneRendererGl() = default;
    std::string buildProgram();
    const GpuGeometry& geometry(const std::shared_ptr<const Geometry>& g);
    unsigned texture(const std::shared_ptr<const Texture>& t);
    void uploadBatches(const RenderFrame& frame);
    void sweep();

    // GL names and uniform locations (kept as plain integers so this header needs no GL).
    unsigned m_program = 0;
    int m_uMvp = -1, m_uColour = -1, m_uTexture = -1, m_uAlphaCut = -1;
    unsigned m_batchVao = 0, m_batchVertices = 0, m_batchIndices = 0;
    unsigned m_white = 0;
    std::unordered_map<const Geometry*, GpuGeometry> m_geometries;
    std::unordered_map<const Texture*, GpuTexture> m_textures;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawCalls = 0;
};

}  // namespace platform::scene
