/*
 * Models and pictures are looked up in three steps: the map of earlier results, then the optional
 * source, then the asset folder. Whatever the disk step gives is stored, a null included, so a
 * failed name is found in the map next time and not read again. Shirt materials build on the same
 * picture lookup and have their own map.
 */
#include "game/view/map/model_cache.hpp"

#include "game/view/model_names.hpp"
#include "lib/log/log.hpp"
#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/scene_node.hpp"
#include "platform/scene/texture.hpp"

namespace game {
namespace {

lib::Logger& logger() { return lib::Log::use("Models"); }

}

ModelCache::ModelCache(std::string assetDir) : m_assetDir(std::move(assetDir)) {
    // "assets" becomes "assets/" so names can simply be appended; an empty folder stays empty
    // because that switches the disk step off.
    if (!m_assetDir.empty() && m_assetDir.back() != '/') m_assetDir += '/';
}

ModelCache::~ModelCache() = default;

const platform::scene::SceneNode* ModelCache::model(const std::string& name) {
    auto it = m_models.find(name);
    if (it != m_models.end()) return it->second.get();
    if (m_source.model) {
        // Map entries do not move when others are added, so the returned pointer holds while this
        // name's entry is kept.
        if (auto given = m_source.model(name)) return m_models.emplace(name, std::move(given)).first->second.get();
    }
    // Only the source's: it may have the model later.
    if (m_assetDir.empty()) return nullptr;
    ++m_fileLoads;
    const std::string path = m_assetDir + name + std::string(model_names::kModelExtension);
    auto loaded = platform::scene::loadGlbFile(path, name);
    if (!loaded) logger().error("model", name, "could not be loaded:", loaded.error);
    return m_models.emplace(name, std::move(loaded.value)).first->second.get();
}

std::shared_ptr<platform::scene::Texture> ModelCache::texture(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    if (m_source.texture) {
        if (auto given = m_source.texture(name)) return m_textures.emplace(name, std::move(given)).first->second;
    }
    if (m_assetDir.empty()) return nullptr;
    ++m_fileLoads;
    auto loaded = platform::scene::Texture::fromFile(m_assetDir + name);
    if (!loaded) logger().error("picture", name, "could not be loaded:", loaded.error);
    return m_textures.emplace(name, std::move(loaded.value)).first->second;
}

std::shared_ptr<platform::scene::Material> ModelCache::shirtMaterial(int shirtId,
                                                                     const platform::scene::Material& base) {
    // The base's colour and alpha are part of the key: shirt 5 on two differently tinted bases
    // gives two materials sharing one picture.
    const auto key = std::make_tuple(shirtId, base.colour(), base.alpha());
    auto it = m_shirts.find(key);
    if (it != m_shirts.end()) return it->second;
    auto picture = texture(model_names::shirtPicture(shirtId));
    if (!picture) return nullptr;  // not remembered: the texture's failure already is
    auto material = base.cloneWithTexture(picture);
    m_shirts.emplace(key, material);
    return material;
}

void ModelCache::addModel(const std::string& name, std::unique_ptr<platform::scene::SceneNode> model) {
    // Replacing an entry destroys the old model, so pointers model() returned for this name must
    // no longer be in use.
    m_models[name] = std::move(model);
}

void ModelCache::addTexture(const std::string& name, std::shared_ptr<platform::scene::Texture> texture) {
    // Shirt materials already made keep the earlier picture.
    m_textures[name] = std::move(texture);
}

}
