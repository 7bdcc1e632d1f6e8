#pragma once
#include <cstdint>

namespace game {

// Screen-side controllers the registry holds for the screens. The run uses none of their
// operations but the World Cup's current level; each base is its null service.

// The game's social requests and stories (G.cfacebook).
class CFacebook {
public:
    virtual ~CFacebook() = default;
};

// The shop of shirts, power-up upgrades and token packs (G.cshop).
class CShop {
public:
    virtual ~CShop() = default;
};

// The UI controller's theme (G.theme).
class Theme {
public:
    virtual ~Theme() = default;
};

// The World Cup schedule (G.cworldcup).
class CWorldCup {
public:
    virtual ~CWorldCup() = default;
    // Selects the World Cup level record of that id from the last schedule; out of range is
    // ignored.
    virtual void setCurrentLevelId(std::int32_t levelId) { (void)levelId; }
};

}  // namespace game
