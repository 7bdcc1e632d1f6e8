#pragma once
// A headless run world drawn by the game's 3D views on the null renderer: the scene, the
// models from the packaged folder (or another), the pitch view and a map controller that
// makes 3D views. Tests and the viewer's benchmark build on it.
#include <memory>
#include <string>

#include "game/c.hpp"
#include "game/controller/c_camera.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/map/v_map.hpp"
#include "game/view/map/view_context.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer_null.hpp"
#include "support/game/run_world.hpp"

namespace testing_support {

struct ViewWorld {
    platform::scene::SceneRendererNull renderer;  // what the scene draws through unless given another
    platform::scene::Scene scene;
    game::ModelCache models;
    game::ViewContext context{scene, models};
    RunWorld world;
    std::unique_ptr<game::VMap> vmap;
    std::unique_ptr<game::CCamera> camera;

    explicit ViewWorld(std::string assetDir = ZLM_ASSETS_DIR, double farPlane = 3000,
                       platform::scene::SceneRenderer* drawWith = nullptr)
        : scene(drawWith ? *drawWith : renderer), models(std::move(assetDir)) {
        scene.setClearColour(game::C::SKY_COLOR);
        scene.setStepMode(platform::scene::Scene::StepMode::OncePerFrame);
        world.registry.game.config["skins"] = lib::Json::parse(R"({"2": {"apparels": ["1020"]},
            "11": {"apparels": ["4140", "1160"]}})");
        vmap = std::make_unique<game::VMap>(context, farPlane);
        world.cmap = std::make_unique<game::CMap>(world.map, *vmap, [this](const game::Element& e) {
            return game::createElementView(context, e);
        });
        game::G::cmap = world.cmap.get();
        camera = std::make_unique<game::CCamera>(scene.camera(), farPlane);
        game::G::ccamera = camera.get();
    }
    ~ViewWorld() {
        game::G::ccamera = nullptr;
        world.crun.reset();
        world.cmap.reset();
        game::G::cmap = nullptr;
    }
    ViewWorld(const ViewWorld&) = delete;
    ViewWorld& operator=(const ViewWorld&) = delete;

    // One run tick and one drawn frame.
    void frame(double ms = 1000.0 / 60.0) {
        world.frame(ms);
        m_nowMs += ms;
        scene.frame(m_nowMs);
    }

private:
    double m_nowMs = 0;
};

}  // namespace testing_support
