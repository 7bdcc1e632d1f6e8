#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/controller/c_shop.hpp"
#include "game/controller/c_sound.hpp"
#include "game/services/game_object.hpp"
#include "game/services/game_social.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"
#include "support/fake_app_stage.hpp"
#include "support/manual_loop.hpp"

namespace testing_support {

// Fakes of the game's services, the screens, sounds and tutorial that record every call as one
// line of text ("showUIEvent distance 100"), so a test compares what the run asked for.
struct CallLog {
    std::vector<std::string> calls;
    void record(std::string line) { calls.push_back(std::move(line)); }
};

inline std::string valueText(const lib::Value& v) { return lib::logArgText(v); }

// The game's single services that the run reaches through G.game, each recording its calls into
// one log as the game object's answers: the server client ("save", "localSave", "addAction"),
// the payments ("consumePremium"), the analytics back-end ("trackEvent") and the achievements
// ("achievement", "highscore"); the device answers `tactile` and a quality level.
struct RecordingServer : lib::MiniGameServer {
    explicit RecordingServer(CallLog& calls) : log(calls) {}
    CallLog& log;
    lib::Promise save() override {
        log.record("save " + member().data.dump());
        return lib::Promise::resolvedWith(true);
    }
    bool localSave(lib::LocalData::Done done) override {
        log.record("localSave " + member().data.dump());
        if (done) done("");
        return true;
    }
    bool addAction(const std::string& action, lib::Json data) override {
        log.record("addAction " + action + " " + data.dump());
        return true;
    }
};

struct RecordingPayments : lib::MiniGamePayments {
    RecordingPayments(lib::MiniGame& shell, CallLog& calls, const bool& pays)
        : lib::MiniGamePayments(shell), log(calls), premiumPays(pays) {}
    CallLog& log;
    const bool& premiumPays;
    bool consumePremium(std::int64_t quantity, const std::string& type, const lib::Json& opt) override {
        log.record("consumePremium " + std::to_string(quantity) + " " + type + " " + opt.dump());
        return premiumPays;
    }
};

struct RecordingAnalytics : lib::AnalyticsService {
    explicit RecordingAnalytics(CallLog& calls) : log(calls) {}
    CallLog& log;
    void trackEvent(const std::string& category, const std::string& name, const lib::Json& data) override {
        log.record("trackEvent " + category + " " + name + " " + data.dump());
    }
};

struct RecordingAchievements : lib::AchievementsAPI {
    explicit RecordingAchievements(CallLog& calls) : log(calls) {}
    CallLog& log;
    void achievement(const std::string& id, double progress) override {
        log.record("achievement " + id + " " + lib::numberToString(progress));
    }
    void highscore(const std::string& id, std::int32_t score) override {
        log.record("highscore " + id + " " + std::to_string(score));
    }
};

struct FakeDevice : lib::DeviceAPI {
    FakeDevice(platform::AppStage& stage, const bool& touch, std::uint32_t quality)
        : lib::DeviceAPI(stage, std::nullopt, quality), tactile(touch) {}
    const bool& tactile;
    bool isTactile() const override { return tactile; }
};

// The framework's game object reads its services' local stores as it is made, which takes the
// current loop: a test without a loop of its own lends it one for the construction only.
struct ConstructionLoop {
    ConstructionLoop() {
        if (!platform::EventLoop::installed()) loop.emplace();
    }
    std::optional<ManualLoop> loop;
};

// The game object of headless tests: the game's one GameObject over a framework game object
// whose services are the recording ones above, with its own configuration and a guest account.
class RecordingGame {
    ConstructionLoop m_constructionLoop;  // first: made before the framework's game object

public:
    RecordingGame() {
        shell.server = std::make_unique<RecordingServer>(log);
        shell.server->game = &shell;
        shell.setPayments(std::make_unique<RecordingPayments>(shell, log, premiumPays));
        lib::ExternalAPI& hub = shell.external();
        hub.analytics->addService(std::make_unique<RecordingAnalytics>(log));
        hub.achievements = std::make_unique<RecordingAchievements>(log);
        setQualityLevel(lib::DeviceAPI::QUALITY_HIGH);
        (void)shell.account();
        m_constructionLoop.loop.reset();
    }
    RecordingGame(const RecordingGame&) = delete;
    RecordingGame& operator=(const RecordingGame&) = delete;

    // The device's quality level (fixed per device: a new one takes its place).
    void setQualityLevel(std::uint32_t quality) {
        shell.external().device = std::make_unique<FakeDevice>(stage, tactile, quality);
    }

    CallLog log;
    bool tactile = false;
    bool premiumPays = false;
    FakeAppStage stage;
    lib::MiniGame shell{"test", stage};
    // The shell's configuration record and account (a guest until the test changes it).
    lib::Json& config = shell.config();
    std::unique_ptr<lib::Member>& member = shell.member();
    game::GameObject object{shell};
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

}
