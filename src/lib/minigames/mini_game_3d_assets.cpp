/*
 * Keeps the 3D side of a boot: one scene, a cache of loaded models and a cache of materials, all
 * used from the game loop. Each frame runs the scene first, and its after-draw signal leads back
 * here to draw the 2D display. Loaded models are cloned or lent out, and registering such an
 * instance puts its materials under shared keys and notes which key each slot wears; skins are
 * then loaded and swapped through those records. Loads finish later, so their callbacks hold a
 * weak token and give up once the manager is gone. Setup must come before frames, and stopping
 * turns frames into no-ops.
 */
#include "lib/minigames/mini_game_3d_assets.hpp"

#include <chrono>

#include "lib/loading/asset_folder.hpp"
#include "lib/loading/asset_format_model3d.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/utils/bitmap_utils.hpp"
#include "platform/display/display_object_container.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_renderer.hpp"
#include "platform/scene/scene_renderer_null.hpp"
#include "platform/scene/texture.hpp"

namespace lib {

namespace {

using platform::scene::Material;
using platform::scene::Mesh;
using platform::scene::SceneNode;

Logger& log3d() { return Log::use("MiniGame3DAssets"); }

// Every mesh of a model, the root included.
template <class F>
void forEachMesh(SceneNode& node, F&& visit) {
    // The root is tested on its own because the descendant walk is a separate call, so a model
    // that is a single mesh is still visited.
    if (Mesh* mesh = node.asMesh()) visit(*mesh);
    node.forEachDescendant([&](SceneNode& n) {
        if (Mesh* mesh = n.asMesh()) visit(*mesh);
    });
}

// Gives a token that expires with the first mesh found in the model, so that a raw node pointer
// can be checked before it is used. A model with no mesh gives an empty token, which counts as
// expired from the start.
std::weak_ptr<const bool> aliveOf(SceneNode& node) {
    std::weak_ptr<const bool> token;
    forEachMesh(node, [&](Mesh& mesh) {
        // An empty token reads as expired, so the first mesh fills it and the later ones leave it
        // alone.
        if (token.expired()) token = mesh.aliveToken();
    });
    return token;
}

std::shared_ptr<platform::scene::Texture> sceneTextureOf(const platform::Bitmap& bitmap) {
    return std::make_shared<platform::scene::Texture>(bitmap.width, bitmap.height, bitmap.pixels);
}

}

// After construction m_sceneRenderer is set in either case: it is the caller's renderer, which
// must outlive this object, or the null renderer owned here.
MiniGame3DAssets::MiniGame3DAssets(MiniGameAssetsContext context, platform::scene::SceneRenderer* sceneRenderer,
                                   std::shared_ptr<AssetFolder> folder, const std::string& dirImages,
                                   const std::string& dirSounds)
    : MiniGameAssets(std::move(context), std::move(folder), dirImages, dirSounds), m_sceneRenderer(sceneRenderer) {
    if (!m_sceneRenderer) {
        m_nullRenderer = std::make_unique<platform::scene::SceneRendererNull>();
        m_sceneRenderer = m_nullRenderer.get();
    }
}

// The scene goes first: its meshes hold materials the caches share.
MiniGame3DAssets::~MiniGame3DAssets() {
    *m_alive3d = false;
    m_scene.reset();
}

// Cuts at the first underscore of the whole string, directories included: "3d/player_shop" gives
// "3d/player", but "my_dir/player" gives "my". Without an underscore find returns npos and the
// whole name is kept.
std::string MiniGame3DAssets::baseOf(const std::string& modelName) { return modelName.substr(0, modelName.find('_')); }

// ---- scene ----

Promise MiniGame3DAssets::setup() {
    log3d().info("setup");
    // The scene of an earlier setup (there is none after a reboot: a new manager is built).
    if (m_scene) {
        // The connection id belongs to the old scene's signal, so it is removed before that scene
        // is destroyed.
        m_scene->signalAfterDraw.remove(m_afterDraw);
        m_scene.reset();
    }
    // Has to precede any model load, since the formats tell the folders how to decode a file of a
    // given extension.
    registerFormat();
    m_scene = std::make_unique<platform::scene::Scene>(*m_sceneRenderer);
    m_scene->setStepMode(platform::scene::Scene::StepMode::FixedCatchUp);
    m_scene->setViewport(0, 0, static_cast<int>(stageWidth()), static_cast<int>(stageHeight()));
    Deferred sceneDeferred;
    std::weak_ptr<bool> alive = m_alive3d;
    // The GPU context is there from the window's creation on: the display starts at once, on
    // the same surface.
    log3d().info("setup: context ready");
    setupDisplay().then(
        [this, alive, sceneDeferred](const Value&) {
            // The display can become ready after a stop; the hook is then not connected, and the
            // setup promise rejects with "stopped".
            if (alive.expired() || m_stopped3d || !m_scene) {
                sceneDeferred.reject(Value("stopped"));
                return;
            }
            // Connected only once the display is up, so no 2D frame is asked for before that.
            // Scene frames run in the meantime draw 3D alone.
            m_afterDraw = m_scene->signalAfterDraw.add([this] { frameHook(); });
            sceneDeferred.resolve(true);
        },
        [sceneDeferred](const Value& reason) { sceneDeferred.reject(reason); });
    return sceneDeferred.promise();
}

void MiniGame3DAssets::registerFormat() {
    // Every folder of the chain: a newer model that the download cache or the server serves
    // decodes as the packaged one does.
    auto format = std::make_shared<AssetFormatModel3D>();
    // Sounds decode for the game's sound output on every folder too.
    auto sound = std::make_shared<AssetFormatSound>(audio());
    // Walks from the first folder through each fallback until there is none. The folders share the
    // same two format objects, so a change to one format object reaches the whole chain.
    for (AssetFolder* f = assetFolder().get(); f; f = f->fallback()) {
        f->options().formats[AssetFormatModel3D::kExtension] = format;
        f->options().formats["mp3"] = sound;
    }
}

void MiniGame3DAssets::frame(double nowMs) {
    // The loop may call this before setup or after a stop; both are no-ops.
    if (!m_scene || m_stopped3d) return;
    // Wall time, not the loop's clock: the statistics show what the frame cost.
    const auto start = std::chrono::steady_clock::now();
    // The 2D frame is drawn inside this call through the after-draw hook, so the time measured
    // around it covers both the 3D and the 2D work.
    m_scene->frame(nowMs);
    setFrameWorkMs(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

std::uint64_t MiniGame3DAssets::drawCallsMade() const {
    return MiniGameAssets::drawCallsMade() + (m_sceneRenderer ? m_sceneRenderer->drawCallsMade() : 0);
}

// Runs within the scene's frame, after its draw. Models added to the root here therefore miss the
// image just drawn and first appear in the next one.
void MiniGame3DAssets::frameHook() {
    if (m_stopped3d || !m_scene) return;
    if (!m_modelsToAdd.empty()) {
        log3d().debug("frameHook: adding", m_modelsToAdd.size());
        for (auto& model : m_modelsToAdd) m_scene->root().addChild(std::move(model));
        m_modelsToAdd.clear();
    }
    const double now = loop().nowMs();
    // The last time starts at -1, so the first frame passes 0 seconds instead of a huge step.
    // After that, loop times of 1000 and then 1016 ms give 0.016.
    const double elapsed = m_lastFrameMs < 0 ? 0 : (now - m_lastFrameMs) / 1000.0;
    m_lastFrameMs = now;
    drawDisplayFrame(elapsed);
}

void MiniGame3DAssets::updateScreen() {
    if (m_scene && !m_stopped3d) {
        // The device's own size is preferred for the viewport; the stage size stands in when there
        // is no game object or no device service.
        const DeviceAPI* device = game() ? game()->external().device.get() : nullptr;
        const double w = device ? device->getWidth(device->stage()) : stageWidth();
        const double h = device ? device->getHeight(device->stage()) : stageHeight();
        log3d().info("updateScreen:", w, h);
        m_scene->setViewport(0, 0, static_cast<int>(w), static_cast<int>(h));
    }
    MiniGameAssets::updateScreen();
}

// ---- models ----

Promise MiniGame3DAssets::loadModel3D(const std::string& name, const Variants& variants) {
    log3d().debug("loadModel3D:", name);
    const std::string base = baseOf(name);
    // A loaded name is answered from the cache and a loading one shares the pending promise. In
    // both cases the variants passed by this call are not looked at: those of the call that
    // started the load count.
    if (auto it = m_models.find(name); it != m_models.end()) return Promise::resolvedWith(Value::object(it->second));
    if (auto it = m_modelsDeferreds.find(name); it != m_modelsDeferreds.end()) return it->second.promise();
    log3d().info("loadModel3D: loading", name);
    log3d().time("loadModel3D " + name);
    Deferred d;
    m_modelsDeferreds.emplace(name, d);
    std::weak_ptr<bool> alive = m_alive3d;
    // Common failure path for a file that did not load and for content that is not a model. The
    // pending entry is removed before the rejection, so a later call can try the file again.
    auto fail = [this, alive, name, d](const Value& reason) {
        if (alive.expired()) return;
        log3d().error("loadModel3D: failed", name, reason.isString() ? reason.str() : std::string());
        log3d().timeEnd("loadModel3D " + name);
        m_modelsDeferreds.erase(name);
        d.reject(Value("error_loading_pivot"));
    };
    load(name + "." + AssetFormatModel3D::kExtension)
        .then(
            [this, alive, name, base, variants, d, fail](const Value& content) {
                if (alive.expired()) return;
                auto model = content.as<SceneNode>();
                if (!model) return fail(Value("not a model"));
                // Every material name of the model, with its variants (none unless asked).
                Variants wanted = variants;
                forEachMesh(*model, [&](Mesh& mesh) {
                    // The bare operator[] is deliberate: it adds an empty variant list for a
                    // material not yet in the map and leaves the requested lists as they are.
                    for (std::size_t i = 0; i < mesh.materialCount(); ++i) wanted[mesh.material(i).name()];
                });
                ValueList pictures;
                // Runs parallel to the pictures: entry k names the material and variant that
                // picture k of the group belongs to, so both must be appended together.
                std::vector<std::pair<std::string, std::string>> order;  // material, variant
                for (const auto& entry : wanted) {
                    // Named copies: clang 14 lambdas may not capture structured bindings.
                    const std::string& material = entry.first;
                    const auto& names = entry.second;
                    forEachMesh(*model, [&](Mesh& mesh) {
                        for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
                            if (mesh.material(i).name() == material) m_shaders[material] = mesh.sharedMaterial(i);
                        }
                    });
                    for (const auto& variant : names) {
                        // The picture path is built from the base and the variant, without the
                        // material. For "3d/player_shop" and variant "red" it is
                        // "3d/player/red.png".
                        pictures.push_back(Value(load(base + "/" + variant + ".png")));
                        order.emplace_back(material, variant);
                    }
                }
                PromiseGroup::when(pictures).then(
                    [this, alive, name, base, model, order, d](const Value& groupValue) {
                        if (alive.expired()) return;
                        auto group = groupValue.as<PromiseGroup>();
                        forEachMesh(*model, [&](Mesh& mesh) {
                            for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
                                // Here the materials get their shared keys, such as
                                // "3d/player/shirt" for material "shirt" of "3d/player_shop". The
                                // variants below look up their parent by this key, so this pass
                                // must come first.
                                m_shaders[base + "/" + mesh.material(i).name()] = mesh.sharedMaterial(i);
                            }
                        });
                        for (std::size_t k = 0; k < order.size(); ++k) {
                            auto bitmap = group ? group->result(k).as<platform::Bitmap>() : nullptr;
                            auto parent = m_shaders.find(base + "/" + order[k].first);
                            // A variant asked for a material that has no entry under the base has
                            // no parent to clone and is skipped without failing the load.
                            if (!bitmap || parent == m_shaders.end()) continue;
                            // The variant is a copy of its parent material with another picture,
                            // kept under the parent's key plus "|" and the variant, for instance
                            // "3d/player/shirt|red".
                            m_shaders[base + "/" + order[k].first + "|" + order[k].second] =
                                parent->second->cloneWithTexture(sceneTextureOf(*bitmap));
                        }
                        // Complete only now: from here on the name counts as loaded.
                        m_models[name] = model;
                        log3d().timeEnd("loadModel3D " + name);
                        m_modelsDeferreds.erase(name);
                        d.resolve(Value::object(model));
                    },
                    [this, alive, name, model, d](const Value&) {
                        if (alive.expired()) return;
                        // The model itself is whole: it stays usable without its variants.
                        m_models[name] = model;
                        log3d().error("loadModel3D: a variant picture failed", name);
                        log3d().timeEnd("loadModel3D " + name);
                        m_modelsDeferreds.erase(name);
                        d.reject(Value("error_loading_pivot"));
                    });
            },
            fail);
    return d.promise();
}

// Finds the record of a handed-out node by its address, and drops stale records on the way. The
// returned pointer refers into the map, so it must not be kept past a release of that instance.
MiniGame3DAssets::Instance* MiniGame3DAssets::instanceOf(const SceneNode& node) {
    auto it = m_modelsNames.find(&node);
    if (it == m_modelsNames.end()) return nullptr;
    // An instance that died and whose address came back belongs to nobody.
    if (it->second.alive.expired()) {
        m_modelsNames.erase(it);
        m_requiredShaders.erase(&node);
        return nullptr;
    }
    return &it->second;
}

// Starts a fresh record for the node. With initShaders each material name becomes a slot wearing
// "<base>/<material>", and the node's own materials take over those shared cache keys. Without it
// the keys are removed from the cache and the record starts with no slots.
void MiniGame3DAssets::registerInstance(SceneNode& node, const std::string& name, bool initShaders) {
    Instance record{name, {}, aliveOf(node)};
    const std::string base = baseOf(name);
    forEachMesh(node, [&](Mesh& mesh) {
        for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
            const std::string key = base + "/" + mesh.material(i).name();
            if (initShaders) {
                record.current[mesh.material(i).name()] = key;
                m_shaders[key] = mesh.sharedMaterial(i);
            } else {
                m_shaders.erase(key);
            }
        }
    });
    // Skin requests still noted under this address belong to an earlier registration and must not
    // be applied to the new one.
    m_requiredShaders.erase(&node);
    m_modelsNames[&node] = std::move(record);
}

std::unique_ptr<SceneNode> MiniGame3DAssets::getModel3D(const std::string& name, bool initShaders) {
    auto it = m_models.find(name);
    if (it == m_models.end()) {
        log3d().warn("getModel3D: not loaded", name, true, initShaders);
        return nullptr;
    }
    // The record is keyed by the node's address, which stays the same while the unique_ptr is
    // moved, so the caller can hand the clone on without registering it again.
    auto instance = it->second->clone();
    registerInstance(*instance, name, initShaders);
    instance->setVisible(true);
    return instance;
}

SceneNode* MiniGame3DAssets::getCachedModel3D(const std::string& name, bool initShaders) {
    auto it = m_models.find(name);
    if (it == m_models.end()) {
        log3d().warn("getModel3D: not loaded", name, false, initShaders);
        return nullptr;
    }
    SceneNode* model = it->second.get();
    // Registered only when there is no live record, so asking for the same model again keeps the
    // slots it wears. For the same reason initShaders has no effect on later calls.
    if (!instanceOf(*model)) registerInstance(*model, name, initShaders);
    model->setVisible(true);
    return model;
}

void MiniGame3DAssets::unloadModel3D(const std::string& name) {
    if (!m_models.count(name)) log3d().warn("unloadModel3D: not loaded", name);
    // Clones are owned by their holders and stay valid. A raw pointer from getCachedModel3D does
    // not keep the model alive and must not be used after this.
    m_models.erase(name);
    m_modelsDeferreds.erase(name);
}

// The node serves only as a key here. Materials registered for it stay in the cache until they are
// unloaded or replaced.
void MiniGame3DAssets::releaseModel3D(const SceneNode& instance) {
    m_modelsNames.erase(&instance);
    m_requiredShaders.erase(&instance);
}

// ---- skins ----

Promise MiniGame3DAssets::skinMaterial(const std::string& key, std::shared_ptr<Material> parentMaterial) {
    // Loads one skin picture at most once per key: a finished one comes from the cache, and a
    // pending one shares its promise. The key does not include the parent, so the material is
    // built from the parent given by the call that started the load.
    if (auto it = m_shaders.find(key); it != m_shaders.end()) return Promise::resolvedWith(Value::object(it->second));
    if (auto it = m_shadersDeferreds.find(key); it != m_shadersDeferreds.end()) return it->second.promise();
    Deferred d;
    m_shadersDeferreds.emplace(key, d);
    log3d().info("loadSkin3D: loading", key);
    log3d().time("loadSkin3D " + key);
    std::weak_ptr<bool> alive = m_alive3d;
    load(key + ".png")
        .then(
            [this, alive, key, parentMaterial, d](const Value& content) {
                if (alive.expired()) return;
                auto bitmap = content.as<platform::Bitmap>();
                log3d().timeEnd("loadSkin3D " + key);
                m_shadersDeferreds.erase(key);
                if (!bitmap) {
                    d.reject(Value("error_loading_shader"));
                    return;
                }
                // The scale is looked up by the full key, then under "default", and otherwise none
                // applies. With {"default": 0.5} a skin without an entry is scaled by 0.5, while
                // an entry of 1 for its key keeps that picture as it is.
                auto scaleIt = shadersScales.find(key);
                if (scaleIt == shadersScales.end()) scaleIt = shadersScales.find("default");
                platform::Bitmap picture = scaleIt != shadersScales.end() && scaleIt->second != 1
                                               ? BitmapUtils::scale(*bitmap, scaleIt->second)
                                               : *bitmap;
                auto texture = sceneTextureOf(picture);
                // Cloning the parent carries its other settings over to the skin; without a parent
                // a plain material named after the key is made.
                std::shared_ptr<Material> skin = parentMaterial ? parentMaterial->cloneWithTexture(texture)
                                                                : std::make_shared<Material>(key, texture);
                m_shaders[key] = skin;
                d.resolve(Value::object(skin));
            },
            [this, alive, key, d](const Value&) {
                if (alive.expired()) return;
                log3d().timeEnd("loadSkin3D " + key);
                m_shadersDeferreds.erase(key);
                d.reject(Value("error_loading_shader"));
            });
    return d.promise();
}

Promise MiniGame3DAssets::loadSkin3D(SceneNode& model, const std::optional<std::string>& parent,
                                     const std::string& name, bool apply) {
    Instance* instance = instanceOf(model);
    // A registered instance of "3d/player_shop" asked for "red" uses the key "3d/player/red",
    // shared by the other models of that base. For an unregistered node the name is taken as the
    // full key.
    const std::string key = instance ? baseOf(instance->name) + "/" + name : name;
    const std::string slot = parent.value_or("");
    std::string currentKey;
    if (instance && parent) {
        auto it = instance->current.find(*parent);
        if (it != instance->current.end()) currentKey = it->second;
    }
    if (apply && !currentKey.empty() && key == currentKey) {
        if (auto it = m_shaders.find(key); it != m_shaders.end())
            return Promise::resolvedWith(Value::object(it->second));
    }
    std::shared_ptr<Material> parentMaterial;
    if (parent) {
        // The parent is searched by material name over the whole model, and the last match is
        // used. Skins put on the slot must keep that name, or the next change will not find it.
        forEachMesh(model, [&](Mesh& mesh) {
            for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
                if (mesh.material(i).name() == *parent) parentMaterial = mesh.sharedMaterial(i);
            }
        });
        if (!parentMaterial) {
            log3d().info("bad parent", key, *parent);
            // Rejects before a picture is requested or a wish is noted, so an earlier pending
            // request for the model is untouched.
            return Promise::rejectedWith(Value("error_loading_shader_parent"));
        }
    }
    Promise material = skinMaterial(key, parentMaterial);
    // Notes the wish for this slot and replaces an older one. If "a" is asked for and then "b"
    // while "a" still loads, the slot holds b's key, and the arrival of "a" changes nothing on the
    // model.
    if (apply) m_requiredShaders[&model][slot] = key;
    std::weak_ptr<bool> alive = m_alive3d;
    std::weak_ptr<const bool> modelAlive = aliveOf(model);
    // A raw pointer, followed in the callback only after modelAlive has shown that the model still
    // exists.
    SceneNode* target = &model;
    return material.then([this, alive, modelAlive, target, parent, slot, key, apply](const Value& value) -> Value {
        auto skin = value.as<Material>();
        // The promise still fulfils with the material when it is not put on, so a caller that only
        // preloads, or whose model has died, gets its result.
        if (alive.expired() || !apply || modelAlive.expired() || !skin) return value;
        auto required = m_requiredShaders.find(target);
        if (required == m_requiredShaders.end() || required->second[slot] != key) return value;
        Instance* instance = instanceOf(*target);
        if (parent) {
            const bool worn = instance && instance->current[*parent] == key;
            if (!worn) {
                forEachMesh(*target, [&](Mesh& mesh) {
                    for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
                        if (mesh.material(i).name() == *parent && mesh.sharedMaterial(i) != skin) {
                            mesh.setMaterial(i, skin);
                        }
                    }
                });
                if (instance) instance->current[*parent] = key;
            }
        } else if (Mesh* mesh = target->asMesh()) {
            // Without a parent the skin goes on every material slot of the root mesh only;
            // descendants and the record of worn keys are not changed.
            for (std::size_t i = 0; i < mesh->materialCount(); ++i) mesh->setMaterial(i, skin);
        }
        // Looked up again because instanceOf can erase this target's entry, which would leave the
        // earlier iterator invalid. Once the slot is cleared, a second pending request for the
        // same key finds nothing left to apply.
        if (auto again = m_requiredShaders.find(target); again != m_requiredShaders.end()) {
            again->second.erase(slot);
            if (again->second.empty()) m_requiredShaders.erase(again);
        }
        return value;
    });
}

void MiniGame3DAssets::unloadSkin3D(const std::string& key) {
    auto it = m_shaders.find(key);
    if (it == m_shaders.end()) {
        log3d().warn("unloadSkin3D: no material", key);
        return;
    }
    // Only the cache's reference goes: a character still wearing the shirt keeps it, and the
    // material is freed with its last wearer.
    if (it->second.use_count() > 1) log3d().info("unloadSkin3D: still worn", key);
    m_shaders.erase(it);
}

std::shared_ptr<Material> MiniGame3DAssets::getShader(const std::string& key) const {
    auto it = m_shaders.find(key);
    return it == m_shaders.end() ? nullptr : it->second;
}

// Reads the record without creating entries. A fresh clone of "3d/player_shop" answers
// "3d/player/shirt" for slot "shirt", and "3d/player/red" once the skin "red" has been applied
// with that slot as parent.
std::string MiniGame3DAssets::currentShader(const SceneNode& instance, const std::string& slot) const {
    auto it = m_modelsNames.find(&instance);
    if (it == m_modelsNames.end()) return {};
    auto c = it->second.current.find(slot);
    return c == it->second.current.end() ? std::string() : c->second;
}

// Changes the material objects themselves, so other meshes sharing one of these materials change
// along with this model.
void MiniGame3DAssets::setTwoSided(SceneNode& model, bool twoSided, const std::optional<std::string>& materialName) {
    forEachMesh(model, [&](Mesh& mesh) {
        for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
            if (!materialName || mesh.material(i).name() == *materialName) mesh.material(i).setTwoSided(twoSided);
        }
    });
}

void MiniGame3DAssets::addAlphaMask(SceneNode& model, float threshold, bool children) {
    auto mask = [threshold](Mesh& mesh) {
        for (std::size_t i = 0; i < mesh.materialCount(); ++i) {
            // Materials that already have a mask keep their threshold. As materials can be shared,
            // the mask also shows on other meshes that use the same one.
            if (!mesh.material(i).alphaMask()) mesh.material(i).setAlphaMask(threshold);
        }
    };
    if (!children) {
        if (Mesh* mesh = model.asMesh()) mask(*mesh);
        return;
    }
    forEachMesh(model, mask);
}

void MiniGame3DAssets::setLayer(SceneNode& model, int layer, const std::vector<std::string>& meshNames) {
    for (const auto& child : model.children()) {
        bool named = meshNames.empty();
        for (const auto& n : meshNames) named = named || child->name() == n;
        if (named) child->setLayerRecursive(layer);
    }
}

void MiniGame3DAssets::addChild(std::unique_ptr<SceneNode> model) {
    // The timer callback must be copyable, which a captured unique_ptr would prevent, so the model
    // sits behind a shared_ptr. If the manager goes first, the model is freed with the callback.
    auto held = std::make_shared<std::unique_ptr<SceneNode>>(std::move(model));
    std::weak_ptr<bool> alive = m_alive3d;
    loop().setTimeout(2000, [this, alive, held] {
        // Only queued here; frameHook moves it into the scene. A null model is dropped at this
        // point, so the queue holds real nodes only.
        if (!alive.expired() && *held) m_modelsToAdd.push_back(std::move(*held));
    });
}

// ---- stop ----

Promise MiniGame3DAssets::stop() {
    log3d().info("stop");
    // A second call is answered at once, even while the first one is still waiting for the display
    // to stop.
    if (m_stopped3d) return Promise::resolvedWith(true);
    // Set before anything is taken apart, so that frame, frameHook, updateScreen and a setup still
    // waiting for the display do nothing from here on.
    m_stopped3d = true;
    m_stopDeferred.emplace();
    if (m_scene) {
        m_scene->setSpeedFactor(0);
        m_scene->stop();
        m_scene->signalAfterDraw.remove(m_afterDraw);
        m_afterDraw = 0;
        // The scene is emptied; what stood there is kept, undrawn, until this manager goes, for
        // the game's views of this boot still hold their nodes and let go of them later.
        SceneNode& root = m_scene->root();
        while (root.childCount() > 0) m_detachedScene.push_back(root.removeChild(root.childAt(0)));
    }
    // The runtime layer is emptied; what stood there (the splash) is kept, undrawn, until this
    // manager goes, for the UI controller may still point at it.
    while (nativeLayer().numChildren() > 0) m_detachedNative.push_back(nativeLayer().removeChildAt(0));
    std::weak_ptr<bool> alive = m_alive3d;
    Deferred d = *m_stopDeferred;
    // The display is stopped only after a delay, not within this call. The callback holds its own
    // copy of the deferred, so the promise fulfils even when the manager has been destroyed in the
    // meantime; only stopDisplay is then left out.
    loop().setTimeout(100, [this, alive, d] {
        if (!alive.expired()) {
            log3d().info("stop: display");
            stopDisplay();
        }
        d.resolve(true);
    });
    return d.promise();
}

}
