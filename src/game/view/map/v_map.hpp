#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/map/elements/element_view.hpp"

namespace platform::scene {
class SceneNode;
}

namespace game {

struct ViewContext;
class VElement;

// The pitch in the 3D scene: the sky box, an endless strip of pitch tiles (two merged meshes,
// moved in whole tiles), and the element views in the scene in the order they were added.
// One per boot, made for the map controller once the field model and the sky are loaded;
// the map controller calls update() once per tick after the world offset is set.
class VMap final : public MapView {
public:
    static constexpr double FIELD_LENGTH = 854;

    // Tiles for a far plane: enough to reach it from the tile behind the camera.
    static std::uint32_t tileCount(double farPlane);

    // A missing field model or sky picture is logged and that part is left out.
    VMap(ViewContext& context, double farPlane);
    ~VMap() override;

    void add(ElementView& view) override;
    void remove(ElementView& view) override;
    void removeAll() override;
    void update(double elapsed) override;

    const std::vector<VElement*>& velements() const { return m_velements; }
    // The strip's node; null without a field model.
    platform::scene::SceneNode* field() const { return m_field; }
    std::uint32_t tiles() const { return m_tiles; }

private:
    void buildField();
    void buildSky();

    ViewContext& m_context;
    std::vector<VElement*> m_velements;             // not owned: the map controller owns the views
    platform::scene::SceneNode* m_field = nullptr;  // owned by the scene
    std::uint32_t m_tiles;
};

// The view factory handed to the map controller: the 3D view for the element's kind, or null
// (the map controller then uses the null view) when the model it needs cannot be loaded,
// which is logged by the model cache.
std::unique_ptr<ElementView> createElementView(ViewContext& context, const Element& element);

}
