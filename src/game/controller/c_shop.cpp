/*
 * Sells skins, power-up levels, token packs and lives to the member given to setup(). The static
 * readers turn the loosely typed configuration into checked values, and the buying methods look up
 * their item there or in the profile instead of taking a price from the caller. Each purchase
 * charges first, in tokens through the member or in premium currency through G::game, and changes
 * the profile only if the charge succeeds. Without a member nothing is sold or offered.
 */
#include "game/controller/c_shop.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/controller/c_powerup.hpp"
#include "game/controller/c_sound.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "game/services/game_social.hpp"
#include "game/services/run_screens.hpp"
#include "game/services/shirt_preview.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/math_utils.hpp"

namespace game {
namespace {

// A JSON number that is a whole value in 0 .. 2^32 - 1.
std::optional<std::uint32_t> wholeNumber(const lib::Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double n = value.get<double>();
    // Checked before the cast, because converting a double outside the target's range is
    // undefined. 4294967295 passes; 4294967296, 2.5 and -1 do not.
    if (!std::isfinite(n) || n < 0 || n > std::numeric_limits<std::uint32_t>::max() || std::floor(n) != n) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(n);
}

// A text made only of decimal digits, within 32 bits ("10" yes; "10x", "-5", "" and "1e3" no).
std::optional<std::uint32_t> wholeNumberText(const std::string& text) {
    // The largest 32-bit value, 4294967295, has ten digits. A longer text is refused even if it
    // only has leading zeros, and a ten-digit text that is too large, such as 9999999999, is
    // caught by from_chars.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

lib::Logger& log() { return lib::Log::use("CShop"); }

}

// Keeps plain pointers and owns neither object, so both must outlive their use here. The preview
// may be null.
void CShop::setup(Member* member, ShirtPreview* preview) {
    m_member = member;
    m_preview = preview;
}

std::vector<std::uint32_t> CShop::skinList(const lib::Json& config) {
    std::vector<std::uint32_t> list;
    if (!config.is_object() || !config.contains("skins") || !config["skins"].is_object()) return list;
    const lib::Json& skins = config["skins"];
    if (!skins.contains("list") || !skins["list"].is_array()) return list;
    for (const auto& entry : skins["list"]) {
        // An entry that is not a whole number is dropped and the rest stay, in the configured
        // order.
        if (auto id = wholeNumber(entry)) list.push_back(*id);
    }
    return list;
}

// A skin is on sale only if its id is in skins.list and an object is stored under the same id as
// text: skin 7 needs both the entry 7 and the key "7". The result is a copy of that object.
std::optional<lib::Json> CShop::skinRecord(const lib::Json& config, std::uint32_t skinId) {
    const auto list = skinList(config);
    if (std::find(list.begin(), list.end(), skinId) == list.end()) return std::nullopt;
    const lib::Json& skins = config["skins"];
    const std::string key = std::to_string(skinId);
    if (!skins.contains(key) || !skins[key].is_object()) return std::nullopt;
    return skins[key];
}

std::uint32_t CShop::powerupLevelMax() { return lib::MathUtils::toUInt32(G::tuning->powerupLevelMax); }

std::vector<CShop::TokenPack> CShop::tokenPacks(const lib::Json& config) {
    std::vector<TokenPack> packs;
    if (!config.is_object() || !config.contains("items") || !config["items"].is_object()) return packs;
    const lib::Json& items = config["items"];
    if (!items.contains("tokens") || !items["tokens"].is_object()) return packs;
    // The key is the price and the value the number of tokens: "10": 500 becomes a pack with id
    // "10", price 10 and quantity 500. One bad pack is skipped without losing the others.
    for (const auto& [key, value] : items["tokens"].items()) {
        const auto price = wholeNumberText(key);
        const auto quantity = wholeNumber(value);
        if (!price || !quantity) {
            log().warn("items.tokens: pack", key, "refused (price and tokens must be whole numbers)");
            continue;
        }
        packs.push_back({key, *price, *quantity});
    }
    // Smallest pack first, whatever order the keys came in; packs of equal quantity keep their
    // relative order.
    std::stable_sort(packs.begin(), packs.end(),
                     [](const TokenPack& a, const TokenPack& b) { return a.quantity < b.quantity; });
    return packs;
}

void CShop::buySkin(std::uint32_t skinId) {
    if (!m_member) return;
    const lib::Json& config = G::game->config;
    const auto record = skinRecord(config, skinId);
    if (!record) return;
    auto& owned = m_member->skins;
    // A skin already owned is put on without a charge, and its price is not even read.
    if (std::find(owned.begin(), owned.end(), skinId) != owned.end()) {
        // Kept on the device at once; the server copy follows with the next save.
        m_member->selectedSkin = skinId;
        m_member->save();
        wear(skinId);
        return;
    }
    // A missing price means 0, while a price that is present but not a finite number stops the
    // sale.
    const lib::Json price = record->contains("price") ? (*record)["price"] : lib::Json(0);
    if (!price.is_number() || !std::isfinite(price.get<double>())) {
        log().warn("skins:", skinId, "has no price, not sold");
        return;
    }
    const double amount = price.get<double>();
    const std::string opt = std::to_string(skinId);
    const bool premium =
        record->contains("premium") && (*record)["premium"].is_boolean() && (*record)["premium"].get<bool>();
    bool paid = false;
    if (premium) {
        // The sign is dropped and the amount is capped at the largest int before the cast, which
        // cuts off a fraction: 2.9 charges 2.
        paid = G::game->consumePremium(static_cast<int>(std::min(std::fabs(amount), 2147483647.0)), "skin",
                                       lib::Json(opt));
    } else {
        // Refused before the conversion to an unsigned count, where a negative amount has no
        // meaning.
        if (amount < 0) {
            log().warn("skins:", skinId, "has a negative price, not sold");
            return;
        }
        const auto tokens = lib::MathUtils::toUInt32(amount);
        paid = m_member->consumeTokens(tokens, "skin", opt);
    }
    if (!paid) return;
    m_member->selectedSkin = skinId;
    // owned refers to the member's own list, so this adds the skin to the profile and must come
    // before the save.
    owned.push_back(skinId);
    m_member->save(true);
    wear(skinId);
    G::social->openGraphSkinUnlocked(skinId);
    G::social->shareSkinUnlocked(skinId);
    G::game->achievement("skinFirst");
}

// Relies on its callers having checked the member. The preview's skins are unloaded before the
// menu is shown again.
void CShop::wear(std::uint32_t skinId) {
    m_member->selectedSkin = skinId;
    if (m_preview) m_preview->unloadSkins();
    G::screens->showMenu();
}

void CShop::upgradePowerup(const std::string& name) {
    if (!m_member) return;
    const std::uint32_t levelMax = powerupLevelMax();
    // A copy of the list: the signal's listeners may touch the profile.
    const auto powerups = m_member->powerups;
    for (const auto& powerup : powerups) {
        // One call raises a matching power-up by a single level and leaves one at the maximum
        // alone. The copied list shares its records with the profile, so the new level lands in
        // the profile itself.
        if (!powerup || powerup->name != name || powerup->level >= levelMax) continue;
        // Taken before the level goes up, so the price is that of the current level.
        const double cost = powerup->upgradeCost();
        const auto tokens = lib::MathUtils::toUInt32(cost);
        if (!m_member->consumeTokens(tokens, "powerup", name)) continue;
        powerup->level += 1;
        // Sent after the level has changed, so listeners read the new one.
        m_member->signalPowerupChanged.dispatch();
        m_member->save(true);
        G::game->achievement("powerupFirst");
    }
}

bool CShop::buyTokens(const std::string& id) {
    if (!m_member) return false;
    const auto packs = tokenPacks(G::game->config);
    const auto pack = std::find_if(packs.begin(), packs.end(), [&](const TokenPack& p) { return p.id == id; });
    if (pack == packs.end()) {
        log().warn("buyTokens: no pack", id);
        return false;
    }
    // The price comes from the configured pack and is capped to fit an int. Tokens are added only
    // after this succeeds, under the same cap: a pack of 3000000000 would give 2147483647.
    if (!G::game->consumePremium(static_cast<int>(std::min<std::uint32_t>(pack->price, 2147483647u)), "tokens")) {
        return false;
    }
    G::csound->playMassCoin();
    m_member->addTokens(static_cast<std::int32_t>(std::min<std::uint32_t>(pack->quantity, 2147483647u)));
    m_member->save(true);
    return true;
}

bool CShop::buyLives() {
    if (!m_member) return false;
    const double price = G::tuning->premium.lives;
    // Cut toward zero and held within int before the cast: 2.9 charges 2.
    const auto quantity = static_cast<int>(
        std::clamp<double>(std::trunc(price), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (!G::game->consumePremium(quantity, "lives")) return false;
    m_member->addLife(Member::MAX_LIVES());
    return true;
}

// Returns the member's power-ups that are also in the controller's visible list, in the profile's
// order. They are matched by address, which works because that list points at the profile's own
// records; a copy with the same name would not match. The result shares ownership, unlike the raw
// pointers in the list.
std::vector<std::shared_ptr<Powerup>> CShop::offeredPowerups() const {
    std::vector<std::shared_ptr<Powerup>> offered;
    if (!m_member) return offered;
    const auto& visible = G::cpowerup->list;
    for (const auto& powerup : m_member->powerups) {
        if (std::find(visible.begin(), visible.end(), powerup.get()) != visible.end()) offered.push_back(powerup);
    }
    return offered;
}

}
