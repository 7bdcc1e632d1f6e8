/*
 * Tests how achievement progress and highscores are kept locally and passed on to a game service.
 * Values go into the API, which stores a new best in the local "achievements" data and hands it to
 * the service added to it. While the service is logged out, values wait there as pending, and a
 * login sends them. A recording service writes the reports into a vector owned by the test, so
 * that both content and order can be compared.
 */
#include "lib/multiplatform/achievements/achievements_api.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"

namespace {

using lib::AchievementsAPI;
using lib::AchievementsService;
using lib::Json;

// Logs in and out at once when told to, without waiting for an answer. Scores are recorded as
// "id=score" and progress as "id:progress", so one list shows both kinds in order.
struct RecordingBackEnd : AchievementsService {
    explicit RecordingBackEnd(std::vector<std::string>& out) : m_out(out) { type = "gamecenter"; }
    void login() { loginComplete(); }
    void logout() { logoutComplete(); }
    void reportHighscore(const std::string& id, std::int32_t score) override {
        m_out.push_back(id + "=" + std::to_string(score));
    }
    void reportAchievement(const std::string& id, double progress) override {
        m_out.push_back(id + ":" + lib::logArgText(progress));
    }
    // A reference to the test's vector, so reports can be read and cleared after the API has taken
    // over the service.
    std::vector<std::string>& m_out;
};

class AchievementsAPITest : public testing_support::MultiplatformTest {};

TEST_F(AchievementsAPITest, WithoutBackEndsTheBestValuesAreStillKept) {
    AchievementsAPI api;
    api.achievement("skinFirst");
    // Repeating a finished achievement changes nothing, since the stored progress of 1 is not
    // exceeded.
    api.achievement("skinFirst");
    api.highscore("highscore", 0);
    api.highscore("highscore", 1500);
    // Below the best of 1500, so the stored value stays.
    api.highscore("highscore", 1200);
    EXPECT_FALSE(api.enabled());
    EXPECT_EQ(api.type(), std::nullopt);
    api.show();
    // Opens the same store by name, to read what the API has written and not what it holds in
    // memory.
    lib::LocalData store("achievements");
    EXPECT_EQ(store.data,
              (Json{{"leaderboards", Json{{"highscore", 1500}}}, {"achievements", Json{{"skinFirst", 1}}}}));

    // A new object on the same store stands in for a restart of the app.
    AchievementsAPI afterRestart;  // reads the bests back
    std::vector<std::string> reports;
    auto backEnd = std::make_unique<RecordingBackEnd>(reports);
    RecordingBackEnd& b = *backEnd;
    afterRestart.addService(std::move(backEnd));
    b.login();
    // Equal to the best read back from the store, so it is not pushed. The login before it sent
    // nothing either: stored bests are not pending values.
    afterRestart.highscore("highscore", 1500);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AchievementsAPITest, PendingValuesWaitForTheLogin) {
    AchievementsAPI api;
    std::vector<std::string> reports;
    auto backEnd = std::make_unique<RecordingBackEnd>(reports);
    // The reference is taken before the move, because the API owns the service afterwards and the
    // test still has to log it in.
    RecordingBackEnd& b = *backEnd;
    api.addService(std::move(backEnd));
    EXPECT_EQ(api.type(), std::optional<std::string>("gamecenter"));

    api.highscore("highscore", 900);
    api.achievement("worldcupFirst");
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(api.enabled());
    int logins = 0;
    b.signalLoginComplete.add([&] {
        ++logins;
        EXPECT_EQ(reports.size(), 2u);  // reported before the signal
    });
    b.login();
    EXPECT_TRUE(api.enabled());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"highscore=900", "worldcupFirst:1"}));

    reports.clear();
    api.achievement("powerupFirst");  // every pending progress goes again
    // Progress goes out sorted by id, not by time: powerupFirst comes first although worldcupFirst
    // was set earlier. The highscore is not repeated, as an achievement sends progress values
    // alone.
    EXPECT_EQ(reports, (std::vector<std::string>{"powerupFirst:1", "worldcupFirst:1"}));
}

TEST_F(AchievementsAPITest, BaseBackEndHooksAreAbstract) {
    // Overrides none of the reporting hooks. The base class has bodies for them that log an error,
    // so this compiles and the missing hook shows up in the log.
    struct Bare : AchievementsService {
        void login() { loginComplete(); }
    } bare;
    bare.show();
    bare.pushHighscore("highscore", 10);  // logged out: nothing reported
    EXPECT_FALSE(loggedHas("reportHighscore: Abstract"));
    // The score pushed before is pending, so logging in now calls the hook that did not run above.
    bare.login();
    EXPECT_TRUE(loggedHas("[ERROR][AchievementsService] show: Abstract"));
    EXPECT_TRUE(loggedHas("[ERROR][AchievementsService] reportHighscore: Abstract"));
}

TEST_F(AchievementsAPITest, OnlyStrictlyGreaterValuesAreStoredAndPushed) {
    // One step of the sequence: the value to report, whether it has to reach the service, and the
    // best that must hold afterwards.
    struct Case {
        const char* name;
        double value;
        bool pushed;
        double best;
    };
    // One after the other on one store: each row sees what the rows before it left.
    const Case rows[] = {
        {"0 on an empty store", 0, false, 0},   {"negative", -5, false, 0},  {"first progress", 0.5, true, 0.5},
        {"equal to the best", 0.5, false, 0.5}, {"lower", 0.25, false, 0.5}, {"greater", 1, true, 1},
    };
    AchievementsAPI api;
    std::vector<std::string> reports;
    auto backEnd = std::make_unique<RecordingBackEnd>(reports);
    RecordingBackEnd& b = *backEnd;
    api.addService(std::move(backEnd));
    b.login();
    for (const Case& c : rows) {
        SCOPED_TRACE(c.name);
        reports.clear();
        api.achievement("worldcup3", c.value);
        // The same value is used as a score in thousandths, since scores are whole numbers: 0.5
        // becomes 500 and -5 becomes -5000.
        api.highscore("highscore", static_cast<std::int32_t>(c.value * 1000));
        // A pushed row gives two reports, one for the achievement and one for the highscore.
        EXPECT_EQ(reports.size(), c.pushed ? 2u : 0u);
        EXPECT_EQ(api.best("achievements", "worldcup3"), c.best);
        EXPECT_EQ(api.best("leaderboards", "highscore"), c.best * 1000);
        Json stored = lib::LocalData("achievements").data;
        // The section may be missing while nothing has improved on 0, so it is looked for before
        // it is read.
        double kept = stored.contains("achievements") ? stored["achievements"].value("worldcup3", 0.0) : 0.0;
        EXPECT_EQ(kept, c.best);  // nothing is written until a value improves
    }
}

TEST_F(AchievementsAPITest, LoginFlushesTheLatestPendingValuesAgainAtEachLogin) {
    AchievementsAPI api;
    std::vector<std::string> reports;
    auto backEnd = std::make_unique<RecordingBackEnd>(reports);
    RecordingBackEnd& b = *backEnd;
    api.addService(std::move(backEnd));
    api.highscore("highscore", 900);
    api.highscore("highscore", 1500);  // replaces the pending 900
    api.achievement("arcadeFirst");
    b.login();
    // Scores are sent before achievements, and 900 is never reported because a pending value is
    // kept once per id.
    EXPECT_EQ(reports, (std::vector<std::string>{"highscore=1500", "arcadeFirst:1"}));
    b.logout();
    reports.clear();
    api.achievement("skinFirst");  // logged out: it waits
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(api.enabled());
    b.login();
    // Pending values are not dropped once they are sent: the second login repeats the two from
    // before along with skinFirst, which was added while logged out.
    EXPECT_EQ(reports, (std::vector<std::string>{"highscore=1500", "arcadeFirst:1", "skinFirst:1"}));
}

}
