/*
 * Loads the game's files in stages and prepares them for the views. Each stage starts its loads
 * together and works on the results once the group settles: fonts are cut from their atlases,
 * level data goes into m_levels, and models get their layers and shirts. The order matters,
 * because loadConnected needs the showcase model from loadGame, and loadShirt needs the copy that
 * loadConnected makes. The run's assets sit behind one kept promise, and feed lets the model cache
 * draw on what is loaded.
 */
#include "game/controller/c_assets.hpp"

#include <utility>

#include "game/c.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_sound.hpp"
#include "game/g.hpp"
#include "game/model/level/level_data.hpp"
#include "game/view/map/model_cache.hpp"
#include "game/view/model_names.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/promise/value_record.hpp"
#include "lib/widgets/text/bitmap_font_utils.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_node.hpp"
#include "platform/scene/texture.hpp"

namespace game {

namespace {

lib::Logger& assetsLog() { return lib::Log::use("CAssets"); }

using ui_assets::FontSpec;

// The player model's apparels drawn on the blended layer (VPlayer's list).
std::vector<std::string> transparentApparels() {
    return std::vector<std::string>(model_names::kTransparentApparels.begin(), model_names::kTransparentApparels.end());
}

// The sounds each load brings, under CSound's names.
std::vector<std::string> gameSounds() {
    return {std::string(CSound::SOUND_CLICK), std::string(CSound::BG_MUSIC), std::string(CSound::SOUND_MULTI_COIN)};
}

std::vector<std::string> runSounds() {
    std::vector<std::string> out;
    // Some CSound entries are lists, which add() appends whole; the others are single names.
    const auto add = [&out](const auto& names) { out.insert(out.end(), names.begin(), names.end()); };
    add(CSound::SOUND_COIN);
    out.emplace_back(CSound::SOUND_CRY);
    add(CSound::SOUND_FALL);
    out.emplace_back(CSound::SOUND_GOAL);
    add(CSound::SOUND_JUMP);
    add(CSound::SOUND_POWERUP);
    out.emplace_back(CSound::SOUND_SLIDE);
    out.emplace_back(CSound::SOUND_WHISTLE);
    return out;
}

// A result that is not text becomes an empty string, so the font code needs no type check of its
// own.
std::string textOf(const lib::Value& v) { return v.isString() ? v.str() : std::string(); }

}

const std::vector<std::string> CAssets::GAME_SOUNDS = gameSounds();
const std::vector<std::string> CAssets::RUN_SOUNDS = runSounds();

CAssets::CAssets(lib::MiniGameAssetsContext context, platform::scene::SceneRenderer* sceneRenderer)
    : lib::MiniGame3DAssets(std::move(context), sceneRenderer, nullptr, "", "") {
    referenceWidth = 640;
    referenceHeight = 960;
    dirAtlases = "atlases/";
    m_levels.packagedFolder = lib::packagedDirectory().string();
}

CAssets::~CAssets() = default;

double CAssets::qualityScale(std::uint32_t qualityLevel) {
    switch (qualityLevel) {
        case 0: return 0.25;
        case 1: return 0.5;
        // Every level from 2 up gets the full scale.
        default: return 1;
    }
}

lib::Promise CAssets::loadSounds(const std::vector<std::string>& names) {
    // A sound that fails leaves its name silent ("play: missing"); the boot goes on.
    lib::ValueList loads;
    for (const std::string& name : names) loads.push_back(lib::Value(loadSound(name).silent()));
    return lib::PromiseGroup::when(loads).then([](const lib::Value&) { return lib::Value(true); });
}

void CAssets::registerAdjustedFont(const std::string& font, const std::string& atlas, const std::string& xml,
                                   int xadvance, int yoffset) {
    // The font's picture is looked up by the font's name inside the atlas, so that atlas has to be
    // loaded before this is called.
    auto texture = getAltasTexture(atlas, font);
    // A missing picture costs only this one font: it is logged and skipped, and the load goes on.
    if (!texture) {
        assetsLog().error("font", font, "has no picture in", atlas);
        return;
    }
    registerFont(texture, lib::BitmapFontUtils::adjustXML(xml, {xadvance, yoffset}), font);
}

lib::Promise CAssets::loadStart() {
    assetsLog().info("load start");
    // Without a game or a device the quality counts as 2, which means full scale.
    const std::uint32_t quality = game() && game()->external().device ? game()->external().device->qualityLevel() : 2;
    const double s = qualityScale(quality);
    shadersScales["default"] = s;
    // The run shirts get half the general scale: 0.125 at quality 0, 0.25 at quality 1 and 0.5
    // from quality 2.
    for (const char* skin : RUN_SKINS) shadersScales[std::string("3d/player/") + skin] = s / 2;
    lib::ValueList loads{lib::Value(loadAtlas(std::string(ui_assets::kAtlasMain)))};
    for (const FontSpec& f : ui_assets::kStartFonts) loads.push_back(lib::Value(loadFontXML(std::string(f.name))));
    return lib::PromiseGroup::when(loads).then([this](const lib::Value& groupValue) -> lib::Value {
        auto group = groupValue.as<lib::PromiseGroup>();
        // Result 0 is the atlas, so the fonts start at 1. This loop must walk kStartFonts in the
        // same order as the one that pushed the loads, or a font would get another font's XML.
        std::size_t i = 1;
        for (const FontSpec& f : ui_assets::kStartFonts) {
            registerAdjustedFont(std::string(f.name), std::string(f.atlas), textOf(group->result(i++)), f.advance,
                                 f.offset);
        }
        return true;
    });
}

lib::Promise CAssets::loadGame() {
    assetsLog().info("load game");
    // Results are kept by name here, so the fonts can be picked out below whatever the order of
    // the loads.
    lib::ValueRecord loads;
    for (std::string_view atlas :
         {ui_assets::kAtlasDialogs, ui_assets::kAtlasGame, ui_assets::kAtlasFlags, ui_assets::kAtlasShop}) {
        loads.set(std::string(atlas), lib::Value(loadAtlas(std::string(atlas))));
    }
    for (const FontSpec& f : ui_assets::kGameFonts) {
        loads.set(std::string(f.name), lib::Value(loadFontXML(std::string(f.name))));
    }
    loads.set("sounds", lib::Value(loadSounds(GAME_SOUNDS)));
    loads.set("3d/player_shop", lib::Value(loadModel3D("3d/player_shop")));
    loads.set("3d/field", lib::Value(loadModel3D("3d/field")));
    loads.set("3d/skybox.jpg", lib::Value(loadImage("3d/skybox.jpg")));
    // Each data file goes to its reader as it arrives; a refused one falls back to the package.
    lib::Promise levels = load("data/levels.json");
    lib::Promise patterns = load("data/patterns.json");
    lib::Promise generators = load("data/generators.json");
    // The three results are read by position: 0 is levels, 1 patterns and 2 generators. Changing
    // the order of the arguments to when() would hand a reader the wrong file.
    loads.set("data",
              lib::Value(lib::PromiseGroup::when(levels, patterns, generators).then([this](const lib::Value& v) {
                  auto group = v.as<lib::PromiseGroup>();
                  // The readers fill the registry's store: this boot's own while they read.
                  LevelStore* before = std::exchange(G::levels, &m_levels);
                  LevelData::onLoad({group->result(std::size_t(0)).json(), group->result(std::size_t(1)).json(),
                                     group->result(std::size_t(2)).json()});
                  // The earlier store goes back at once, so the rest of the program does not see
                  // this boot's tables through the registry yet.
                  G::levels = before;
                  return lib::Value(true);
              })));
    // Fonts are registered only after the whole group, since their pictures lie in atlases loaded
    // by the same group.
    return lib::PromiseGroup::when(loads).then([this](const lib::Value& groupValue) -> lib::Value {
        auto group = groupValue.as<lib::PromiseGroup>();
        for (const FontSpec& f : ui_assets::kGameFonts) {
            registerAdjustedFont(std::string(f.name), std::string(f.atlas), textOf(group->result(std::string(f.name))),
                                 f.advance, f.offset);
        }
        return true;
    });
}

lib::Promise CAssets::loadConnected() {
    assetsLog().info("load connected");
    // The scene can be absent, in which case only the shirt part below is done.
    if (scene()) {
        scene()->setClearColour(C::SKY_COLOR);
        scene()->setStepMode(platform::scene::Scene::StepMode::OncePerFrame);
    }
    // Skin 0 stands when there is no game, no account object or no selectedSkin, and also when the
    // stored value is not an unsigned number, such as -1 or a text.
    std::uint32_t skin = 0;
    if (game()) {
        const lib::Json& data = game()->account().data;
        if (data.is_object() && data.contains("selectedSkin") && data["selectedSkin"].is_number_unsigned()) {
            skin = data["selectedSkin"].get<std::uint32_t>();
        }
    }
    m_showcaseCopy = getModel3D("3d/player_shop");
    // Reached when loadGame has not brought the showcase model; there is then nothing to put the
    // shirt on.
    if (!m_showcaseCopy) return lib::Promise::rejectedWith(lib::Value("error_loading_pivot"));
    return loadSkin3D(*m_showcaseCopy, std::string(model_names::kShirtMaterial),
                      model_names::shirtTextureName(int(skin)));
}

lib::Promise CAssets::loadShirt(std::uint32_t skinId) {
    // Shirts are loaded onto the showcase copy, so this works only after loadConnected has made
    // it. Before that the promise is rejected, which a caller has to handle.
    if (!m_showcaseCopy) return lib::Promise::rejectedWith(lib::Value("error_loading_pivot"));
    return loadSkin3D(*m_showcaseCopy, std::string(model_names::kShirtMaterial),
                      model_names::shirtTextureName(int(skinId)), false);
}

void CAssets::preloadRunAssets() {
    // Only fetches the files ahead of time. Nothing waits for these promises, and loadRunAssets
    // still loads everything itself.
    for (const char* model : {"3d/player", "3d/props", "3d/goal"}) {
        (void)preload(std::string(model) + std::string(model_names::kModelExtension)).silent();
    }
    for (const char* skin : RUN_SKINS) (void)preload(std::string("3d/player/") + skin + ".png").silent();
}

lib::Promise CAssets::loadRunAssets() {
    // Set on the first call and never cleared, so calls made while loading share the work, and a
    // failed load is not tried again.
    if (m_runAssets) return *m_runAssets;
    lib::ValueList loads{lib::Value(loadModel3D("3d/player")), lib::Value(loadModel3D("3d/props")),
                         lib::Value(loadModel3D("3d/goal")), lib::Value(loadSounds(RUN_SOUNDS))};
    m_runAssets = lib::PromiseGroup::when(loads).then([this](const lib::Value&) -> lib::Value {
        // The pointers are not owned here. The layers and spheres are set on the manager's models
        // themselves, so they outlast this callback.
        platform::scene::SceneNode* props = getCachedModel3D("3d/props", false);
        platform::scene::SceneNode* goal = getCachedModel3D("3d/goal", false);
        platform::scene::SceneNode* player = getCachedModel3D("3d/player", false);
        // One missing model fails the whole load, before anything has been changed on the others.
        if (!props || !goal || !player) return lib::Promise::rejectedWith(lib::Value("error_loading_pivot"));
        setLayer(*props, C::LAYER_OBSTACLES);
        setLayer(*goal, C::LAYER_OBSTACLES);
        // The whole player goes to its layer first, then the named parts are moved off it. In the
        // other order this call would put the apparels and the shadow back among the players.
        setLayer(*player, C::LAYER_PLAYERS);
        setLayer(*player, C::LAYER_APPARELS, transparentApparels());
        setLayer(*player, C::LAYER_SHADOWS, {std::string(model_names::kShadowMesh)});
        // The scene culls by these spheres, and animation takes the bodies far from the bind pose.
        player->forEachDescendant([](platform::scene::SceneNode& n) {
            if (auto* mesh = n.asMesh()) {
                auto sphere = mesh->boundingSphere();
                // A sphere of radius 50 becomes 500 around the same centre. The kept promise makes
                // this happen once; a second pass would make it a hundred times the original.
                sphere.radius *= 10;
                mesh->setBoundingSphere(sphere);
            }
        });
        lib::ValueList shirts;
        // The shirts wait for this point because they are loaded onto the player model, which has
        // to be there first.
        for (const char* skin : RUN_SKINS) {
            shirts.push_back(lib::Value(loadSkin3D(*player, std::string(model_names::kShirtMaterial), skin)));
        }
        // Returned as a promise, so the run's assets count as ready only when the shirts have
        // settled too.
        return lib::Value(lib::PromiseGroup::when(shirts).then([](const lib::Value&) { return lib::Value(true); }));
    });
    return *m_runAssets;
}

lib::Promise CAssets::stop() {
    G::crun->stop();
    return lib::MiniGame3DAssets::stop();
}

std::shared_ptr<platform::scene::Texture> CAssets::pictureFor(const std::string& name) {
    // The key is the name without its four-character ending: "3d/player/1100.png" looks up
    // "3d/player/1100".
    if (name.ends_with(".png")) {
        // A shirt picture: the texture of the registered shirt of that key.
        auto material = getShader(name.substr(0, name.size() - 4));
        // The texture is shared with the material, not copied, so changing it would show on
        // whatever uses that material. Null when no such shirt is registered.
        return material ? std::const_pointer_cast<platform::scene::Texture>(material->texture()) : nullptr;
    }
    // Other names are plain images, and each call wraps the bitmap in a new texture. Null when the
    // image is not loaded.
    auto bitmap = getImage(name);
    if (!bitmap) return nullptr;
    return std::make_shared<platform::scene::Texture>(bitmap->width, bitmap->height, bitmap->pixels);
}

void CAssets::feed(ModelCache& models) {
    // Both functions hold a bare pointer to this manager, so it must outlive the cache's use of
    // them.
    models.setSource({[this](const std::string& name) -> std::unique_ptr<platform::scene::SceneNode> {
                          auto model = loadedModel3D(name);
                          // The cache gets its own clone, leaving the loaded model as it was; null
                          // tells it that the model is not loaded.
                          return model ? model->clone() : nullptr;
                      },
                      [this](const std::string& name) { return pictureFor(name); }});
}

}
