#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace platform::scene {
class Material;
class SceneNode;
class Texture;
}

namespace game {

// The run's 3D assets, loaded once from the packaged folder and shared by every view: each
// model file is read on its first use and kept, views clone it; each shirt texture is read
// once and its material is shared by every character wearing that shirt. A name that failed
// is logged once and remembered, so a missing file costs nothing after the first try.
// Owned by whoever owns the views (the run's 3D side, a test, the viewer); outlives them.
class ModelCache {
public:
    // `assetDir` is the packaged folder ("assets"); names below it are the game's asset names.
    explicit ModelCache(std::string assetDir);
    ~ModelCache();
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;

    // The loaded model "3d/player" etc. (the name without ".glb"); null when it cannot be
    // loaded. Not owned: clone it.
    const platform::scene::SceneNode* model(const std::string& name);
    // A picture such as "3d/skybox.jpg"; null when it cannot be loaded.
    std::shared_ptr<platform::scene::Texture> texture(const std::string& name);
    // The shirt material for `shirtId`: a copy of `base` showing "3d/player/" + (1000 + id)
    // + ".png", one per shirt id and base look (the run and showcase models may tint their
    // shirts differently). Null when the picture cannot be loaded.
    std::shared_ptr<platform::scene::Material> shirtMaterial(int shirtId, const platform::scene::Material& base);

    // Where models and pictures come from before the disk: the game's asset manager, which
    // loaded them through its folder chain. A source answering null falls back to the disk
    // (an empty asset folder: nothing).
    struct Source {
        std::function<std::unique_ptr<platform::scene::SceneNode>(const std::string&)> model;
        std::function<std::shared_ptr<platform::scene::Texture>(const std::string&)> texture;
    };
    void setSource(Source source) { m_source = std::move(source); }

    // Puts a model or picture in place of the file (tests, generated scenes).
    void addModel(const std::string& name, std::unique_ptr<platform::scene::SceneNode> model);
    void addTexture(const std::string& name, std::shared_ptr<platform::scene::Texture> texture);

    const std::string& assetDir() const { return m_assetDir; }
    // Files read so far (each name at most once, failures included).
    int fileLoads() const { return m_fileLoads; }

private:
    std::string m_assetDir;
    std::map<std::string, std::unique_ptr<platform::scene::SceneNode>> m_models;  // null: failed
    std::map<std::string, std::shared_ptr<platform::scene::Texture>> m_textures;  // null: failed
    std::map<std::tuple<int, std::uint32_t, float>, std::shared_ptr<platform::scene::Material>> m_shirts;
    int m_fileLoads = 0;
    Source m_source;
};

}
