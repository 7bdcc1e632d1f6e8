#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::scene {

class Material;
class Mesh;
struct Timeline;

// Draw layers, drawn in this order after the sky. The apparel and shadow layers blend.
inline constexpr int kLayerCount = 6;
inline constexpr int kFirstBlendedLayer = 4;

// A node of the 3D tree: a name, a place (position, the authored rotation, the game's yaw
// about y, a scale), visibility and a draw layer. Parents own their children. A model loaded
// from a file is a tree of these; the root of a model also carries its timeline, posed with
// poseAtFrame(). All of it is CPU-side: the renderer only reads the tree once per frame.
class SceneNode {
public:
    explicit SceneNode(std::string name = {});
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    virtual ~SceneNode();

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // --- Place, relative to the parent. Game coordinates: x across the pitch, y up, z along
    // the run. The node's matrix is translate * yaw * rotation * scale.
    const glm::vec3& position() const { return m_position; }
    void setPosition(const glm::vec3& position) { m_position = position; }
    void setX(float x) { m_position.x = x; }
    void setY(float y) { m_position.y = y; }
    void setZ(float z) { m_position.z = z; }
    float yawDegrees() const { return m_yawDegrees; }
    void setYawDegrees(float degrees) { m_yawDegrees = degrees; }
    void turnYaw(float degrees) { m_yawDegrees += degrees; }
    const glm::quat& rotation() const { return m_rotation; }  // as authored in the model
    void setRotation(const glm::quat& rotation) { m_rotation = rotation; }
    const glm::vec3& scale() const { return m_scale; }
    void setScale(const glm::vec3& scale) { m_scale = scale; }
    void setScale(float scale) { m_scale = glm::vec3(scale); }

    glm::mat4 localMatrix() const;
    // Parent chain up to the root of whatever tree the node is in.
    glm::mat4 sceneMatrix() const;

    // A hidden node hides its whole subtree from drawing; its meshes still get their draw
    // callbacks (see Mesh).
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    void setVisibleRecursive(bool visible);
    int layer() const { return m_layer; }
    void setLayer(int layer);
    void setLayerRecursive(int layer);

    // --- Tree.
    SceneNode* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    SceneNode& childAt(std::size_t index) const { return *m_children.at(index); }
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return m_children; }
    SceneNode& addChild(std::unique_ptr<SceneNode> child);
    // Gives the child back to the caller; null when it is not a child of this node.
    std::unique_ptr<SceneNode> removeChild(SceneNode& child);
    std::unique_ptr<SceneNode> detach();  // from the parent; null without one

    SceneNode* childByName(std::string_view name) const;  // direct children only
    // Direct children first, then depth first below each child in order.
    SceneNode* findByName(std::string_view name) const;
    void forEachDescendant(const std::function<void(SceneNode&)>& visit);  // not this node

    virtual Mesh* asMesh() { return nullptr; }
    virtual const Mesh* asMesh() const { return nullptr; }

    // A deep copy. Meshes share their geometry and skin data with the original and get their
    // own copies of its materials; joints and animated nodes point into the copy.
    std::unique_ptr<SceneNode> clone() const;

    // --- The model's timeline.
    void setTimeline(std::shared_ptr<const Timeline> timeline, std::vector<SceneNode*> targets);
    const Timeline* timeline() const { return m_timeline.get(); }
    std::uint32_t frameCount() const;
    // Poses every animated node of the model at whole frame floor(frame), clamped into the
    // timeline; nothing happens on a node without one. The animated nodes must stay in this
    // node's tree while it is posed.
    void poseAtFrame(double frame);

    // Scene matrix of the last drawn frame (the renderer fills it; joints are read from it).
    const glm::mat4& drawnMatrix() const { return m_drawnMatrix; }
    void setDrawnMatrix(const glm::mat4& m) { m_drawnMatrix = m; }

protected:
    // What one clone() has copied so far: nodes, and materials (a material used by several
    // meshes of the original is one copy used by the same meshes of the clone).
    struct CloneMap {
        std::unordered_map<const SceneNode*, SceneNode*> nodes;
        std::unordered_map<const Material*, std::shared_ptr<Material>> materials;
        SceneNode* node(const SceneNode* original) const;
    };
    // Copies this node alone (no children), with its own fields.
    virtual std::unique_ptr<SceneNode> cloneSelf(CloneMap& map) const;
    // After the whole tree is copied: repoint references into the copy.
    virtual void remapClone(const CloneMap& map);
    void copyFieldsTo(SceneNode& copy) const;

private:
    SceneNode* findByNameDepthFirst(std::string_view name) const;
    std::unique_ptr<SceneNode> cloneTree(CloneMap& map) const;
    void remapTree(const CloneMap& map);

    std::string m_name;
    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_yawDegrees = 0.0f;
    glm::vec3 m_scale{1.0f};
    bool m_visible = true;
    int m_layer = 0;
    SceneNode* m_parent = nullptr;  // not owned
    std::vector<std::unique_ptr<SceneNode>> m_children;
    std::shared_ptr<const Timeline> m_timeline;
    std::vector<SceneNode*> m_timelineTargets;  // not owned: nodes of this tree
    glm::mat4 m_drawnMatrix{1.0f};
};

}
