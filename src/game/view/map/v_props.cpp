/*
 * Draws obstacles, power-ups and coins from copies of one props model. Obstacles and power-ups
 * clone the whole model and show the child their type maps to, chosen again at each setup(); a
 * coin clones only its own node. The floating kinds advance an angle by the context's elapsed
 * seconds, so those must be stored before the views update.
 */
#include "game/view/map/v_props.hpp"

#include <cmath>
#include <numbers>

#include "game/c.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/view/map/view_context.hpp"
#include "game/view/model_names.hpp"
#include "platform/scene/scene_node.hpp"

namespace game {
namespace {

// Shows only the direct child named `mesh` (none for an empty name).
void showOnly(platform::scene::SceneNode& node, const std::string& mesh) {
    for (const auto& child : node.children()) child->setVisible(!mesh.empty() && child->name() == mesh);
}

// An unknown type gives an empty name, which showOnly() turns into nothing shown.
std::string meshFor(const std::map<std::string, std::string>& table, const std::string& type) {
    auto it = table.find(type);
    return it == table.end() ? std::string() : it->second;
}

std::unique_ptr<platform::scene::SceneNode> propsCopy(const platform::scene::SceneNode& props) {
    auto copy = props.clone();
    copy->setLayerRecursive(int(C::LAYER_OBSTACLES));
    return copy;
}

}

const std::map<std::string, std::string>& VObstacle::meshNames() {
    static const std::map<std::string, std::string> table = {
        {"plot", "Plot"}, {"goal", "Cages_Filets"}, {"wheel", "Wheel_wall"}, {"sign", "Panneau_Danger"}};
    return table;
}

VObstacle::VObstacle(ViewContext& context, const platform::scene::SceneNode& props)
    : VElement(context, propsCopy(props)) {}

void VObstacle::setup(Element& element) {
    VElement::setup(element);
    // The cast is unchecked: the element must be an Obstacle.
    showOnly(pivot(), meshFor(meshNames(), static_cast<Obstacle&>(element).type));
}

VFloating::VFloating(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> pivot, double rotatingSpeed)
    : VElement(context, std::move(pivot)), m_rotatingSpeed(rotatingSpeed) {}

void VFloating::setup(Element& element) {
    VElement::setup(element);
    m_floatingAngle = 0;
}

void VFloating::update() {
    VElement::update();
    if (!m_element) return;
    const double e = m_context.elapsed;
    if (e != 0) {
        // The wrap at a full turn keeps the angle small. It causes no jump in the sine below as
        // long as the speed is a whole number, and both subclasses pass 2.
        m_floatingAngle = std::fmod(m_floatingAngle + e, 2 * std::numbers::pi);
        // Radians become degrees here: 0.25 s at speed 2 is 0.5 rad, a turn of about 28.6 degrees.
        pivot().turnYaw(float(e * m_rotatingSpeed * 180 / std::numbers::pi));
    }
    pivot().setY(float(m_element->y + 35 + 5 * std::sin(m_floatingAngle * m_rotatingSpeed)));
}

const std::map<std::string, std::string>& VBonus::meshNames() {
    static const std::map<std::string, std::string> table = {
        {"magnet", "Magnet"}, {"bonus", "Multiplier_x2"}, {"boots", "Speed_Boots"}};
    return table;
}

VBonus::VBonus(ViewContext& context, const platform::scene::SceneNode& props)
    : VFloating(context, propsCopy(props), 2) {}

void VBonus::setup(Element& element) {
    VFloating::setup(element);
    showOnly(pivot(), meshFor(meshNames(), static_cast<Bonus&>(element).type));
}

void VBonus::update() {
    VFloating::update();
    // The extra factor 2 makes the size pulse twice per hover, between 0.9 and 1.1.
    pivot().setScale(float(1 + 0.1 * std::sin(m_floatingAngle * m_rotatingSpeed * 2)));
}

std::unique_ptr<VCoin> VCoin::create(ViewContext& context, const platform::scene::SceneNode& props) {
    const platform::scene::SceneNode* coin = props.findByName(model_names::kCoinNode);
    // Checked before cloning, so the caller gets null and can log it.
    if (!coin) return nullptr;
    auto copy = coin->clone();
    // The coin sits where the model placed it inside the props; the view places it itself.
    copy->setPosition(glm::vec3(0.0f));
    copy->setLayerRecursive(int(C::LAYER_OBSTACLES));
    return std::make_unique<VCoin>(context, std::move(copy));
}

VCoin::VCoin(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> coin)
    : VFloating(context, std::move(coin), 2) {}

}
