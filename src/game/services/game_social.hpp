#pragma once
#include <cstdint>
#include <memory>

#include "lib/promise/promise.hpp"

namespace lib {
class FacebookFriend;
}

namespace game {

class LevelScore;
struct WorldCupLevel;

// What the run and the screens ask of the game's social controller (G.social): requests to
// friends, free lives, stories and shares. This base is the null service the registry starts
// with: no friends to ask, no free lives, stories and shares go nowhere.
class GameSocial {
public:
    virtual ~GameSocial() = default;
    // The friend picker and the "ask_lives" request, then the ask-for-lives share.
    virtual lib::Promise sendRequestAskLives() { return lib::Promise::rejectedWith("cancelled"); }
    // The friend picker and the "ask_episode" request; always fulfilled, whatever came of it.
    virtual lib::Promise sendRequestAskEpisode() { return lib::Promise::resolvedWith(); }
    // Whether the free-lives offer may be made now, and the offer itself: fulfilled with true
    // when the lives were granted, rejected with true otherwise.
    virtual bool canHaveFreeLives() const { return false; }
    virtual lib::Promise showInvitePopupFreeLives() { return lib::Promise::rejectedWith(true); }

    // Stories: a goal in a World Cup match, an arcade high score, an unlocked episode or shirt.
    virtual void openGraphGoal(const LevelScore& score, const WorldCupLevel& level) {
        (void)score;
        (void)level;
    }
    virtual void openGraphScore(const LevelScore& score) { (void)score; }
    virtual void openGraphWorldCupUnlocked(std::uint32_t year) { (void)year; }
    virtual void openGraphSkinUnlocked(std::uint32_t skinId) { (void)skinId; }

    // Shares. `level` is null for an arcade run.
    virtual void shareFriendBeaten(const LevelScore& score, const WorldCupLevel* level,
                                   const lib::FacebookFriend& beaten) {
        (void)score;
        (void)level;
        (void)beaten;
    }
    virtual void shareScore(const LevelScore& score, const WorldCupLevel* level) {
        (void)score;
        (void)level;
    }
    virtual void shareAskBalls() {}
    // The help-needed share of a locked World Cup episode.
    virtual void shareAskWorldCup(std::uint32_t year) { (void)year; }
    virtual void shareWorldCupUnlocked(std::uint32_t year) { (void)year; }
    virtual void shareSkinUnlocked(std::uint32_t skinId) { (void)skinId; }
};

}
