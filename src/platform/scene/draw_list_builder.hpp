#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/scene_node.hpp"
#include "platform/scene/scene_renderer.hpp"

namespace platform::scene {

class Camera;
class Mesh;
class SkyBox;
class Texture;

// What the last built frame drew (the benchmark and the tests read it).
struct FrameStats {
    std::uint32_t drawCalls = 0;
    std::uint32_t triangles = 0;
    std::uint32_t meshesDrawn = 0;
    std::uint32_t meshesCulled = 0;
    std::uint32_t batchedVertices = 0;  // skinned and placed on the CPU this frame
};

// Turns the node tree into one frame's draws, on the CPU:
//   build()
//     ├─ place      every node's scene matrix, top down (joints are nodes too)
//     ├─ gather     visible meshes whose bounding sphere meets the view, per layer; each
//     │             sub-mesh goes to the batch of its (texture, sides, blending, alpha
//     │             mask), or becomes
//     │             a draw of its own when it is a large static mesh
//     └─ emit       sky, then layers 0 to 5: batches are skinned and placed into one shared
//                   vertex array, so a layer costs one draw per texture it shows; opaque
//                   draws, and the meshes inside an opaque batch, nearest first
// Kept by the scene and reused, so a frame allocates nothing once the arrays have grown.
class DrawListBuilder {
public:
    // Static meshes with more vertices than this are drawn from their uploaded geometry
    // instead of being copied into a batch each frame.
    static constexpr std::size_t kBatchVertexLimit = 4096;

    const RenderFrame& build(SceneNode& root, const Camera& camera, const glm::ivec4& viewport,
                             std::uint32_t clearColour, const SkyBox* sky);
    const FrameStats& stats() const { return m_stats; }

private:
    struct Entry {
        const Mesh* mesh;
        std::uint32_t subMesh;
        std::uint32_t colourAbgr;
        std::int32_t skinOffset;  // into m_skinMatrices, or -1 when unskinned
        float nearest;            // distance from the camera to the mesh's bounds
    };
    struct Bucket {
        const Texture* texture;
        std::shared_ptr<const Texture> sharedTexture;
        bool twoSided;
        bool blend;
        float alphaCut;
        std::vector<Entry> entries;
    };
    struct Layer {
        std::vector<Bucket> buckets;
        std::size_t used = 0;
        std::vector<DrawCommand> statics;
    };

    void place(SceneNode& node, const glm::mat4& parent);
    void gather(SceneNode& node);
    void addMesh(const Mesh& mesh);
    Bucket& bucketFor(int layer, const std::shared_ptr<const Texture>& texture, bool twoSided, bool blend,
                      float alphaCut);
    void emitBucket(int layer, Bucket& bucket);
    void emitEntry(const Entry& entry);
    // True when the mesh's bounds meet the view; `nearest` is then the bounds' distance from the eye.
    bool inView(const Mesh& mesh, float& nearest) const;
    static void sortOpaqueRunsFrontToBack(std::vector<DrawCommand>& draws);

    RenderFrame m_frame;
    FrameStats m_stats;
    std::array<Layer, kLayerCount> m_layers;
    std::array<glm::vec4, 6> m_planes{};  // the view's frustum
    glm::vec3 m_eye{0.0f};
    std::vector<glm::mat4> m_skinMatrices;
    std::vector<glm::mat4> m_scratch;
};

}
