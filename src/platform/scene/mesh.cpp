/*
 * Ties shared geometry to materials and, for characters, to joint nodes elsewhere in the tree. The
 * constructor fixes one material per sub-mesh and leaves the joints null until setJoints supplies
 * them. Bone and skin matrices are then computed on request from the drawn matrices of the mesh
 * and its joints. Copying takes two steps: cloneSelf copies the joint pointers as they are, and
 * remapClone later redirects them to the copied nodes.
 */
#include "platform/scene/mesh.hpp"

#include <cassert>

#include "platform/scene/material.hpp"
#include "platform/scene/skin.hpp"

namespace platform::scene {

Mesh::Mesh(std::string name, std::shared_ptr<const Geometry> geometry, std::vector<std::shared_ptr<Material>> materials,
           std::shared_ptr<const Skin> skin)
    : SceneNode(std::move(name)),
      m_geometry(std::move(geometry)),
      m_materials(std::move(materials)),
      m_skin(std::move(skin)) {
    assert(m_geometry && "a mesh needs geometry");
    assert(m_materials.size() == m_geometry->subMeshes.size() && "one material slot per sub-mesh");
    assert((!m_skin || m_geometry->validate(m_skin->jointNames.size()).empty()) && "skin data must fit the skeleton");
    // The asserts vanish in release builds, so the slot count is forced to fit and empty slots get
    // a default material; material() dereferences without a check.
    m_materials.resize(m_geometry->subMeshes.size());
    for (auto& m : m_materials)
        if (!m) m = std::make_shared<Material>("");
    m_bounds = m_geometry->computeBounds();
    if (m_skin) m_joints.assign(m_skin->jointNames.size(), nullptr);
}

// Holders of the token share the flag, which outlives the mesh.
Mesh::~Mesh() { *m_alive = false; }

void Mesh::setMaterial(std::size_t slot, std::shared_ptr<Material> material) {
    assert(material && "a material slot cannot be empty");
    m_materials.at(slot) = std::move(material);
}

void Mesh::setJoints(std::vector<SceneNode*> joints) {
    assert(m_skin && joints.size() == m_skin->jointNames.size() && "one node per joint of the skin");
    m_joints = std::move(joints);
}

int Mesh::boneIndex(std::string_view name) const { return m_skin ? m_skin->jointIndex(name) : -1; }

std::optional<glm::mat4> Mesh::boneTransform(std::string_view name) const {
    int index = boneIndex(name);
    if (index < 0) return std::nullopt;
    const SceneNode* joint = m_joints[std::size_t(index)];
    // Without its node the bone stays where the bind pose put it.
    if (!joint) return glm::inverse(m_skin->inverseBindMatrices[std::size_t(index)]);
    // A mesh drawn at x = 10 with a joint at x = 12, neither rotated nor scaled, puts the bone at
    // x = 2.
    return glm::inverse(drawnMatrix()) * joint->drawnMatrix();
}

void Mesh::skinMatrices(std::vector<glm::mat4>& out) const {
    out.resize(m_joints.size());
    for (std::size_t i = 0; i < m_joints.size(); ++i) {
        out[i] = m_joints[i] ? m_joints[i]->drawnMatrix() * m_skin->inverseBindMatrices[i] : drawnMatrix();
    }
}

std::unique_ptr<SceneNode> Mesh::cloneSelf(CloneMap& map) const {
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(m_materials.size());
    for (const auto& m : m_materials) {
        // Keyed by the original material, so meshes that shared one before the copy share its
        // single clone afterwards.
        auto& copy = map.materials[m.get()];
        if (!copy) copy = m->clone();
        materials.push_back(copy);
    }
    auto copy = std::make_unique<Mesh>(name(), m_geometry, std::move(materials), m_skin);
    copyFieldsTo(*copy);
    copy->m_bounds = m_bounds;
    copy->m_joints = m_joints;
    return copy;
}

void Mesh::remapClone(const CloneMap& map) {
    SceneNode::remapClone(map);
    for (auto& joint : m_joints) joint = map.node(joint);
}

}
