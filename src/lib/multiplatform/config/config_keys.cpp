/*
 * Describes the game's configuration keys in fixed, read-only tables, giving the kind, shipped
 * value and meaning of each. One table covers the configuration file, one the values set at
 * start-up or while running, and a single entry stands for the shirts. Each is built the first
 * time it is asked for and then lives until the program ends, and the lookup by name goes through
 * them in that order. Nothing here reads or checks a configuration: kinds are plain text, and
 * shipped values are separate copies that a change in the packaged file does not reach.
 */
#include "lib/multiplatform/config/config_keys.hpp"

namespace lib {

// Kinds written "ms" are whole milliseconds: lifeRecoverTime 900000 is 15 minutes,
// livesRequestDelay 21600000 is 6 hours and freeLivesDelay 43200000 is 12 hours. The bonus
// formulas work on the level id, not on a count from one: with the shipped values, level id 3
// gives (3 + 1) x 50 + 0 = 200 tokens.
const std::vector<ConfigKey>& ConfigKeys::file() {
    // Being static inside the function, the list is built once, on the first call, even if threads
    // race for it. Code that runs before main can therefore use it too, which a namespace-level
    // table would not guarantee across source files.
    static const std::vector<ConfigKey> keys = {
        {"sharedVersion", "integer", 3,
         "version in the names of the saved-data stores (game_3, game_big_3); only a store name made of "
         "[A-Za-z0-9_.-] is ever opened"},
        {"configUrl", "text", "",
         "configuration server's base address (path /config/); in the local main file it replaces the start-up's"},
        {"staticUrl", "text", "", "static asset server (path /assets/): the remote end of the asset chain"},
        {"publicUrl", "text", "", "public web folder of the pictures used in shares and stories (path /public/)"},
        {"versionUrl", "text", "versions_light.json",
         "versions file's name; in the local main file it replaces the start-up's (a plain file name only)"},
        {"restUrl", "text", "", "REST base address (path /rest); the start-up's preset wins over it"},
        {"serverId", "integer", 32, "the game's id on the payment, offerwall and video services: \"serverId-memberId\""},
        {"mainUrl", "text", "", "the game's page on the social network; base of shared links"},
        {"fbAppId", "text", "", "the social network's application id"},
        {"fbAppName", "text", "turfbolt", "the social application's name (namespace of stories)"},
        {"fbGraphPrefix", "text", "/v2.0", "prefix of the social graph's paths"},
        {"fbPageUrl", "text", "", "the game's fan page on the social network (options dialog)"},
        {"languages", "list", Json::array({"en", "fr", "de", "pt", "es"}),
         "offered languages; not read (the game's list is fixed to the same five)"},
        {"ads", "list", nullptr, "ad rules of the shell; replaced by ads2 when the configuration is formatted"},
        {"ads2", "list", nullptr, "the game's ad rules: moved to ads (and removed) when the configuration is formatted"},
        {"supportUrl", "text", "",
         "support page (path /support/new_ticket.php?server=32); the account's c is appended"},
        {"cameraFarHigh", "number", 5000, "camera far plane at quality level 2"},
        {"cameraFarLow", "number", 3000, "camera far plane below quality level 2"},
        {"nbLevel", "integer", 200, "levels in the World Cup schedule"},
        {"maxLives", "integer", 7, "most lives the profile holds"},
        {"consumeLivesAtLevel", "integer", 6, "story levels from this id on cost a life to start"},
        {"lifeRecoverTime", "ms", 900000, "time to regain one life"},
        {"livesRefilling", "integer", 0, "free lives refills the tutorial gives"},
        {"livesPerRequest", "integer", 2, "lives an accepted life request gives"},
        {"livesRequestDelay", "ms", 21600000, "least time between two accepted life requests from one friend"},
        {"freeLivesMinFriends", "integer", 30, "social friends needed for the free-lives offer"},
        {"freeLives", "integer", 5, "lives the free-lives offer gives"},
        {"freeLivesDelay", "ms", 43200000, "least time between two free-lives offers"},
        {"gameOverTimer", "ms", 8000, "countdown of the continue offer after a fall"},
        {"score", "record", nullptr,
         "points: meter (per distance unit), token, tackleDefender, tackleReferee, tackleStreaker, highJump, "
         "openGraphLimit (arcade scores above it become stories)"},
        {"multiplier", "record", nullptr, "score and token multipliers: meter (growth per distance unit), min, max"},
        {"minDistancePowerups", "number", 3000, "least distance between two power-ups in generated levels"},
        {"powerupLevelMax", "integer", 9, "highest upgrade level of a power-up in the shop"},
        {"invincibilityDuration", "number", 2, "not read (the hidden power-up's baseDuration is used)"},
        {"powerups", "list", nullptr, "the shop's power-ups: name, baseDuration (s), durationPerLevel (s)"},
        {"powerups_hidden", "list", nullptr, "power-ups outside the shop, appended to powerups"},
        {"speed", "record", nullptr,
         "runner speeds: arcade {min, max, acceleration}; story {minBase, minRate, maxBase, maxRate, "
         "accelerationBase, accelerationRate}, a level's value being base + rate x level id"},
        {"endBonusTokensPerLevel", "integer", 50,
         "end bonus of a story level completed at the front: (level id + 1) x this + endBonusTokensBase"},
        {"endBonusTokensBase", "integer", 0, "base of that bonus"},
        {"replayBonusTokensPerLevel", "integer", 50,
         "end bonus of a replayed level: (level id + 1) x this + replayBonusTokensBase"},
        {"replayBonusTokensBase", "integer", 0, "base of that bonus"},
        {"costs", "record", nullptr,
         "token costs: episodeBase, episodeRate, episodePow (World Cup episodes); powerupBase, powerupRate, "
         "powerupPow (upgrades: base + (level + 1)^pow x rate)"},
        {"items", "record", nullptr,
         "premium costs (episode, continueRun, lives), video (quantity of a video continue), tokens (packs by "
         "premium price), prices (store packs by device type: ios, playstore, amazon, facebook.EUR/USD)"},
    };
    // The vector is const and never grows, so a reference or pointer to an entry stays valid for
    // as long as the program runs.
    return keys;
}

// Null as the shipped value has a wider sense here than in the file's list: plain texts and
// booleans carry it as well, because no file supplies a value for them. Code that takes null to
// mean a record or a list must look at the kind instead.
const std::vector<ConfigKey>& ConfigKeys::runtime() {
    static const std::vector<ConfigKey> keys = {
        {"lang", "text", nullptr, "language to load; without it the account's, else the device's"},
        {"inFacebook", "boolean", nullptr, "running in the social network's web canvas"},
        {"facebookConnect", "boolean", nullptr, "log in to the social network before connecting to the server"},
        {"forceFacebookReconnection", "boolean", nullptr, "force a new social login on the next connection"},
        {"query", "record", nullptr, "the launch query (texts); the desktop start-up supplies none"},
        {"source", "text", nullptr, "install source when the launch query names none"},
        {"pushToken", "text", nullptr, "push token sent with the connection"},
    };
    return keys;
}

// A lone entry rather than a list, so code that walks the two lists does not meet it; the lookup
// compares it separately. It must stay static, since callers receive a reference to it.
const ConfigKey& ConfigKeys::skins() {
    static const ConfigKey key = {
        "skins", "record", nullptr,
        "shirts: list (the ids the shop offers, in order) and one entry per id (as text) with price (tokens, or "
        "premium units when premium), premium (absent: false), apparels (extra mesh names of the player model)"};
    return key;
}

// Compares the whole name, case included, one entry after another. For "lang" it passes over the
// entire file list and stops at the first runtime entry; an empty or unknown name matches nothing
// and gives null.
const ConfigKey* ConfigKeys::find(const std::string& key) {
    // The loop goes over pointers to the two lists and takes entries by reference, so the address
    // returned is that of the static entry. Iterating over copies would return a dangling pointer.
    // If both lists held the same name, the file's entry would win.
    for (const auto* list : {&file(), &runtime()})
        for (const auto& k : *list)
            if (key == k.key) return &k;
    // Reached only when neither list has the key.
    return key == skins().key ? &skins() : nullptr;
}

}  // namespace lib
