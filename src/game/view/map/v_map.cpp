/*
 * Builds the sky and the pitch strip once in the constructor, then keeps the strip and the element
 * views in step with the tick. The views stay in one list, in the order they were added. update()
 * stores the elapsed seconds in the shared context before it runs the views, because the floating
 * props read them from there. createElementView() stands apart from the map: it picks the view
 * class for an element and returns null when the model or node it needs is absent.
 */
#include "game/view/map/v_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/c.hpp"
#include "game/g.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_goal.hpp"
#include "game/view/map/v_player.hpp"
#include "game/view/map/v_player_shop.hpp"
#include "game/view/map/v_props.hpp"
#include "game/view/map/v_stretcher.hpp"
#include "game/view/map/view_context.hpp"
#include "game/view/model_names.hpp"
#include "lib/log/log.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/mesh_merge.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/sky_box.hpp"
#include "platform/scene/texture.hpp"

namespace game {
namespace {

lib::Logger& logger() { return lib::Log::use("VMap"); }

void collectMeshes(const platform::scene::SceneNode& node, std::vector<const platform::scene::Mesh*>& out) {
    if (const auto* mesh = node.asMesh()) out.push_back(mesh);
    for (const auto& child : node.children()) collectMeshes(*child, out);
}

}

// The sum is truncated: a far plane of 2000 gives 2000 / 854 + 4 = 6.34, so 6 tiles or 5124 units.
// The spare tiles make up for the strip starting up to one tile behind the camera.
std::uint32_t VMap::tileCount(double farPlane) { return std::uint32_t(farPlane / FIELD_LENGTH + 4); }

VMap::VMap(ViewContext& context, double farPlane) : m_context(context), m_tiles(tileCount(farPlane)) {
    buildSky();
    buildField();
}

VMap::~VMap() {
    // The node hangs under the scene's root and the scene outlives the map, so the pitch has to be
    // taken out here.
    if (m_field) (void)m_field->detach();
}

void VMap::buildSky() {
    auto picture = m_context.models.texture(std::string(model_names::kSkyImage));
    if (!picture) return;
    auto sky = platform::scene::SkyBox::fromCross(picture);
    if (!sky) {
        logger().error("sky box:", sky.error);
        return;
    }
    m_context.scene.setSkyBox(std::move(sky.value));
}

void VMap::buildField() {
    const auto* model = m_context.models.model(std::string(model_names::kFieldModel));
    if (!model) return;
    // The loop below indexes children 0 and 1 directly, so a shorter model is refused first.
    if (model->childCount() < 2) {
        logger().error("the field model needs the pitch and the spectators as its first two children");
        return;
    }
    // Copies stay alive until the merge has read their placed vertices.
    std::vector<std::unique_ptr<platform::scene::SceneNode>> copies;
    std::vector<const platform::scene::Mesh*> pitch, spectators;
    for (std::uint32_t i = 0; i < m_tiles; ++i) {
        auto copy = model->clone();
        // Tile i is shifted by i * 854, so tile 2 sits at z = 1708. The shift must be in place
        // before the merge reads the vertices.
        for (int c = 0; c < 2; ++c) copy->childAt(std::size_t(c)).setZ(float(i * FIELD_LENGTH));
        collectMeshes(copy->childAt(0), pitch);
        collectMeshes(copy->childAt(1), spectators);
        copies.push_back(std::move(copy));
    }
    auto field = std::make_unique<platform::scene::SceneNode>("field");
    // Each list becomes one mesh on its own layer, so the strip is at most two meshes however many
    // tiles it has. A merge that fails drops only its own part.
    const std::pair<std::vector<const platform::scene::Mesh*>*, std::uint32_t> parts[] = {
        {&pitch, C::LAYER_FIELD}, {&spectators, C::LAYER_SPECTATORS}};
    for (const auto& [sources, layer] : parts) {
        if (sources->empty()) continue;
        auto merged = platform::scene::mergeMeshes(layer == C::LAYER_FIELD ? "pitch" : "spectators", *sources);
        if (!merged) {
            logger().error("field merge:", merged.error);
            continue;
        }
        merged.value->setLayer(int(layer));
        field->addChild(std::move(merged.value));
    }
    // The node is added even if a merge failed, so m_field stays null only when the model is
    // missing or too short.
    m_field = &m_context.scene.root().addChild(std::move(field));
}

void VMap::add(ElementView& view) {
    auto* v = dynamic_cast<VElement*>(&view);
    if (!v) return;  // a null view: its model is missing
    // A view added twice is listed once, so update() runs it once per tick; its own add() is still
    // called both times.
    if (std::find(m_velements.begin(), m_velements.end(), v) == m_velements.end()) m_velements.push_back(v);
    v->add();
}

void VMap::remove(ElementView& view) {
    auto* v = dynamic_cast<VElement*>(&view);
    if (!v) return;
    auto it = std::find(m_velements.begin(), m_velements.end(), v);
    if (it != m_velements.end()) m_velements.erase(it);
    v->remove();
}

void VMap::removeAll() {
    // Calls the views directly: going through VMap::remove() would erase from the list while this
    // loop walks it.
    for (VElement* v : m_velements) v->remove();
    m_velements.clear();
}

void VMap::update(double elapsed) {
    m_context.elapsed = elapsed;
    if (m_field) {
        // The strip starts at the tile boundary at or behind the camera, in pitch coordinates.
        const double cameraZ = m_context.scene.camera().position().z;
        // With worldZ = 100 and the camera at 2100, floor(2000 / 854) = 2 and the strip goes to
        // 1708 + 100 = 1808. floor() also picks the tile behind the camera for negative positions,
        // where truncation would pick the one ahead.
        m_field->setZ(float(std::floor((cameraZ - G::worldZ) / FIELD_LENGTH) * FIELD_LENGTH + G::worldZ));
    }
    for (VElement* v : m_velements) v->update();
}

std::unique_ptr<ElementView> createElementView(ViewContext& context, const Element& element) {
    auto model = [&](std::string_view name) { return context.models.model(std::string(name)); };
    switch (viewKindFor(element)) {
        case ViewKind::PlayerShop:
            if (const auto* m = model(model_names::kPlayerShopModel)) return std::make_unique<VPlayerShop>(context, *m);
            break;
        case ViewKind::Stretcher:
            if (const auto* m = model(model_names::kPlayerModel)) return std::make_unique<VStretcher>(context, *m);
            break;
        case ViewKind::Player:
            if (const auto* m = model(model_names::kPlayerModel))
                return std::make_unique<VPlayer>(context, VPlayer::createModel3D(*m));
            break;
        case ViewKind::Goal:
            if (const auto* m = model(model_names::kGoalModel)) return std::make_unique<VGoal>(context, *m);
            break;
        case ViewKind::Obstacle:
            if (const auto* m = model(model_names::kPropsModel)) return std::make_unique<VObstacle>(context, *m);
            break;
        case ViewKind::Bonus:
            if (const auto* m = model(model_names::kPropsModel)) return std::make_unique<VBonus>(context, *m);
            break;
        case ViewKind::Coin:
            if (const auto* m = model(model_names::kPropsModel)) {
                if (auto coin = VCoin::create(context, *m)) return coin;
                logger().error("the props model has no pyramid_coin node; tokens are not drawn");
            }
            break;
        // This kind needs no model: it gets a real view with a null node, not a null result.
        case ViewKind::Element: return std::make_unique<VElement>(context, nullptr);
    }
    return nullptr;
}

}
