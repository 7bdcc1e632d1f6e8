/*
 * Dresses a copy of the footballer model by swapping its shirt material and switching child meshes
 * by name, and keeps its shadow on the ground. createModel3D() prepares the copy; the constructor
 * then finds the ball, the shadow and the slots that wear the shirt, which the later steps rely
 * on. updateAppearance() swaps the shirt only when its id changed, but rebuilds the set of shown
 * meshes on each call. That set is recorded, and setVisible() hides and restores just those
 * meshes.
 */
#include "game/view/map/v_player.hpp"

#include <algorithm>

#include "game/c.hpp"
#include "game/g.hpp"
#include "game/model/animation/animator.hpp"
#include "game/model/map/elements/player.hpp"
#include "game/services/game_object.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/view_context.hpp"
#include "game/view/model_names.hpp"
#include "lib/log/log.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"

namespace game {
namespace {

lib::Logger& logger() { return lib::Log::use("VPlayer"); }

// Animation moves the limbs well outside the bind pose's sphere; culling must not cut them.
constexpr float kCullingSphereScale = 10;

bool listed(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The shirt's own apparels from the configuration's skins entry; empty without one.
std::vector<std::string> shirtApparels(int skinId, bool& found) {
    // An entry with an empty apparels array still counts as found, so the caller can tell it from
    // a shirt without one.
    found = false;
    // One branch is a temporary, so the whole expression is a temporary too; the const reference
    // keeps it alive until the function returns.
    const lib::Json& skins = G::game->config.contains("skins") ? G::game->config["skins"] : lib::Json();
    const std::string key = std::to_string(skinId);
    if (!skins.is_object() || !skins.contains(key) || !skins[key].is_object()) return {};
    const lib::Json& list = skins[key].contains("apparels") ? skins[key]["apparels"] : lib::Json();
    if (!list.is_array()) return {};
    found = true;
    std::vector<std::string> names;
    for (const auto& name : list)
        if (name.is_string()) names.push_back(name.get<std::string>());
    return names;
}

}

std::string VPlayer::textureName(int skinId) { return model_names::shirtTextureName(skinId); }

std::unique_ptr<platform::scene::SceneNode> VPlayer::createModel3D(const platform::scene::SceneNode& model) {
    auto copy = model.clone();
    for (const auto& child : copy->children()) {
        // Each direct child passes its layer on to everything below it. Apparels such as "1120"
        // need the blended layer, and the shadow has its own.
        int layer = int(C::LAYER_PLAYERS);
        if (listed(TRANSPARENT_APPARELS, child->name())) layer = int(C::LAYER_APPARELS);
        if (child->name() == SHADOW_MESH) layer = int(C::LAYER_SHADOWS);
        child->setLayerRecursive(layer);
    }
    copy->forEachDescendant([](platform::scene::SceneNode& node) {
        if (auto* mesh = node.asMesh()) {
            auto sphere = mesh->boundingSphere();
            sphere.radius *= kCullingSphereScale;
            mesh->setBoundingSphere(sphere);
        }
    });
    return copy;
}

VPlayer::VPlayer(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> pivot,
                 std::vector<std::string> defaultMeshes)
    : VAnimatedElement(context, std::move(pivot)), m_defaultMeshes(std::move(defaultMeshes)) {
    m_ball = VElement::pivot().findByName(BALL_MESH);
    m_shadow = VElement::pivot().findByName(SHADOW_MESH);
    // Slots are found by material name, so one mesh can give several. The original material is
    // kept because it is the base for loaded shirts and the last fallback once the slot wears
    // something else.
    VElement::pivot().forEachDescendant([this](platform::scene::SceneNode& node) {
        auto* mesh = node.asMesh();
        if (!mesh) return;
        for (std::size_t i = 0; i < mesh->materialCount(); ++i)
            if (mesh->material(i).name() == DEFAULT_SHADER_NAME)
                m_shirtSlots.push_back({mesh, i, mesh->sharedMaterial(i)});
    });
}

// The cast is unchecked, so this view must only be set up with a Player. A null element comes back
// as null, which the callers test for.
Player* VPlayer::player() const { return static_cast<Player*>(m_element); }

void VPlayer::setup(Element& element) {
    // The base goes first: updateAppearance() reads m_element and does nothing while it is null.
    VAnimatedElement::setup(element);
    (void)updateAppearance();
}

void VPlayer::update() {
    VAnimatedElement::update();
    if (!m_shadow) return;
    // The shadow is a child of the node: cancel the node's height so it stays on the grass,
    // shrinking as the character rises.
    const float y = pivot().position().y;
    if (isStaticAnimated()) {
        followHips();
    } else {
        m_shadow->setX(0);
        m_shadow->setZ(0);
    }
    // At height 40 the local y is -39, which leaves the shadow 1 above the ground, and its scale
    // is 1 - 0.2 = 0.8. From height 200 up the scale is held at 0 and cannot turn negative.
    m_shadow->setY(1 - y);
    const float s = std::max(0.0f, 1 - y * 0.005f);
    m_shadow->setScale({s, m_shadow->scale().y, s});
}

void VPlayer::followHips() {
    // The shot at goal moves the body by its bones while the node stands still: the shadow
    // goes under the hips as they were drawn last frame.
    auto* body = VElement::pivot().findByName(model_names::kPlayerBody);
    auto* mesh = body ? body->asMesh() : nullptr;
    if (!mesh) return;
    auto bone = mesh->boneTransform(model_names::kReferenceBone);
    if (!bone) return;
    // The bone's origin is taken out through the mesh's drawn matrix, then back through the
    // inverse of the node's, because the shadow's x and z are relative to the node. Without the
    // mesh or the bone the shadow keeps its last place.
    const glm::vec4 hips = mesh->drawnMatrix() * (*bone) * glm::vec4(0, 0, 0, 1);
    const glm::vec4 inNode = glm::inverse(VElement::pivot().drawnMatrix()) * hips;
    m_shadow->setX(inNode.x);
    m_shadow->setZ(inNode.z);
}

void VPlayer::setBallVisible(bool visible) {
    if (m_ball) m_ball->setVisible(visible);
}

lib::Promise VPlayer::updateAppearance() {
    if (!player()) return lib::Promise::resolvedWith(true);
    const int skin = int(player()->skin);
    // m_skinId starts at -1, so shirt 0 also counts as a change the first time. It is stored
    // before dressing, so a shirt that fails to load is not tried again on each call.
    if (skin != m_skinId) {
        m_skinId = skin;
        dress(skin);
    }
    updateApparels();
    return lib::Promise::resolvedWith(true);
}

void VPlayer::dress(int skinId) {
    if (m_shirtSlots.empty()) return;
    const platform::scene::Material& base = *m_shirtSlots.front().original;
    auto material = m_context.models.shirtMaterial(skinId, base);
    if (!material) {
        logger().error("shirt", skinId, "could not be loaded; the default shirt is worn instead");
        material = m_context.models.shirtMaterial(0, base);
    }
    // If shirt 0 fails as well, each slot goes back to the material the model came with.
    for (ShirtSlot& s : m_shirtSlots) s.mesh->setMaterial(s.slot, material ? material : s.original);
}

void VPlayer::updateApparels() {
    auto& node = pivot();
    // Everything is hidden first, so meshes of the previous outfit do not linger; a name in
    // several lists is simply shown again.
    for (const auto& child : node.children()) child->setVisible(false);
    VElement::showComponents(m_defaultMeshes, true);
    if (player()) VElement::showComponents(player()->apparels, true);
    bool found = false;
    auto apparels = shirtApparels(m_skinId, found);
    if (found) {
        VElement::showComponents(apparels, true);
        // One flag serves the whole character: a single listed apparel such as "1160" makes every
        // material two-sided, and an outfit without one sets them back.
        bool twoSided = false;
        for (const auto& name : apparels) twoSided = twoSided || listed(TWOSIDED_APPARELS, name);
        node.forEachDescendant([twoSided](platform::scene::SceneNode& n) {
            if (auto* mesh = n.asMesh())
                for (std::size_t i = 0; i < mesh->materialCount(); ++i) mesh->material(i).setTwoSided(twoSided);
        });
    }
    // Comes after the lists so that having the ball decides, whatever they named.
    if (m_ball && player()) m_ball->setVisible(player()->hasBall());
    m_visibleComponents.clear();
    for (const auto& child : node.children())
        if (child->visible()) m_visibleComponents.push_back(child->name());
}

void VPlayer::setVisible(bool visible) {
    if (visible == VElement::visible()) return;
    // Only what the last dressing showed comes back.
    VElement::showComponents(m_visibleComponents, visible);
    // Only the children were switched, so the flag that visible() reports is set separately.
    setVisibleFlag(visible);
}

bool VPlayer::isStaticAnimated() const {
    const Player* p = player();
    return p && p->state() == STATIC_AMINATIONS;
}

std::vector<const platform::scene::Material*> VPlayer::shirtMaterials() const {
    std::vector<const platform::scene::Material*> out;
    // Reads what the slot wears now, not the stored original.
    for (const ShirtSlot& s : m_shirtSlots) out.push_back(&s.mesh->material(s.slot));
    return out;
}

}
