#pragma once
#include <cstdint>

#include "game/controller/c_shop.hpp"
#include "lib/promise/promise.hpp"

namespace game {

// Screen-side controllers the registry holds for the screens; each base is its null service.
// The World Cup schedule is game/controller/c_world_cup.hpp, the shop game/controller/c_shop.hpp.

// The game's social requests and stories (G.cfacebook). Stories and shares report nothing back.
class CFacebook {
public:
    virtual ~CFacebook() = default;
    // The friend picker and the "ask_episode" request; always fulfilled, whatever came of it.
    virtual lib::Promise sendRequestAskEpisode() { return lib::Promise::resolvedWith(); }
    // The help-needed share of a locked World Cup episode.
    virtual void shareAskWorldCup(std::uint32_t year) { (void)year; }
    // The story and the share of an unlocked World Cup episode.
    virtual void openGraphWorldCupUnlocked(std::uint32_t year) { (void)year; }
    virtual void shareWorldCupUnlocked(std::uint32_t year) { (void)year; }
    // The story and the share of a shirt just bought.
    virtual void openGraphSkinUnlocked(std::uint32_t skinId) { (void)skinId; }
    virtual void shareSkinUnlocked(std::uint32_t skinId) { (void)skinId; }
};


}  // namespace game
