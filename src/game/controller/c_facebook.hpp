#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/game_social.hpp"
#include "lib/minigames/mini_game_facebook.hpp"

namespace game {

class WorldCupEpisode;

// The game's social controller (G.social, and the shell's `facebook` service): the shell's
// social layer with the game's request types (lives, lives2 for the free-lives invitation,
// episode), the gifts accepted answers bring, the share dialog's pictures, and the game's own
// flows: asking for lives and for episode help, the free-lives offer, the stories and shares.
// Made by the game object in place of the shell's layer; lives as long as it.
//
// Gifts, after the shell's acceptance succeeded:
//   "send_lives" / "send_lives2": config livesPerRequest lives past the maximum, at most once
//     per sender every config livesRequestDelay ms (the profile's receivededRequest).
//   "send_episode": one friend's help for the episode the player collects help for (the
//     profile's while locked, else the schedule's first locked one), from any device or
//     client; only a friend of the account counts, never the player's own id. The ask
//     carries its year ("ask_episode:<year>") and a friend's game may answer with it
//     ("send_episode:<year>"): help for another year is not counted.
// State of its own: none; gift times and the free-lives date live in the profile.
class CFacebook : public lib::MiniGameFacebook, public GameSocial {
public:
    explicit CFacebook(lib::MiniGame& game);
    ~CFacebook() override;

    // lives and lives2: [ask lives text, send lives text with `balls`]; episode: its pair.
    // Built anew from the current language on each call.
    lib::Json getRequestTypes() const override;
    // The shell's acceptance, then the gifts; rejected with the shell's reason (no gift).
    lib::Promise acceptRequests(const lib::Json& requests) override;

    // ---- GameSocial ----
    lib::Promise sendRequestAskLives() override;
    // Asks for help with the episode being unlocked (the profile's, else the first locked
    // one), naming its year in the ask; fulfilled whatever comes of it.
    lib::Promise sendRequestAskEpisode() override;
    bool canHaveFreeLives() const override;
    lib::Promise showInvitePopupFreeLives() override;

    void openGraphGoal(const LevelScore& score, const WorldCupLevel& level) override;
    void openGraphScore(const LevelScore& score) override;
    void openGraphWorldCupUnlocked(std::uint32_t year) override;
    void openGraphSkinUnlocked(std::uint32_t skinId) override;

    void shareFriendBeaten(const LevelScore& score, const WorldCupLevel* level,
                           const lib::FacebookFriend& beaten) override;
    void shareScore(const LevelScore& score, const WorldCupLevel* level) override;
    void shareAskBalls() override;
    void shareAskWorldCup(std::uint32_t year) override;
    void shareWorldCupUnlocked(std::uint32_t year) override;
    void shareSkinUnlocked(std::uint32_t skinId) override;

    // The picture of the atlas "dialogs" that the share dialog shows for a share type.
    static std::string shareTextureName(const std::string& type);

protected:
    // The atlas picture of shareTextureName, at once; none (no picture shown) when the atlas
    // lacks it. Atlas pictures are shared: nothing is released after the dialog.
    lib::Promise getShareTexture(const std::string& type) override;
    // Nothing: atlas pictures are shared and must not be released.
    void giveShareTexture(const std::string& type, std::shared_ptr<platform::Texture> texture) override;

private:
    std::string formatted(std::uint32_t score) const;
    // The launch link back to this player: "?<type>_from=<id>&<type>_fromName=<pseudo>".
    std::string askLink(const std::string& type) const;
    std::optional<std::string> playerId() const;
    bool isFriend(const std::string& id) const;
    // The episode the player collects help for: the profile's while locked, else the
    // schedule's first locked one; null when every episode is open.
    std::shared_ptr<WorldCupEpisode> helpWantedEpisode() const;

    void giveGift(const lib::Json& request);
    void giveLives(const std::string& from);
    void giveEpisodeHelp(const std::string& from, const std::string& detail);

    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};

}
