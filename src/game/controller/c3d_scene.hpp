#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/services/c3d.hpp"
#include "game/services/shirt_preview.hpp"
#include "lib/utils/json.hpp"

namespace game {

class CAssets;
class PlayerShop;

// The 3D scene control of a running game (G.c3d): the menu scene with its showcase player,
// the run warm-up once per boot (run assets, a set of characters placed and dressed, five
// drawn frames), and the shop's shirt previews with their release. Built by the game object's
// ready() over its asset manager; reaches the map, the run loop and the camera through G.
//   initMenuScene ─ map reset ─ camera to the menu ─ world resumed ─ showcase player added
//   loadRun (once) ─ loadRunAssets ─ warm-up set ─ dressed ─ waitFrames(5)
class C3DScene : public C3D, public ShirtPreview {
public:
    explicit C3DScene(CAssets& assets);
    ~C3DScene() override;

    void initMenuScene() override;
    const platform::scene::Scene* scene() const override;
    lib::Promise loadRun() override;
    // Fulfilled after the scene has rendered `frames` more times (at least once).
    lib::Promise waitFrames(int frames);

    void previewSkin(std::uint32_t skinId) override;
    void preloadNextSkin(std::uint32_t skinId);
    void preloadSkin(std::uint32_t skinId);
    // A shirt id of the configuration's list: an unsigned 32-bit number, or its digits as
    // text; anything else (too long, signed, not a number) is none.
    static std::optional<std::uint32_t> shirtId(const lib::Json& id);
    // Releases the previewed shirts except the worn one.
    void unloadSkins() override;

    PlayerShop* menuPlayer() const { return m_menuPlayer; }
    const std::vector<std::uint32_t>& previewed() const { return m_previewed; }

private:
    CAssets& m_assets;
    PlayerShop* m_menuPlayer = nullptr;  // owned by its pool
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<lib::Promise> m_loadRun;
    std::vector<std::uint32_t> m_previewed;
};

}
