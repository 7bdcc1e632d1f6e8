#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/view/map/v_animated_element.hpp"
#include "game/view/model_names.hpp"

namespace platform::scene {
class Material;
class Mesh;
}

namespace game {

class Player;

// A footballer on the pitch (runner, defenders, referees, pitch invaders): a copy of the
// footballer model posed at its element's animator, dressed in the element's shirt (a
// material shared by everyone in that shirt) and apparel meshes, with the ball when the
// element has it and a shadow that stays on the grass while the node jumps.
//   setup(element) → updateAppearance() → shirt material swapped (once per shirt change)
//                                       → updateApparels(): default meshes, the element's
//                                         apparels, the shirt's apparels, the ball
class VPlayer : public VAnimatedElement {
public:
    // The model's names, from the one table the committed assets are checked against.
    static constexpr std::string_view BALL_MESH = model_names::kBallMesh;
    static constexpr std::string_view DEFAULT_SHADER_NAME = model_names::kShirtMaterial;
    static constexpr std::string_view SHADOW_MESH = model_names::kShadowMesh;
    static constexpr std::string_view STATIC_AMINATIONS = "victory_shoot";
    static constexpr auto TRANSPARENT_APPARELS = model_names::kTransparentApparels;
    static constexpr auto TWOSIDED_APPARELS = model_names::kTwoSidedApparels;

    // "1000" for shirt 0, "1201" for shirt 201.
    static std::string textureName(int skinId);
    // A copy of `model` set up for the pitch: draw layers, wider culling spheres.
    static std::unique_ptr<platform::scene::SceneNode> createModel3D(const platform::scene::SceneNode& model);

    VPlayer(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> pivot,
            std::vector<std::string> defaultMeshes = {"player_body", "3000", "Ears", "Shadow_Player"});

    void setup(Element& element) override;
    void update() override;
    void setBallVisible(bool visible) override;
    // Dresses the character: the shirt when it changed, then the apparels. A shirt that cannot
    // be loaded is logged and the default shirt is worn instead, so the character never
    // vanishes while it still collides.
    lib::Promise updateAppearance() override;
    void updateApparels();
    void setVisible(bool visible) override;
    bool isStaticAnimated() const override;

    int skinId() const { return m_skinId; }
    // Mesh slots now showing the shirt (for tests): the material each one wears.
    std::vector<const platform::scene::Material*> shirtMaterials() const;
    platform::scene::SceneNode* ball() const { return m_ball; }
    platform::scene::SceneNode* shadow() const { return m_shadow; }
    const std::vector<std::string>& defaultMeshes() const { return m_defaultMeshes; }

protected:
    Player* player() const;

private:
    struct ShirtSlot {
        platform::scene::Mesh* mesh;  // not owned: part of the pivot
        std::size_t slot;
        std::shared_ptr<platform::scene::Material> original;  // the model's own shirt
    };
    void dress(int skinId);
    void followHips();

    std::vector<std::string> m_defaultMeshes;
    std::vector<ShirtSlot> m_shirtSlots;
    std::vector<std::string> m_visibleComponents;
    platform::scene::SceneNode* m_ball = nullptr;    // not owned; may be absent
    platform::scene::SceneNode* m_shadow = nullptr;  // not owned
    int m_skinId = -1;
};

}
