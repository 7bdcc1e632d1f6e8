#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/level/level_store.hpp"
#include "lib/minigames/mini_game_3d_assets.hpp"

namespace platform::scene {
class Texture;
}

namespace game {

class ModelCache;

// The game's asset manager (the game object's gameAssets()): the framework's 3D manager with
// the game's files, and the level tables of its boot.
// Built by the game object's constructor with no folder (the boot hands it the chain), no
// image or sound prefix and the 640 × 960 portrait reference. The boot calls its hooks:
//   loadStart     shirt scales by quality, atlas "main", four fonts
//   loadGame      the other atlases, two fonts, the showcase and pitch models, the sky, the
//                 level data files (each to its reader)
//   loadConnected scene clear colour and step mode, the worn shirt on a showcase copy
// then ready() preloads the run files, and the first run loads them once (loadRunAssets).
// Sounds are only named here: loadSounds hands the names to the sound side.
class CAssets : public lib::MiniGame3DAssets {
public:
    static constexpr std::array<const char*, 5> RUN_SKINS = {"1100", "1101", "1102", "1200", "1201"};
    static const std::vector<std::string> GAME_SOUNDS;
    static const std::vector<std::string> RUN_SOUNDS;

    explicit CAssets(lib::MiniGameAssetsContext context, platform::scene::SceneRenderer* sceneRenderer = nullptr);
    ~CAssets() override;

    lib::Promise loadStart() override;
    lib::Promise loadGame() override;
    lib::Promise loadConnected() override;
    void preloadRunAssets();
    // Loads a shirt's picture as the players' shirt material ("3d/player/<texture>"), so the
    // views can wear it; the same promise settles at once for a shirt already loaded.
    lib::Promise loadShirt(std::uint32_t skinId);
    // The run's models, shirts and sounds, prepared once; the same promise on every call.
    lib::Promise loadRunAssets();
    // The run loop's tick listener first, then the framework's ordered stop.
    lib::Promise stop() override;

    // The shirt scale of a quality level: 0 → 0.25, 1 → 0.5, otherwise 1.
    static double qualityScale(std::uint32_t qualityLevel);

    // Lets the run's views take their models and pictures from this manager: a loaded model
    // is cloned into the cache on first use, a shirt picture is the registered shirt's.
    void feed(ModelCache& models);
    // The level tables this manager loaded (the packaged folder's copies where a file is refused);
    // the game object puts them in the registry at ready().
    LevelStore& levels() { return m_levels; }

protected:
    // The sound files are the sound side's: this names them and answers at once.
    virtual lib::Promise loadSounds(const std::vector<std::string>& names);

private:
    lib::Promise loadFonts(const std::vector<std::string>& fonts);
    void registerAdjustedFont(const std::string& font, const std::string& atlas, const std::string& xml, int xadvance,
                              int yoffset);
    std::shared_ptr<platform::scene::Texture> pictureFor(const std::string& name);

    std::optional<lib::Promise> m_runAssets;
    LevelStore m_levels;
    // The showcase copy that wears the player's shirt until the menu's showcase takes over.
    std::unique_ptr<platform::scene::SceneNode> m_showcaseCopy;
};

}
