/*
 * A view's node is held either by m_owned or by the scene, and an empty m_owned means it is in the
 * scene. add() and remove() pass that ownership back and forth, while m_node keeps pointing at the
 * same node throughout.
 */
#include "game/view/map/v_element.hpp"

#include <algorithm>
#include <numbers>

#include "game/g.hpp"
#include "game/model/map/elements/element.hpp"
#include "game/view/map/view_context.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_node.hpp"

namespace game {

namespace {
// Where a view out of the scene parks its node, far below the pitch.
constexpr float kParkedY = -10000;
}

VElement::VElement(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> pivot)
    : m_context(context),
      m_owned(pivot ? std::move(pivot) : std::make_unique<platform::scene::SceneNode>()),
      m_node(m_owned.get()) {}

VElement::~VElement() {
    // Taking the node back lets it die with the view; the scene must not have destroyed it
    // earlier.
    if (!m_owned) m_owned = m_node->detach();
}

void VElement::setup(Element& element) {
    m_element = &element;
    setVisible(true);
}

void VElement::update() {
    if (!m_element) return;
    m_node->setPosition({float(m_element->x), float(m_element->y), float(m_element->z + G::worldZ)});
    if (m_element->angle != m_angle) {
        // Only the change is applied: going from 0 to pi/2 turns the node by 90 degrees, and
        // m_angle then stops a second turn.
        m_node->turnYaw(float((m_element->angle - m_angle) * 180 / std::numbers::pi));
        m_angle = m_element->angle;
    }
}

void VElement::showComponents(const std::vector<std::string>& names, bool visible) {
    if (names.empty()) return;
    for (const auto& child : m_node->children()) {
        const std::string& name = child->name();
        for (const std::string& entry : names) {
            if (entry == name) {
                // For a child "ball", "ball" applies `visible` and "-ball" its opposite; if both
                // are listed, the later entry wins.
                child->setVisible(visible);
            } else if (entry.size() == name.size() + 1 && entry[0] == '-' && entry.compare(1, name.size(), name) == 0) {
                child->setVisible(!visible);
            }
        }
    }
}

void VElement::add() {
    // Updating first moves a parked node to its element before the scene gets it.
    update();
    if (m_owned) m_context.scene.root().addChild(std::move(m_owned));
}

void VElement::remove() {
    if (!m_owned) m_owned = m_node->detach();
    m_node->setY(kParkedY);
}

void VElement::setVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    for (const auto& child : m_node->children()) child->setVisible(visible);
}

}
