#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/minigames/mini_game_assets.hpp"

namespace platform {
class DisplayObject;
}

namespace platform::scene {
class Material;
class Scene;
class SceneNode;
class SceneRenderer;
class SceneRendererNull;
}

namespace lib {

// The asset manager with the game's one 3D scene: the scene is drawn first and the 2D display
// right after it, in the same frame, so the interface lies over the 3D image. It loads model
// files once by name (through the folder chain, preloads included), hands out clones whose
// materials it registers under "<base>/<material>" (the base is the model name up to its
// first "_", so "3d/player" and "3d/player_shop" share keys), dresses models in shirts
// ("skins": a model material cloned with another picture; the last request per instance and
// slot wins) and stops the scene and the display in a fixed order.
//   setup ─ model format on the chain ─ scene made ─ setupDisplay ─ root: frame hook on
//   frame(now) ─ scene.frame: update, draw ─ after-draw hook: models to add, one 2D frame
//   stop ─ scene stopped and emptied ─ 100 ms ─ stopDisplay ─ fulfilled (a second stop: at once)
// Materials are shared: a shirt that is unloaded stays alive for as long as a character
// still wears it, and is freed with the last one.
class MiniGame3DAssets : public MiniGameAssets {
public:
    // `sceneRenderer`: what the scene draws through (not owned); none: a null renderer.
    explicit MiniGame3DAssets(MiniGameAssetsContext context, platform::scene::SceneRenderer* sceneRenderer = nullptr,
                              std::shared_ptr<AssetFolder> folder = nullptr, const std::string& dirImages = "SD",
                              const std::string& dirSounds = "sounds");
    ~MiniGame3DAssets() override;

    Promise setup() override;
    // The 3D frame, then (from the scene's after-draw hook) the 2D frame. The app's loop calls
    // it once per frame before presenting.
    void frame(double nowMs);
    // The 2D renderer's and the scene renderer's.
    std::uint64_t drawCallsMade() const override;
    // Null before setup.
    platform::scene::Scene* scene() const { return m_scene.get(); }

    // Material name -> its picture variants, for loadModel3D.
    using Variants = std::map<std::string, std::vector<std::string>>;
    // Fulfils with the model (std::shared_ptr<SceneNode>) once it is complete; a failed file
    // or variant picture rejects with "error_loading_pivot" (a model whose variant failed
    // stays loaded and usable).
    Promise loadModel3D(const std::string& name, const Variants& variants = {});
    bool hasModel3D(const std::string& name) const { return m_models.count(name) > 0; }
    // The loaded model as cached (for cloning), without registering anything; null when absent.
    std::shared_ptr<const platform::scene::SceneNode> loadedModel3D(const std::string& name) const {
        auto it = m_models.find(name);
        return it == m_models.end() ? nullptr : it->second;
    }
    // A clone of a loaded model, shown; null (with a warning) when the name is not loaded.
    std::unique_ptr<platform::scene::SceneNode> getModel3D(const std::string& name, bool initShaders = true);
    // The loaded model itself (the engine's "no copy"); null when not loaded. Not owned.
    platform::scene::SceneNode* getCachedModel3D(const std::string& name, bool initShaders = true);
    void unloadModel3D(const std::string& name);
    // An instance that is going away: its records are forgotten (a pending shirt for it is
    // then registered but applied to nothing).
    void releaseModel3D(const platform::scene::SceneNode& instance);

    // Fulfils with the skin material (std::shared_ptr<Material>); see the class comment.
    Promise loadSkin3D(platform::scene::SceneNode& model, const std::optional<std::string>& parent,
                       const std::string& name, bool apply = true);
    void unloadSkin3D(const std::string& key);
    std::shared_ptr<platform::scene::Material> getShader(const std::string& key) const;
    // The material key the instance's slot wears now ("" for none).
    std::string currentShader(const platform::scene::SceneNode& instance, const std::string& slot) const;

    void setTwoSided(platform::scene::SceneNode& model, bool twoSided = true,
                     const std::optional<std::string>& materialName = std::nullopt);
    // Layer of the model's direct children (all, or those named) and everything below them.
    void setLayer(platform::scene::SceneNode& model, int layer, const std::vector<std::string>& meshNames = {});
    // Gives every material of the model (and of its descendants with `children`) that has no
    // alpha mask yet one with the threshold: its pixels of a lower alpha are cut away.
    void addAlphaMask(platform::scene::SceneNode& model, float threshold = 0.5f, bool children = true);
    // After 2 s, the model joins the scene on the next frame.
    void addChild(std::unique_ptr<platform::scene::SceneNode> model);

    Promise stop() override;
    bool stopped3d() const { return m_stopped3d; }

    // Skin picture scales by material key, "default" for the others; empty: no scaling.
    std::map<std::string, double> shadersScales;

    static std::string baseOf(const std::string& modelName);

protected:
    void updateScreen() override;

private:
    struct Instance {
        std::string name;
        std::map<std::string, std::string> current;  // slot -> material key worn now
        std::weak_ptr<const bool> alive;             // a mesh of the instance
    };
    void frameHook();
    void registerFormat();
    Instance* instanceOf(const platform::scene::SceneNode& node);
    void registerInstance(platform::scene::SceneNode& node, const std::string& name, bool initShaders);
    Promise skinMaterial(const std::string& key, std::shared_ptr<platform::scene::Material> parentMaterial);

    std::unique_ptr<platform::scene::SceneRendererNull> m_nullRenderer;
    platform::scene::SceneRenderer* m_sceneRenderer;  // not owned
    std::unique_ptr<platform::scene::Scene> m_scene;
    platform::SignalConnection m_afterDraw = 0;
    std::map<std::string, std::shared_ptr<platform::scene::SceneNode>> m_models;
    std::map<std::string, Deferred> m_modelsDeferreds;
    std::map<const platform::scene::SceneNode*, Instance> m_modelsNames;
    std::map<const platform::scene::SceneNode*, std::map<std::string, std::string>> m_requiredShaders;
    std::map<std::string, std::shared_ptr<platform::scene::Material>> m_shaders;
    std::map<std::string, Deferred> m_shadersDeferreds;
    std::vector<std::unique_ptr<platform::scene::SceneNode>> m_modelsToAdd;
    std::vector<std::unique_ptr<platform::DisplayObject>> m_detachedNative;
    std::vector<std::unique_ptr<platform::scene::SceneNode>> m_detachedScene;
    bool m_stopped3d = false;
    std::optional<Deferred> m_stopDeferred;
    double m_lastFrameMs = -1;
    std::shared_ptr<bool> m_alive3d = std::make_shared<bool>(true);
};

}
