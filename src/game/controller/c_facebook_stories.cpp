// The game's open-graph stories, shares and share-dialog pictures. Every one ends silently:
// a player without a linked account, a closed dialog or a failed post changes nothing.
#include "game/controller/c_facebook.hpp"

#include "game/model/level/level_score.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_assets.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/string_utils.hpp"
#include "platform/display/texture.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CFacebook"); }
}

// Uses the language's own number format when one is loaded, else the plain library format. Zero is
// written out here in the fallback instead of being passed to it.
std::string CFacebook::formatted(std::uint32_t score) const {
    if (m_game.lang) return m_game.lang->number(score);
    return score == 0 ? "0" : lib::StringUtils::numberFormat(score);
}

// The type prefixes both keys: "lives" with id 12 and name "A B" gives
// "?lives_from=12&lives_fromName=A%20B". Encoding keeps an "&" or "=" in a name from breaking the
// link. A missing id or name leaves its value empty, but the key stays.
std::string CFacebook::askLink(const std::string& type) const {
    const lib::Member& me = m_game.account();
    const std::string id = me.facebookId.value_or(std::string());
    const std::string name = me.pseudo.value_or(std::string());
    return "?" + type + "_from=" + lib::StringUtils::encodeURIComponent(id) + "&" + type +
           "_fromName=" + lib::StringUtils::encodeURIComponent(name);
}

// ---- stories ----

void CFacebook::openGraphGoal(const LevelScore& score, const WorldCupLevel& level) {
    // Level ids count from 0 while players count from 1, so id 0 is posted as level 1.
    openGraphType("goal", "score", "goal", lib::Json{{"score", formatted(score.score)}, {"level", level.id + 1}})
        .silent();
}

void CFacebook::openGraphScore(const LevelScore& score) {
    openGraphType("highscore", "get", "highscore", lib::Json{{"score", formatted(score.score)}}).silent();
}

void CFacebook::openGraphWorldCupUnlocked(std::uint32_t year) {
    // The year goes in as a bare number; only scores pass through formatted.
    openGraphType("worldcupUnlock", "unlock", "world_cup", lib::Json{{"year", year}}).silent();
}

void CFacebook::openGraphSkinUnlocked(std::uint32_t skinId) {
    // The id selects both the name and the picture: skin 3 uses the text "skins.3" and the file
    // "skinUnlock_3.jpg". The path is appended directly, so the configured publicUrl has to end
    // with a slash.
    const std::string id = lib::numberToString(skinId);
    const lib::Json params{{"name", t("skins." + id)}};
    const std::string picture = configText("publicUrl") + "facebook/opengraph/skinUnlock_" + id + ".jpg";
    openGraph(t("fb.og.skinUnlock.title", params), picture, t("fb.og.skinUnlock.text", params), "unlock", "shirt")
        .silent();
}

// ---- shares ----

void CFacebook::shareFriendBeaten(const LevelScore& score, const WorldCupLevel* level,
                                  const lib::FacebookFriend& beaten) {
    (void)level;  // the post names the score only
    // The id is passed to share as the last argument below, so a friend without one ends the share
    // before any text is built.
    if (!beaten.id || beaten.id->empty()) {
        log().info("shareFriendBeaten: the friend has no social id");
        return;
    }
    const lib::Json params{{"score", formatted(score.score)}};
    share("friendBeaten", t("fb.share.friendBeaten.postTitle", params), t("fb.share.friendBeaten.postText", params),
          configText("mainUrl"), configText("publicUrl") + "facebook/share/friendBeaten.jpg", lib::Json(*beaten.id))
        .silent();
}

void CFacebook::shareScore(const LevelScore& score, const WorldCupLevel* level) {
    // The level decides the share type: with one, the text also gets its number counted from 1; a
    // null level gives the plain high score.
    if (level) {
        showShare("highscoreWorldcup", lib::Json{{"level", level->id + 1}, {"score", formatted(score.score)}}).silent();
    } else {
        showShare("highscore", lib::Json{{"score", formatted(score.score)}}).silent();
    }
}

// Also opened by sendRequestAskLives once its request is fulfilled. The link carries "lives_from",
// where the world cup ask carries "episode_from".
void CFacebook::shareAskBalls() { showShare("balls", nullptr, askLink("lives")).silent(); }

void CFacebook::shareAskWorldCup(std::uint32_t year) {
    showShare("worldcupHelpNeeded", lib::Json{{"year", year}}, askLink("episode")).silent();
}

void CFacebook::shareWorldCupUnlocked(std::uint32_t year) {
    showShare("worldcupUnlock", lib::Json{{"year", year}}).silent();
}

// The empty and null arguments only fill the places before the picture, which differs for each
// skin and so has to be given here.
void CFacebook::shareSkinUnlocked(std::uint32_t skinId) {
    const std::string id = lib::numberToString(skinId);
    const std::string picture = configText("publicUrl") + "facebook/share/skinUnlock_" + id + ".jpg";
    showShare("skinUnlock", lib::Json{{"skin", t("skins." + id)}}, {}, nullptr, nullptr, picture).silent();
}

// ---- share dialog pictures ----

std::string CFacebook::shareTextureName(const std::string& type) {
    // The types named here must match those passed to showShare above. The balls picture is the
    // fallback, so a new type without a branch of its own shows that one.
    if (type == "highscore" || type == "highscoreWorldcup" || type == "skinUnlock") {
        return std::string(ui_assets::kPlayerSuccess);
    }
    if (type == "worldcupHelpNeeded") return std::string(ui_assets::kWorldCupGate);
    if (type == "worldcupUnlock") return std::string(ui_assets::kWorldCupUnlocked);
    return std::string(ui_assets::kBalls);
}

// Does not reject: without assets or without the picture the promise is fulfilled empty.
lib::Promise CFacebook::getShareTexture(const std::string& type) {
    std::shared_ptr<platform::Texture> texture;
    if (m_game.assets)
        texture = m_game.assets->getAltasTexture(std::string(ui_assets::kAtlasDialogs), shareTextureName(type));
    if (!texture) return lib::Promise::resolvedWith();
    return lib::Promise::resolvedWith(lib::Value::object(std::move(texture)));
}

void CFacebook::giveShareTexture(const std::string&, std::shared_ptr<platform::Texture>) {}

}
