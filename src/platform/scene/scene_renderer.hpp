#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace platform::scene {

struct Geometry;
class Texture;

// A vertex of a batch: already in the scene's space (skinned and placed on the CPU), with
// its material's colour and alpha (0xAABBGGRR).
struct BatchVertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t colourAbgr;
};

// One draw the CPU side decided on; the backend carries it out as it is.
struct DrawCommand {
    enum class Kind {
        Sky,     // `geometry` with `model`, before everything, no depth
        Static,  // `geometry` with `model` (large static meshes such as the merged pitch)
        Batch,   // a range of the frame's batch indices, vertices already in the scene
    };
    Kind kind = Kind::Batch;
    int layer = 0;                             // -1 for the sky
    std::shared_ptr<const Geometry> geometry;  // Sky and Static
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};                  // Sky and Static: the material's colour and alpha
    std::shared_ptr<const Texture> texture;  // null draws the plain colour
    bool blend = false;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBack = true;  // false for two-sided materials
    float alphaCut = 0;    // pixels with a lower alpha are cut away (0: none)
    float nearest = 0;     // distance from the camera, for the draw order
};

// Everything one rendered frame draws, in order.
struct RenderFrame {
    glm::ivec4 viewport{0, 0, 1, 1};  // x, y, width, height in pixels
    std::uint32_t clearColour = 0;    // 0xRRGGBB
    glm::mat4 viewProjection{1.0f};
    bool mirrored = false;  // the view mirrors x: front faces turn clockwise
    std::vector<DrawCommand> draws;
    std::vector<BatchVertex> batchVertices;
    std::vector<std::uint32_t> batchIndices;
};

// The drawing backend of the scene (OpenGL ES or the recording null backend). It only uploads
// and draws what the frame says; every decision (what is visible, what is batched) is made
// before. Called once per rendered frame from the scene's frame.
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    virtual void render(const RenderFrame& frame) = 0;
    // Drops every GPU copy (the scene is being stopped); later frames upload again.
    virtual void releaseGpuMemory() {}
    // Draw calls made since the backend was made (the statistics overlay counts them).
    virtual std::uint64_t drawCallsMade() const { return 0; }
};

}
