// The configuration's typed record: the packaged config.json is where every default comes from,
// and a merged configuration overrides a number only with a number.
#include "game/model/run_tuning.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/log_capture.hpp"

using game::RunTuning;
using lib::Json;

namespace {

// Reads the packaged config.json from disk on each call, so the expected numbers come from the
// file and not from RunTuning itself. A file that cannot be opened reads as empty text, which is
// not valid JSON, so the parse fails instead of yielding an empty configuration to compare with.
Json packagedFile() {
    std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/config/config.json", std::ios::binary);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// One row of the table below. Exactly one of outer and get is set in each row, and valueOf depends
// on that: a row with both null would end in a call through a null pointer. A new number in
// RunTuning needs its own row here to be covered by the two table-driven tests.
struct Field {
    // Used as the trace label and also as the exact text expected in the "is not a number" log
    // line, so it has to match the dotted name that RunTuning::read logs.
    const char* name;
    double RunTuning::*outer;  // null when the number sits in a nested record
    // A pointer to member cannot name a field inside a nested record such as t.score.meter, so
    // those rows use a lambda. The lambdas capture nothing, which is what lets them convert to
    // this plain function pointer.
    double (*get)(const RunTuning&);
    // Used both to look the number up in the packaged file and to write a replacement into a test
    // configuration.
    Json::json_pointer path;
};

// Every number of the record with the configuration path it is read from.
const Field kFields[] = {
    {"speed.arcade.min", nullptr, [](const RunTuning& t) { return t.arcadeSpeed.min; },
     Json::json_pointer("/speed/arcade/min")},
    {"speed.arcade.max", nullptr, [](const RunTuning& t) { return t.arcadeSpeed.max; },
     Json::json_pointer("/speed/arcade/max")},
    {"speed.arcade.acceleration", nullptr, [](const RunTuning& t) { return t.arcadeSpeed.acceleration; },
     Json::json_pointer("/speed/arcade/acceleration")},
    {"speed.story.minBase", nullptr, [](const RunTuning& t) { return t.storySpeed.minBase; },
     Json::json_pointer("/speed/story/minBase")},
    {"speed.story.minRate", nullptr, [](const RunTuning& t) { return t.storySpeed.minRate; },
     Json::json_pointer("/speed/story/minRate")},
    {"speed.story.maxBase", nullptr, [](const RunTuning& t) { return t.storySpeed.maxBase; },
     Json::json_pointer("/speed/story/maxBase")},
    {"speed.story.maxRate", nullptr, [](const RunTuning& t) { return t.storySpeed.maxRate; },
     Json::json_pointer("/speed/story/maxRate")},
    {"speed.story.accelerationBase", nullptr, [](const RunTuning& t) { return t.storySpeed.accelerationBase; },
     Json::json_pointer("/speed/story/accelerationBase")},
    {"speed.story.accelerationRate", nullptr, [](const RunTuning& t) { return t.storySpeed.accelerationRate; },
     Json::json_pointer("/speed/story/accelerationRate")},
    {"score.meter", nullptr, [](const RunTuning& t) { return t.score.meter; }, Json::json_pointer("/score/meter")},
    {"score.token", nullptr, [](const RunTuning& t) { return t.score.token; }, Json::json_pointer("/score/token")},
    {"score.tackleDefender", nullptr, [](const RunTuning& t) { return t.score.tackleDefender; },
     Json::json_pointer("/score/tackleDefender")},
    {"score.tackleReferee", nullptr, [](const RunTuning& t) { return t.score.tackleReferee; },
     Json::json_pointer("/score/tackleReferee")},
    {"score.tackleStreaker", nullptr, [](const RunTuning& t) { return t.score.tackleStreaker; },
     Json::json_pointer("/score/tackleStreaker")},
    {"score.highJump", nullptr, [](const RunTuning& t) { return t.score.highJump; },
     Json::json_pointer("/score/highJump")},
    {"multiplier.score.meter", nullptr, [](const RunTuning& t) { return t.scoreMultiplier.meter; },
     Json::json_pointer("/multiplier/score/meter")},
    {"multiplier.score.min", nullptr, [](const RunTuning& t) { return t.scoreMultiplier.min; },
     Json::json_pointer("/multiplier/score/min")},
    {"multiplier.score.max", nullptr, [](const RunTuning& t) { return t.scoreMultiplier.max; },
     Json::json_pointer("/multiplier/score/max")},
    {"multiplier.token.meter", nullptr, [](const RunTuning& t) { return t.tokenMultiplier.meter; },
     Json::json_pointer("/multiplier/token/meter")},
    {"multiplier.token.min", nullptr, [](const RunTuning& t) { return t.tokenMultiplier.min; },
     Json::json_pointer("/multiplier/token/min")},
    {"multiplier.token.max", nullptr, [](const RunTuning& t) { return t.tokenMultiplier.max; },
     Json::json_pointer("/multiplier/token/max")},
    {"minDistancePowerups", &RunTuning::minDistancePowerups, nullptr, Json::json_pointer("/minDistancePowerups")},
    {"consumeLivesAtLevel", &RunTuning::consumeLivesAtLevel, nullptr, Json::json_pointer("/consumeLivesAtLevel")},
    {"endBonusTokensPerLevel", nullptr, [](const RunTuning& t) { return t.endBonus.perLevel; },
     Json::json_pointer("/endBonusTokensPerLevel")},
    {"endBonusTokensBase", nullptr, [](const RunTuning& t) { return t.endBonus.base; },
     Json::json_pointer("/endBonusTokensBase")},
    {"replayBonusTokensPerLevel", nullptr, [](const RunTuning& t) { return t.replayBonus.perLevel; },
     Json::json_pointer("/replayBonusTokensPerLevel")},
    {"replayBonusTokensBase", nullptr, [](const RunTuning& t) { return t.replayBonus.base; },
     Json::json_pointer("/replayBonusTokensBase")},
    {"costs.episodeBase", nullptr, [](const RunTuning& t) { return t.costs.episodeBase; },
     Json::json_pointer("/costs/episodeBase")},
    {"costs.episodeRate", nullptr, [](const RunTuning& t) { return t.costs.episodeRate; },
     Json::json_pointer("/costs/episodeRate")},
    {"costs.episodePow", nullptr, [](const RunTuning& t) { return t.costs.episodePow; },
     Json::json_pointer("/costs/episodePow")},
    {"costs.powerupBase", nullptr, [](const RunTuning& t) { return t.costs.powerupBase; },
     Json::json_pointer("/costs/powerupBase")},
    {"costs.powerupRate", nullptr, [](const RunTuning& t) { return t.costs.powerupRate; },
     Json::json_pointer("/costs/powerupRate")},
    {"costs.powerupPow", nullptr, [](const RunTuning& t) { return t.costs.powerupPow; },
     Json::json_pointer("/costs/powerupPow")},
    {"items.continueRun", nullptr, [](const RunTuning& t) { return t.premium.continueRun; },
     Json::json_pointer("/items/continueRun")},
    {"items.lives", nullptr, [](const RunTuning& t) { return t.premium.lives; }, Json::json_pointer("/items/lives")},
    {"items.episode", nullptr, [](const RunTuning& t) { return t.premium.episode; },
     Json::json_pointer("/items/episode")},
    {"items.video", nullptr, [](const RunTuning& t) { return t.premium.video; }, Json::json_pointer("/items/video")},
    {"livesPerRequest", nullptr, [](const RunTuning& t) { return t.socialLives.perRequest; },
     Json::json_pointer("/livesPerRequest")},
    {"freeLives", nullptr, [](const RunTuning& t) { return t.socialLives.freeLives; },
     Json::json_pointer("/freeLives")},
    {"freeLivesDelay", nullptr, [](const RunTuning& t) { return t.socialLives.freeLivesDelayMs; },
     Json::json_pointer("/freeLivesDelay")},
    {"freeLivesMinFriends", nullptr, [](const RunTuning& t) { return t.socialLives.freeLivesMinFriends; },
     Json::json_pointer("/freeLivesMinFriends")},
    {"gameOverTimer", &RunTuning::gameOverTimerMs, nullptr, Json::json_pointer("/gameOverTimer")},
    {"score.openGraphLimit", &RunTuning::openGraphLimit, nullptr, Json::json_pointer("/score/openGraphLimit")},
    {"powerupLevelMax", &RunTuning::powerupLevelMax, nullptr, Json::json_pointer("/powerupLevelMax")},
    {"livesRefilling", &RunTuning::livesRefilling, nullptr, Json::json_pointer("/livesRefilling")},
    {"maxLives", &RunTuning::maxLives, nullptr, Json::json_pointer("/maxLives")},
    {"lifeRecoverTime", &RunTuning::lifeRecoverTimeMs, nullptr, Json::json_pointer("/lifeRecoverTime")},
    {"livesRequestDelay", &RunTuning::livesRequestDelayMs, nullptr, Json::json_pointer("/livesRequestDelay")},
    {"cameraFarHigh", &RunTuning::cameraFarHigh, nullptr, Json::json_pointer("/cameraFarHigh")},
    {"cameraFarLow", &RunTuning::cameraFarLow, nullptr, Json::json_pointer("/cameraFarLow")},
};

// The choice rests on outer alone: the "maxLives" row reads t.maxLives through the member pointer,
// while the "score.meter" row has a null outer and calls its lambda.
double valueOf(const Field& f, const RunTuning& t) { return f.outer ? t.*(f.outer) : f.get(t); }

}

// Compares each number by two routes, the packaged() record and a record read from an empty
// configuration, so a default that differs between them shows up. The level count has no row in
// kFields because it does not fall back to the packaged value; it has its own test below.
TEST(RunTuning, EveryDefaultIsThePackagedFilesNumber) {
    const Json file = packagedFile();
    EXPECT_EQ(RunTuning::packagedConfig(), file);  // built in from the file as it stands
    // With no keys at all, each number in the table has to come from its fallback.
    const RunTuning empty = RunTuning::read(Json::object());
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        // Stops the test at a path the file lacks, because the at() calls below would throw on it.
        // The trace gives the name of the row.
        ASSERT_TRUE(file.contains(f.path));
        EXPECT_EQ(valueOf(f, RunTuning::packaged()), file.at(f.path).get<double>());
        EXPECT_EQ(valueOf(f, empty), file.at(f.path).get<double>());
    }
    // The power-up entries are JSON values and not numbers, so they have no row in the table and
    // are compared whole.
    EXPECT_EQ(RunTuning::packaged().powerups, file["powerups"]);
    EXPECT_EQ(RunTuning::packaged().powerupsHidden, file["powerups_hidden"]);
}

// Runs each row through one good value and four of the wrong type. The configuration is rebuilt
// for each row, so only the path under test is present and no other field can affect the result.
TEST(RunTuning, ANumberOverridesAnythingElseKeepsThePackagedValue) {
    const Json file = packagedFile();
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        Json config = Json::object();
        // Indexing by a JSON pointer creates the objects on the way: "/speed/arcade/min" turns the
        // empty object into {"speed":{"arcade":{"min":1234.5}}}. The value has a fraction, so
        // rounding would show, and is above zero, so the gameOverTimer row accepts it too.
        config[f.path] = 1234.5;
        EXPECT_EQ(valueOf(f, RunTuning::read(config)), 1234.5);
        // The string "7" shows that numeric text is not converted, and the array [1] that a number
        // inside a container is not picked out. An explicit null counts as a wrong type as well
        // and is logged like the others.
        for (const Json& bad : {Json("7"), Json(nullptr), Json::object(), Json::array({1})}) {
            config[f.path] = bad;
            // Created anew for each bad value and before the read, so each of the four has to
            // produce its own message.
            const testing_support::LogCapture log;
            EXPECT_EQ(valueOf(f, RunTuning::read(config)), file.at(f.path).get<double>()) << bad.dump();
            EXPECT_TRUE(log.has(std::string("config: ") + f.name + " is not a number")) << bad.dump();
        }
    }
    // A record where a number was expected on the way leaves the numbers under it alone.
    EXPECT_EQ(RunTuning::read(Json{{"speed", 3}}).arcadeSpeed.max, file["speed"]["arcade"]["max"].get<double>());
    // The same holds when the whole configuration is an array and not an object: there are no keys
    // to find, so the packaged number stays.
    EXPECT_EQ(RunTuning::read(Json::array()).maxLives, file["maxLives"].get<double>());
}

// The exception to the rule that a number overrides: gameOverTimer must also be greater than zero.
// Zero itself is tried because it is the boundary, and -8000 stands for the negative side.
TEST(RunTuning, ACountdownThatIsNotAboveZeroKeepsThePackagedOne) {
    const double packaged = packagedFile()["gameOverTimer"].get<double>();
    for (double bad : {0.0, -8000.0})
        EXPECT_EQ(RunTuning::read(Json{{"gameOverTimer", bad}}).gameOverTimerMs, packaged);
}

// The World Cup's level count is the configuration's alone: without a number there, no levels.
TEST(RunTuning, LevelCountComesOnlyFromTheConfiguration) {
    // The packaged record does carry the file's count; the fallback to 0 applies only to what
    // read() makes of a configuration.
    EXPECT_EQ(RunTuning::packaged().levelCount, packagedFile()["nbLevel"].get<double>());
    EXPECT_EQ(RunTuning::read(Json{{"nbLevel", 250}}).levelCount, 250);
    // A missing key, numeric text and null all give 0. The fields in kFields would keep their
    // packaged number in the same three cases.
    for (const Json& config : {Json::object(), Json{{"nbLevel", "200"}}, Json{{"nbLevel", nullptr}}}) {
        EXPECT_EQ(RunTuning::read(config).levelCount, 0) << config.dump();
    }
}

// Presence alone decides here, with no check of the type: a plain string and an empty array both
// replace the packaged lists. A key that is absent brings the packaged entries back, three of them
// for "powerups".
TEST(RunTuning, PowerupEntriesAreTakenAsConfiguredWhenPresent) {
    const RunTuning t = RunTuning::read(Json{{"powerups", "bonus"}, {"powerups_hidden", Json::array()}});
    EXPECT_EQ(t.powerups, "bonus");  // judged (and ignored) by the power-up controller
    EXPECT_EQ(t.powerupsHidden, Json::array());
    EXPECT_EQ(RunTuning::read(Json::object()).powerups.size(), 3u);
}
