/*
 * Checks how level data is validated and what happens to the stores when it is refused. Each check
 * returns nothing for good data, or a text that names the problem. onLoad puts accepted files into
 * the stores; for refused ones it logs the reason, falls back to the packaged copy and returns
 * false. Each test has its own LevelStore, set up by the fixture, and breaks copies of the
 * packaged files to see which message comes back.
 */
#include "game/model/level/level_data.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "game/model/level/level.hpp"
#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_store.hpp"
#include "lib/log/log.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

using game::LevelData;

class LevelDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::G::levels = &store;  // this test's own stores; the registry puts the boot's back
        // readPackaged takes no arguments: it finds the folder through the store in G::levels, so
        // both must be set before the call.
        store.packagedFolder = ZLM_ASSETS_DIR;
        std::optional<LevelData::Files> files = LevelData::readPackaged();
        ASSERT_TRUE(files);
        packaged = *files;
    }
    testing_support::ScopedRegistry registry;
    game::LevelStore store;
    LevelData::Files packaged;
};

TEST_F(LevelDataTest, PackagedFilesPassTheirChecks) {
    EXPECT_EQ(LevelData::checkPatterns(packaged.patterns), std::nullopt);
    EXPECT_EQ(LevelData::checkGenerators(packaged.generators, packaged.patterns), std::nullopt);
    EXPECT_EQ(LevelData::checkLevels(packaged.levels, packaged.patterns), std::nullopt);
    EXPECT_TRUE(LevelData::onLoad(packaged));
}

// Each broken file is refused with a reason that names the fault, and the packaged copy is
// what the generator then uses.
TEST_F(LevelDataTest, BrokenFilesAreRefusedAndThePackagedCopyIsUsed) {
    // breakIt puts one fault into a fresh copy of the packaged files, and reason is a part of the
    // message expected in the log. The lane cases show that the range is tested before wholeness:
    // 1.5 is reported as out of range, while 0.5 lies within the range and is reported as not a
    // lane.
    struct Case {
        const char* name;
        std::function<void(LevelData::Files&)> breakIt;
        const char* reason;
    } cases[] = {
        {"patterns not an object", [](auto& f) { f.patterns = lib::Json::array(); }, "not an object of patterns"},
        {"pattern goes backwards", [](auto& f) { f.patterns["empty"] = lib::Json::parse(R"([{"d": -600}])"); },
         "pattern \"empty\" goes backwards"},
        {"pattern distance not a number", [](auto& f) { f.patterns["empty"] = lib::Json::parse(R"([{"d": "far"}])"); },
         "\"d\" is not a number"},
        {"no goal", [](auto& f) { f.patterns.erase("goal"); }, "no \"goal\" pattern"},
        {"unknown generator entry",
         [](auto& f) {
             f.generators["match"].push_back({{"name", "missing"}, {"weight", 1}});
         },
         "names \"missing\", neither a generator nor a pattern"},
        {"generator names itself",
         [](auto& f) {
             // A generator that names itself directly has its own message; the next case closes
             // the circle through main and is reported as reaching itself.
             f.generators["training"].push_back({{"name", "training"}, {"weight", 1}});
         },
         "generator \"training\" names itself"},
        {"generators recurse",
         [](auto& f) {
             f.generators["match"].push_back({{"name", "main"}, {"weight", 1}});
         },
         "reaches itself"},
        {"no weight at low difficulty",
         [](auto& f) {
             // With every entry starting at difficulty 3, nothing is left to draw below that, and
             // the weights there add up to zero.
             for (auto& e : f.generators["training"]) e["min"] = 3;
         },
         "generator \"training\" has no positive weight"},
        {"nothing advances",
         [](auto& f) { f.generators["main"] = lib::Json::parse(R"([{"name": "streaker", "weight": 1}])"); },
         "cannot move the run forward"},
        {"negative weight", [](auto& f) { f.generators["main"][2]["weight"] = -1; }, "out of range"},
        {"no main", [](auto& f) { f.generators.erase("main"); }, "no \"main\" generator"},
        {"level names unknown pattern",
         [](auto& f) {
             f.levels["0"]["patterns"].push_back({{"n", "nope"}});
         },
         "unknown pattern \"nope\""},
        {"level seed not whole", [](auto& f) { f.levels["7"] = lib::Json::parse(R"({"seed": 1.5, "length": 6400})"); },
         "\"seed\" is not a whole number"},
        {"level far too long", [](auto& f) { f.levels["7"] = lib::Json::parse(R"({"seed": 3, "length": 1e12})"); },
         "out of range"},
        {"level row a number", [](auto& f) { f.levels["7"] = 5; }, "neither a list nor an object"},
        {"levels file without levels", [](auto& f) { f.levels = lib::Json::object(); }, "there are no levels"},
        {"levels file with only other rows",
         [](auto& f) {
             // A row whose key is not a number does not count as a level, so this file gets the
             // same message as an empty one.
             f.levels = {{"old_0", 1}};
         },
         "there are no levels"},
        {"unknown element class",
         [](auto& f) { f.patterns["empty"] = lib::Json::parse(R"([{"c": "dragon", "d": 10}])"); },
         "no element \"dragon\""},
        {"unknown obstacle type",
         [](auto& f) { f.patterns["empty"] = lib::Json::parse(R"([{"c": "obstacle", "t": "lava", "d": 10}])"); },
         "no element \"obstacle\" of type \"lava\""},
        {"a type on a coin",
         [](auto& f) { f.patterns["empty"] = lib::Json::parse(R"([{"c": "coin", "t": "gold", "d": 10}])"); },
         "no element \"coin\" of type \"gold\""},
        {"level lane between lanes", [](auto& f) { f.levels["0"]["patterns"][0]["l"] = 1.5; }, "out of range"},
        {"level lane half a lane", [](auto& f) { f.levels["0"]["patterns"][0]["l"] = 0.5; }, "\"l\" is not a lane"},
        {"level lane beyond the pitch", [](auto& f) { f.levels["0"]["patterns"][0]["l"] = -2; }, "out of range"},
        // Each list within its own bound, their product far past a level's.
        {"level expands to too many elements",
         [](auto& f) {
             // 10000 entries are allowed in a list, but each places the whole goal pattern. With 2
             // elements in it they would already make 20000, twice the limit.
             lib::Json list = lib::Json::array();
             for (int i = 0; i < 10000; ++i) list.push_back({{"n", "goal"}});
             f.levels["0"]["patterns"] = list;
         },
         "level \"0\" places more than 10000 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData::Files files = packaged;
        c.breakIt(files);
        std::string logged;
        lib::Log::logListener = [&](const std::string& line) { logged += line + "\n"; };
        EXPECT_FALSE(LevelData::onLoad(files));
        // The listener holds a reference to logged, which ends with this iteration, so it is
        // removed before then.
        lib::Log::logListener = nullptr;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        EXPECT_NE(logged.find("using the packaged copy"), std::string::npos) << logged;
        // The stores hold the packaged data.
        EXPECT_EQ(game::LevelPattern::poolSize(), 32u);
        // A main taken from a broken file could show here: in the case where nothing advances it
        // has 1 entry, not 4.
        EXPECT_EQ(game::LevelGenerator::getGenerator("main")->patterns.size(), 4u);
        EXPECT_TRUE(game::Level::getLevel(0));
    }
}

// Names are looked up through an index made once: 9,000 generators (30 s when every lookup
// scanned the table) check as fast as a few.
TEST_F(LevelDataTest, ManyGeneratorsAreCheckedInLinearTime) {
    // Finds a pattern with a positive total length, since generators that cannot move the run
    // forward are refused. Its name must not be a generator's too, or the entries below could lead
    // to that generator instead.
    std::string advancing;
    for (const auto& [name, list] : packaged.patterns.items()) {
        double length = 0;
        for (const auto& item : list) {
            if (item.is_object() && item.contains("d")) length += item["d"].get<double>();
        }
        if (length > 0 && packaged.generators.find(name) == packaged.generators.end()) {
            advancing = name;
            break;
        }
    }
    ASSERT_FALSE(advancing.empty());
    LevelData::Files files = packaged;
    // A wide table, not a deep one: main names 9000 more generators, and each of them leads
    // straight to the pattern.
    for (int i = 0; i < 9000; ++i) {
        const std::string name = "g" + std::to_string(i);
        files.generators[name] = lib::Json::array({{{"name", advancing}, {"weight", 1}}});
        files.generators["main"].push_back({{"name", name}, {"weight", 1}});
    }
    EXPECT_EQ(LevelData::checkGenerators(files.generators, files.patterns), std::nullopt);
    // A chain of generators naming each other is refused before the check's walk runs deep.
    LevelData::Files chain = packaged;
    for (int i = 0; i < 5000; ++i) {
        // c0 names c1 and so on; the last, c4999, names the pattern. The chain therefore has an
        // end and moves the run forward, and only its depth gets it refused.
        chain.generators["c" + std::to_string(i)] =
            lib::Json::array({{{"name", i + 1 < 5000 ? "c" + std::to_string(i + 1) : advancing}, {"weight", 1}}});
    }
    chain.generators["main"].push_back({{"name", "c0"}, {"weight", 1}});
    auto refused = LevelData::checkGenerators(chain.generators, chain.patterns);
    ASSERT_NE(refused, std::nullopt);
    EXPECT_NE(refused->find("nested deeper than 64"), std::string::npos) << *refused;
    // The last one broken is still found.
    files.generators["g8999"][0]["name"] = "missing";
    // The same table passed above, so the refusal comes from this one name.
    EXPECT_NE(LevelData::checkGenerators(files.generators, files.patterns), std::nullopt);
}

TEST_F(LevelDataTest, RowsUnderOtherKeysAreNotChecked) {
    // Under a number this text would be refused as neither a list nor an object.
    packaged.levels["old_0"] = "anything";
    EXPECT_EQ(LevelData::checkLevels(packaged.levels, packaged.patterns), std::nullopt);
}

TEST_F(LevelDataTest, AnUnreadablePackagedFolderLeavesTheStoresAlone) {
    // Fills the stores first, so that there is something to keep when the load below fails.
    ASSERT_TRUE(LevelData::onLoad(packaged));
    store.packagedFolder = "/nonexistent";
    EXPECT_FALSE(LevelData::loadPackaged());
    EXPECT_EQ(game::LevelPattern::poolSize(), 32u);
}

}
