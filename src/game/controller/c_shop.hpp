#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/utils/json.hpp"

namespace game {

class Member;
class Powerup;
class ShirtPreview;

// The shop's purchases on the game profile (G.cshop): shirts (tokens, or premium currency for
// a premium shirt), one level of a power-up, token packs and a refill of lives paid in
// premium currency. Made
// once per boot, setup(member) at start-up; the shop screen's callbacks end here. Prices and
// offers are read from the configuration (G.game->config) at each call, so a downloaded
// configuration applies to the next purchase. Without a profile nothing is sold. The registry's
// null form (before a boot) sells nothing and keeps no profile.
//
//   buySkin ─ owned? select ─ else pay (consumePremium | consumeTokens) ─ select, own, save,
//            drop previews, menu, story + share, "skinFirst"
class CShop {
public:
    // One token pack of `items.tokens`: its id (the key, the price as text), the premium price
    // and the tokens it gives.
    struct TokenPack {
        std::string id;
        std::uint32_t price = 0;
        std::uint32_t quantity = 0;
    };

    CShop() = default;
    virtual ~CShop() = default;
    CShop(const CShop&) = delete;
    CShop& operator=(const CShop&) = delete;

    // Keeps the profile and the 3D preview (neither owned; no preview: nothing to drop).
    virtual void setup(Member* member, ShirtPreview* preview = nullptr);
    Member* member() const { return m_member; }

    // Selects an owned shirt or buys a new one; ids off the catalogue's `list` do nothing.
    virtual void buySkin(std::uint32_t skinId);
    // One level of each profile power-up called `name`, below `powerupLevelMax`, for its
    // upgradeCost in tokens.
    virtual void upgradePowerup(const std::string& name);
    // The token-pack purchase the screen flow hands the shop: `id` is a pack of tokenPacks().
    // True when paid (mass-coin sound, tokens added, forced save).
    virtual bool buyTokens(const std::string& id);
    // A full refill of lives for `items.lives` premium currency (the lives dialog's button).
    // True when paid; when short, the premium shop opens.
    virtual bool buyLives();

    // The profile's power-ups the shop offers: those in the visible list (G.cpowerup), in the
    // profile's order and as the profile holds them, so an upgrade shows at once.
    std::vector<std::shared_ptr<Powerup>> offeredPowerups() const;

    // ---- the configuration as the shop reads it ----
    // `skins.list`: the shirts offered, in browsing order (entries that are not whole
    // non-negative numbers are skipped).
    static std::vector<std::uint32_t> skinList(const lib::Json& config);
    // The catalogue record of a shirt offered in `list`; none for any other id.
    static std::optional<lib::Json> skinRecord(const lib::Json& config, std::uint32_t skinId);
    // The configuration's `powerupLevelMax` as the set-up read it (G.tuning).
    static std::uint32_t powerupLevelMax();
    // `items.tokens` as packs sorted by quantity, smallest first. A key that is not a whole
    // number of premium currency, or a quantity that is not a whole number of tokens, is
    // refused here (logged), so it can never be charged.
    static std::vector<TokenPack> tokenPacks(const lib::Json& config);

private:
    // The shirt becomes the one worn; the previewed textures go and the menu shows.
    void wear(std::uint32_t skinId);

    Member* m_member = nullptr;         // not owned
    ShirtPreview* m_preview = nullptr;  // not owned
};

}
