/*
 * Implements a tree of placed nodes: matrices, recursive settings, ownership of children, name
 * search, deep copies and timeline poses. A parent holds its children through unique_ptr and each
 * child points back with a raw m_parent, so addChild() and removeChild() have to change both
 * together. Cloning runs in two passes: the first copies the tree and fills a CloneMap, the second
 * uses that map to turn references to original nodes into references to their copies.
 */
#include "platform/scene/scene_node.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/timeline.hpp"

namespace platform::scene {

SceneNode::SceneNode(std::string name) : m_name(std::move(name)) {}

SceneNode::~SceneNode() = default;

glm::mat4 SceneNode::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_position);
    if (m_yawDegrees != 0.0f) m = glm::rotate(m, glm::radians(m_yawDegrees), glm::vec3(0, 1, 0));
    m *= glm::mat4_cast(m_rotation);
    return glm::scale(m, m_scale);
}

glm::mat4 SceneNode::sceneMatrix() const {
    glm::mat4 m = localMatrix();
    // Each ancestor's matrix goes on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const SceneNode* p = m_parent; p; p = p->m_parent) m = p->localMatrix() * m;
    return m;
}

void SceneNode::setVisibleRecursive(bool visible) {
    m_visible = visible;
    forEachDescendant([visible](SceneNode& n) { n.m_visible = visible; });
}

void SceneNode::setLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount && "draw layers are 0 to 5");
    m_layer = std::clamp(layer, 0, kLayerCount - 1);
}

void SceneNode::setLayerRecursive(int layer) {
    setLayer(layer);
    // Takes the clamped m_layer, not the argument: where asserts are compiled out, a request for 9
    // gives 5 on the whole subtree.
    forEachDescendant([this](SceneNode& n) { n.m_layer = m_layer; });
}

SceneNode& SceneNode::addChild(std::unique_ptr<SceneNode> child) {
    assert(child && "addChild needs a node");
    assert(!child->m_parent && "a node owned by a parent must be detached before it is added elsewhere");
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

std::unique_ptr<SceneNode> SceneNode::removeChild(SceneNode& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end()) return nullptr;
    // Ownership is taken out before the erase, which then destroys an empty pointer instead of the
    // node.
    auto owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

std::unique_ptr<SceneNode> SceneNode::detach() { return m_parent ? m_parent->removeChild(*this) : nullptr; }

SceneNode* SceneNode::childByName(std::string_view name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

SceneNode* SceneNode::findByName(std::string_view name) const {
    // A direct child wins over a deeper node of the same name in an earlier branch, which a plain
    // depth-first search would reach first.
    if (auto* direct = childByName(name)) return direct;
    for (const auto& c : m_children)
        if (auto* deeper = c->findByNameDepthFirst(name)) return deeper;
    return nullptr;
}

SceneNode* SceneNode::findByNameDepthFirst(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (auto* deeper = c->findByNameDepthFirst(name)) return deeper;
    }
    return nullptr;
}

void SceneNode::forEachDescendant(const std::function<void(SceneNode&)>& visit) {
    for (auto& c : m_children) {
        visit(*c);
        c->forEachDescendant(visit);
    }
}

std::unique_ptr<SceneNode> SceneNode::clone() const {
    CloneMap map;
    auto copy = cloneTree(map);
    // Remapping waits for the complete map, because a timeline target may be copied later than the
    // node that refers to it.
    copy->remapTree(map);
    return copy;
}

std::unique_ptr<SceneNode> SceneNode::cloneTree(CloneMap& map) const {
    auto copy = cloneSelf(map);
    map.nodes.emplace(this, copy.get());
    for (const auto& c : m_children) copy->addChild(c->cloneTree(map));
    return copy;
}

void SceneNode::remapTree(const CloneMap& map) {
    remapClone(map);
    for (auto& c : m_children) c->remapTree(map);
}

std::unique_ptr<SceneNode> SceneNode::cloneSelf(CloneMap&) const {
    auto copy = std::make_unique<SceneNode>(m_name);
    copyFieldsTo(*copy);
    return copy;
}

void SceneNode::copyFieldsTo(SceneNode& copy) const {
    copy.m_name = m_name;
    copy.m_position = m_position;
    copy.m_rotation = m_rotation;
    copy.m_yawDegrees = m_yawDegrees;
    copy.m_scale = m_scale;
    copy.m_visible = m_visible;
    copy.m_layer = m_layer;
    copy.m_timeline = m_timeline;
    // These still point at the original's nodes until remapClone() replaces them; the timeline
    // itself is shared.
    copy.m_timelineTargets = m_timelineTargets;
}

void SceneNode::remapClone(const CloneMap& map) {
    // A copy of part of a model keeps only the animated nodes inside the part.
    for (auto& target : m_timelineTargets) target = map.node(target);
}

SceneNode* SceneNode::CloneMap::node(const SceneNode* original) const {
    auto it = nodes.find(original);
    return it == nodes.end() ? nullptr : it->second;
}

void SceneNode::setTimeline(std::shared_ptr<const Timeline> timeline, std::vector<SceneNode*> targets) {
    m_timeline = std::move(timeline);
    m_timelineTargets = std::move(targets);
}

std::uint32_t SceneNode::frameCount() const { return m_timeline ? m_timeline->frameCount : 0; }

void SceneNode::poseAtFrame(double frame) {
    if (!m_timeline || m_timeline->frameCount == 0) return;
    double whole = std::isfinite(frame) ? std::floor(frame) : 0.0;
    // With 30 frames, 12.9 poses frame 12, 31.5 poses 29 and -2 poses 0; NaN and infinity count as
    // 0. The tracks are indexed with f unchecked, so a non-empty array needs frameCount entries.
    auto f = std::size_t(std::clamp(whole, 0.0, double(m_timeline->frameCount - 1)));
    for (const auto& track : m_timeline->tracks) {
        if (track.target >= m_timelineTargets.size()) continue;
        SceneNode* node = m_timelineTargets[track.target];
        // remapClone() leaves null for an animated node outside the copied part; its track is
        // skipped.
        if (!node) continue;
        if (!track.translations.empty()) node->m_position = track.translations[f];
        if (!track.rotations.empty()) node->m_rotation = track.rotations[f];
        if (!track.scales.empty()) node->m_scale = track.scales[f];
    }
}

}
