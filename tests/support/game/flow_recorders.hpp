#pragma once
// Stand-ins that the screen-flow tests put into the booted game: a tutorial and a social
// controller that write down what the screens asked of them, a rewarded-video network whose
// viewings the test ends, and an ad network that counts its start-ups.
#include <string>
#include <vector>

#include "game/model/level/level_score.hpp"
#include "game/services/game_social.hpp"
#include "game/services/i_tutorial.hpp"
#include "lib/multiplatform/ads/services/ads_service.hpp"
#include "lib/multiplatform/videos/services/videos_service.hpp"
#include "lib/portal/facebook_friend.hpp"

namespace testing_support {

// Which menu hints the screens asked for, and on what.
struct RecordingTutorial : game::ITutorial {
    struct Hint {
        std::string id;
        const void* target;  // the display object, or the lives button
    };
    std::vector<Hint> hints;
    bool ballsTakesOver = false;

    void home(platform::DisplayObject* button) override { hints.push_back({"home", static_cast<const void*>(button)}); }
    void worldcup(platform::DisplayObject* match) override {
        hints.push_back({"worldcup", static_cast<const void*>(match)});
    }
    bool balls(lib::Button* button) override {
        hints.push_back({"balls", button});
        return ballsTakesOver;
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const Hint& h : hints) out.push_back(h.id);
        return out;
    }
};

// The stories and shares the result screens post, one line each ("shareScore 2500").
struct RecordingSocial : game::GameSocial {
    std::vector<std::string> calls;

    void openGraphGoal(const game::LevelScore& score, const game::WorldCupLevel&) override {
        calls.push_back("openGraphGoal " + std::to_string(score.score));
    }
    void openGraphScore(const game::LevelScore& score) override {
        calls.push_back("openGraphScore " + std::to_string(score.score));
    }
    void shareScore(const game::LevelScore& score, const game::WorldCupLevel* level) override {
        calls.push_back("shareScore " + std::to_string(score.score) + (level ? " level" : ""));
    }
    void shareFriendBeaten(const game::LevelScore& score, const game::WorldCupLevel*,
                           const lib::FacebookFriend& beaten) override {
        calls.push_back("shareFriendBeaten " + std::to_string(score.score) + " " + beaten.id.value_or("?"));
    }
    bool has(const std::string& prefix) const {
        for (const std::string& c : calls) {
            if (c.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
};

// A rewarded-video network: a search finds a video when `available`; a viewing lasts until
// the test calls complete().
struct ScriptedVideos : lib::VideosService {
    bool available = true;
    int shown = 0;

    std::string name() const override { return "Scripted"; }
    lib::Promise getVideos(const std::string&) override {
        lib::Promise p = searchStart();
        searchComplete(available);
        return p;
    }
    lib::Promise showVideo() override {
        ++shown;
        return videoStart();
    }
    void complete() { videoComplete(); }
    void closeEarly() { videoCancelled(); }
};

// An ad network shown at start-up that counts its start-ups and interstitials.
struct CountingAds : lib::AdsService {
    int startups = 0;
    int shows = 0;
    CountingAds() { showStartUp = true; }
    std::string name() const override { return "Counting"; }
    void startup() override { ++startups; }
    void show() override { ++shows; }
};

}
