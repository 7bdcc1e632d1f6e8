#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/geometry.hpp"
#include "platform/scene/scene_node.hpp"
#include "platform/signals/signal.hpp"

namespace platform::scene {

class Material;
struct Skin;

// A node that draws: shared geometry, one material slot per sub-mesh, and for a character a
// skin whose joints are nodes of the same model. On every rendered frame the scene calls
// signalBeforeDraw on all its meshes, draws, then calls signalAfterDraw on all of them; both
// fire for every mesh in the scene, also while it is hidden or culled, so per-frame logic
// hung on them (the end of an animation range, a shadow that follows the hips) goes on.
class Mesh final : public SceneNode {
public:
    Mesh(std::string name, std::shared_ptr<const Geometry> geometry, std::vector<std::shared_ptr<Material>> materials,
         std::shared_ptr<const Skin> skin = {});
    ~Mesh() override;

    Mesh* asMesh() override { return this; }
    const Mesh* asMesh() const override { return this; }

    const Geometry& geometry() const { return *m_geometry; }
    const std::shared_ptr<const Geometry>& sharedGeometry() const { return m_geometry; }

    std::size_t materialCount() const { return m_materials.size(); }
    Material& material(std::size_t slot) const { return *m_materials.at(slot); }
    const std::shared_ptr<Material>& sharedMaterial(std::size_t slot) const { return m_materials.at(slot); }
    void setMaterial(std::size_t slot, std::shared_ptr<Material> material);

    // Culling sphere in the mesh's space. Skinned meshes start with their bind pose's sphere,
    // which animation can leave; the game widens those.
    const BoundingSphere& boundingSphere() const { return m_bounds; }
    void setBoundingSphere(const BoundingSphere& sphere) { m_bounds = sphere; }

    // --- Skeleton.
    const Skin* skin() const { return m_skin.get(); }
    const std::vector<SceneNode*>& joints() const {
        return m_joints;
    }  // not owned; null when cut off by a partial copy
    void setJoints(std::vector<SceneNode*> joints);
    int boneIndex(std::string_view name) const;
    // The bone's matrix relative to the mesh (as of the last drawn frame); the mesh's
    // drawnMatrix() times it is the bone in the scene. Empty for an unknown name.
    std::optional<glm::mat4> boneTransform(std::string_view name) const;
    // Per joint: the matrix that takes a bind-pose vertex into the scene, from the joints'
    // drawn matrices. A joint cut off by a partial copy keeps the bind pose.
    void skinMatrices(std::vector<glm::mat4>& out) const;

    Signal<Mesh&> signalBeforeDraw;
    Signal<Mesh&> signalAfterDraw;

    // True until the mesh is destroyed; the scene checks it when a callback removed meshes.
    std::shared_ptr<const bool> aliveToken() const { return m_alive; }

protected:
    std::unique_ptr<SceneNode> cloneSelf(CloneMap& map) const override;
    void remapClone(const CloneMap& map) override;

private:
    std::shared_ptr<const Geometry> m_geometry;
    std::vector<std::shared_ptr<Material>> m_materials;
    BoundingSphere m_bounds;
    std::shared_ptr<const Skin> m_skin;
    std::vector<SceneNode*> m_joints;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
