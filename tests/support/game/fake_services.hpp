#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/controller/c_sound.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "game/services/game_object.hpp"
#include "game/controller/c_shop.hpp"
#include "game/services/game_social.hpp"
#include "lib/log/log.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"

namespace testing_support {

// Fakes of the game object and the screens, sounds and tutorial that record every call as one
// line of text ("showUIEvent distance 100"), so a test compares what the run asked for.
struct CallLog {
    std::vector<std::string> calls;
    void record(std::string line) { calls.push_back(std::move(line)); }
};

inline std::string valueText(const lib::Value& v) { return lib::logArgText(v); }

// The game object of headless tests: its own configuration and account record, and every
// save, action and service call recorded.
class FakeMiniGame : public game::GameObject {
public:
    FakeMiniGame() : game::GameObject(m_config) {}

    CallLog log;
    bool tactile = false;
    int qualityLevel = 2;
    bool premiumPays = false;
    // The account record this fake owns (a guest until the test changes it).
    std::shared_ptr<lib::Member> member = std::make_shared<lib::Member>();

    lib::Member& account() override { return *member; }
    // As the game object does, the saved profile becomes the account record's data.
    lib::Json load() override { return member->data; }
    void save(const lib::Json& data) override {
        member->data = data;
        log.record("save " + data.dump());
    }
    void localSave(const lib::Json& data) override {
        member->data = data;
        log.record("localSave " + data.dump());
    }
    void addAction(const std::string& action, const lib::Json& data) override {
        log.record("addAction " + action + " " + data.dump());
    }
    bool consumePremium(int quantity, const std::string& type, const lib::Json& opt) override {
        log.record("consumePremium " + std::to_string(quantity) + " " + type + " " + opt.dump());
        return premiumPays;
    }
    bool isTactile() const override { return tactile; }
    int quality() const override { return qualityLevel; }
    void trackEvent(const std::string& category, const std::string& name, const lib::Json& data) override {
        log.record("trackEvent " + category + " " + name + " " + data.dump());
    }
    void achievement(const std::string& id, double progress) override {
        log.record("achievement " + id + " " + lib::numberToString(progress));
    }
    void highscore(const std::string& id, std::int32_t score) override {
        log.record("highscore " + id + " " + std::to_string(score));
    }

private:
    lib::Json m_config = lib::Json::object();
};

class FakeCUI : public game::RunScreens {
public:
    CallLog log;
    const game::LevelScore* lastScore = nullptr;

    // What the continue offer and the confirm prompt answer; the test settles them.
    lib::Deferred continueAnswer;
    lib::Deferred confirmAnswer;

    lib::Promise showMenu() override {
        log.record("showMenu");
        return lib::Promise::resolvedWith();
    }
    void showUIGame() override { log.record("showUIGame"); }
    void showUIEvent(const std::string& type, const lib::Value& value) override {
        log.record("showUIEvent " + type + " " + valueText(value));
    }
    void showGameOver(const game::LevelScore& score) override {
        lastScore = &score;
        log.record("showGameOver");
    }
    lib::Promise showContinueDialog() override {
        log.record("showContinueDialog");
        continueAnswer = lib::Deferred();
        return continueAnswer.promise();
    }
    void showAddBalls() override { log.record("showAddBalls"); }
    lib::Promise showWorldCup(bool center) override {
        log.record(std::string("showWorldCup ") + (center ? "true" : "false"));
        return lib::Promise::resolvedWith();
    }
    lib::Promise showBuyTokens() override {
        log.record("showBuyTokens");
        return lib::Promise::resolvedWith();
    }
    lib::Promise showConfirm(const std::string& text) override {
        log.record("showConfirm " + text);
        confirmAnswer = lib::Deferred();
        return confirmAnswer.promise();
    }
    void showLoadingModal() override { log.record("showLoadingModal"); }
    void hideLoadingModal() override { log.record("hideLoadingModal"); }
    void setBackgroundVisible(bool visible) override {
        log.record(std::string("setBackgroundVisible ") + (visible ? "true" : "false"));
    }
};

// Continues every fall at once, so a headless run (a bot, a replay, a benchmark) plays on;
// the offers it answered are the run's falls.
struct ContinuingCUI : FakeCUI {
    int offers = 0;
    lib::Promise showContinueDialog() override {
        ++offers;
        return lib::Promise::resolvedWith(true);
    }
};

class FakeCFacebook : public game::GameSocial {
public:
    CallLog log;
    // What the episode request answers; the test settles it.
    lib::Deferred askEpisodeAnswer;

    lib::Promise sendRequestAskEpisode() override {
        log.record("sendRequestAskEpisode");
        askEpisodeAnswer = lib::Deferred();
        return askEpisodeAnswer.promise();
    }
    void shareAskWorldCup(std::uint32_t year) override { log.record("shareAskWorldCup " + std::to_string(year)); }
    void openGraphWorldCupUnlocked(std::uint32_t year) override {
        log.record("openGraphWorldCupUnlocked " + std::to_string(year));
    }
    void shareWorldCupUnlocked(std::uint32_t year) override {
        log.record("shareWorldCupUnlocked " + std::to_string(year));
    }
    void openGraphSkinUnlocked(std::uint32_t skinId) override {
        log.record("openGraphSkinUnlocked " + std::to_string(skinId));
    }
    void shareSkinUnlocked(std::uint32_t skinId) override { log.record("shareSkinUnlocked " + std::to_string(skinId)); }
};

class FakeCSound : public game::CSound {
public:
    CallLog log;

    void playJump() override { log.record("playJump"); }
    void playSlide() override { log.record("playSlide"); }
    void playFall() override { log.record("playFall"); }
    void playCoin() override { log.record("playCoin"); }
    void playMassCoin() override { log.record("playMassCoin"); }
    void playGoal() override { log.record("playGoal"); }
    void playWhistle() override { log.record("playWhistle"); }
    void playPowerup(const std::string& type) override { log.record("playPowerup " + type); }
};

class FakeCTutorial : public game::ITutorial {
public:
    CallLog log;

    void startLevel(std::uint32_t levelId) override { log.record("startLevel " + std::to_string(levelId)); }
    void update(std::int32_t levelId, double distance) override {
        log.record("update " + std::to_string(levelId) + " " + lib::numberToString(distance));
    }
    void inputCancel() override { log.record("inputCancel"); }
};

}  // namespace testing_support
