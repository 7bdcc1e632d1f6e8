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
    std::unique_ptr<game::VMap> vmap;
    // The run assembled with the pitch view, the element views and the chase camera.
    RunWorld world;
    std::unique_ptr<game::CCamera>& camera;

    explicit ViewWorld(std::string assetDir = ZLM_ASSETS_DIR, double farPlane = 3000,
                       platform::scene::SceneRenderer* drawWith = nullptr)
        : scene(drawWith ? *drawWith : renderer),
          models(std::move(assetDir)),
          vmap(pitchView(scene, context, farPlane)),
          world(shippedRunConfig(), 7, viewOptions(*vmap, context, scene, farPlane)),
          camera(world.camera) {
        world.registry.game.config["skins"] = lib::Json::parse(R"({"2": {"apparels": ["1020"]},
            "11": {"apparels": ["4140", "1160"]}})");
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
    static std::unique_ptr<game::VMap> pitchView(platform::scene::Scene& scene, game::ViewContext& context,
                                                 double farPlane) {
        scene.setClearColour(game::C::SKY_COLOR);
        scene.setStepMode(platform::scene::Scene::StepMode::OncePerFrame);
        return std::make_unique<game::VMap>(context, farPlane);
    }
    static game::RunOptions viewOptions(game::VMap& vmap, game::ViewContext& context, platform::scene::Scene& scene,
                                        double farPlane) {
        game::RunOptions options;
        options.view = &vmap;
        options.createView = [&context](const game::Element& e) { return game::createElementView(context, e); };
        options.camera = &scene.camera();
        options.farPlane = farPlane;
        return options;
    }

    double m_nowMs = 0;
};

}
