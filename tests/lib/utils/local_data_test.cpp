#include "lib/utils/local_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"
#include "lib/meta/test_records.hpp"
#include "platform/runtime/storage.hpp"
#include "support/manual_loop.hpp"

namespace {

namespace fs = std::filesystem;
using lib::Json;
using lib::LocalData;

class LocalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "local_data_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        platform::setStorageDirectory(m_dir);
        m_logStart = lib::Log::logText().size();
    }
    void TearDown() override {
        platform::setAtomicWriteFaultForTesting({});
        platform::setStorageDirectory({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string logged() const { return lib::Log::logText().substr(m_logStart); }
    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / (name + ".json"), std::ios::binary) << bytes;
    }
    std::string rawOf(const std::string& name) {
        std::ifstream in(m_dir / (name + ".json"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::ManualLoop m_loop;  // the storage settings are the loop's
    fs::path m_dir;
    std::size_t m_logStart = 0;
};

TEST_F(LocalDataTest, SavedDataComesBack) {
    LocalData fresh("payments");
    EXPECT_EQ(fresh.data, Json::object());
    EXPECT_EQ(logged(), "");  // a store never saved is no error

    fresh.data["pending"] = Json::array({Json{{"id", "p1"}, {"amount", 2.5}}});
    fresh.data["count"] = 3;
    fresh.data["never"] = std::nan("");
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(LocalData::pathFor("payments"), m_dir / "payments.json");

    LocalData reopened("payments");
    EXPECT_EQ(reopened.data.dump(), R"({"pending":[{"id":"p1","amount":2.5}],"count":3,"never":null})");
}

TEST_F(LocalDataTest, LastSaveWinsAndClearRemoves) {
    LocalData a("config");
    LocalData b("config");
    a.data["from"] = "a";
    a.data["onlyA"] = true;
    b.data["from"] = "b";
    ASSERT_TRUE(a.save());
    ASSERT_TRUE(b.save());
    EXPECT_EQ(LocalData("config").data, (Json{{"from", "b"}}));
    EXPECT_EQ(a.data["from"], "a");  // each keeps its own working copy

    const Json kept = a.data;
    ASSERT_TRUE(a.clear());
    EXPECT_EQ(a.data, Json::object());
    EXPECT_EQ(kept["from"], "a");
    EXPECT_FALSE(fs::exists(m_dir / "config.json"));
    EXPECT_EQ(LocalData("config").data, Json::object());
    EXPECT_TRUE(a.clear());  // clearing a store with no file is fine

    a.data["fresh"] = 1;
    ASSERT_TRUE(a.save());
    EXPECT_EQ(LocalData("config").data, (Json{{"fresh", 1}}));
}

TEST_F(LocalDataTest, CorruptFileIsReportedAndKeptUntilTheOwnerSaves) {
    for (const char* bytes : {"{\"broken\": ", "[1, 2]", "7", ""}) {
        SCOPED_TRACE(bytes);
        writeRaw("rating", bytes);
        m_logStart = lib::Log::logText().size();
        LocalData store("rating");
        EXPECT_EQ(store.data, Json::object());
        EXPECT_NE(logged().find("couldn't load sharedObject rating"), std::string::npos) << logged();
        EXPECT_EQ(rawOf("rating"), bytes);
    }
    LocalData store("rating");
    store.data["asked"] = true;
    ASSERT_TRUE(store.save());
    EXPECT_EQ(LocalData("rating").data, (Json{{"asked", true}}));
}

TEST_F(LocalDataTest, StoreThatCannotBeOpened) {
    // A folder where the file should be, with something in it: unreadable and unremovable.
    fs::create_directories(m_dir / "videos.json" / "inside");
    LocalData store("videos");
    EXPECT_EQ(store.data, Json::object());
    EXPECT_NE(logged().find("couldn't load sharedObject videos"), std::string::npos);

    store.data["x"] = 1;
    EXPECT_FALSE(store.save());
    EXPECT_NE(logged().find("save: failed videos"), std::string::npos);
    EXPECT_FALSE(store.clear());
    EXPECT_NE(logged().find("clear: failed videos"), std::string::npos);
}

TEST_F(LocalDataTest, InterruptedSaveLeavesTheOldFileWhole) {
    LocalData store("achievements");
    store.data["unlocked"] = Json::array({"first_run"});
    ASSERT_TRUE(store.save());
    const std::string before = rawOf("achievements");

    store.data["unlocked"].push_back("hat_trick");
    for (auto step : {platform::AtomicWriteStep::Write, platform::AtomicWriteStep::Rename}) {
        platform::setAtomicWriteFaultForTesting([step](platform::AtomicWriteStep s) { return s == step; });
        EXPECT_FALSE(store.save());
        EXPECT_EQ(rawOf("achievements"), before);
    }
    EXPECT_NE(logged().find("save: failed achievements"), std::string::npos);
    EXPECT_EQ(LocalData("achievements").data, (Json{{"unlocked", Json::array({"first_run"})}}));

    platform::setAtomicWriteFaultForTesting({});
    EXPECT_TRUE(store.save());
    EXPECT_EQ(LocalData("achievements").data["unlocked"].size(), 2u);
}

TEST_F(LocalDataTest, BadNamesAreRefused) {
    const std::string longName(201, 'a');
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"game_1.2.0", true},  {"AdsAPI", true},       {"Analytics-Service", true}, {"", false},
        {"..", false},         {"a..b", false},        {"../escape", false},        {"a/b", false},
        {"with space", false}, {"caf\xc3\xa9", false}, {longName, false},           {std::string(200, 'b'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalData::isValidName(c.name), c.valid);
        if (c.valid) continue;
        m_logStart = lib::Log::logText().size();
        LocalData store(c.name);
        EXPECT_NE(logged().find("couldn't load sharedObject"), std::string::npos);
        store.data["x"] = 1;
        EXPECT_FALSE(store.save());
        EXPECT_NE(logged().find("save: failed"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(m_dir));
    EXPECT_FALSE(fs::exists(m_dir.parent_path() / "escape.json"));
}

TEST_F(LocalDataTest, RecordsAreStoredThroughTheirJSONForm) {
    testrecords::Profile profile;
    profile.coins = 7;
    profile.half = 3;
    profile.untagged = {1};  // not in the ToJSON list, yet a store keeping every field keeps it
    LocalData cache("cache");
    cache.data["profile"] = lib::JSONUtils::toJSONEveryProperty(profile);
    ASSERT_TRUE(cache.save());

    testrecords::Profile back;
    lib::JSONUtils::fromJSON(back, LocalData("cache").data["profile"]);
    EXPECT_EQ(back.coins, 7u);
    EXPECT_EQ(back.half, 3u);
}

}  // namespace

namespace {

std::string nestedText(int depth) {
    return "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') + "}";
}

}  // namespace

// A store only loads what it could save again: a file nested 20,000 deep (which loaded and
// then overflowed the stack when saved) or 100k members wide is refused with a log line, and
// stays on the disk untouched.
TEST_F(LocalDataTest, StoresRefuseOnLoadWhatTheyCouldNotSave) {
    std::string wide = "{";
    for (int i = 0; i < 100000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    wide += "}";
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"nested 20,000 deep", nestedText(20000), "deeper than the limit"},
        {"100k members", wide, "more members"},
        {"not UTF-8", "{\"a\":\"\xFF\"}", "not UTF-8"},
        {"not an object", "[1]", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = lib::Log::logText().size();
        writeRaw("deep", c.bytes);
        LocalData store("deep");
        EXPECT_TRUE(store.loadFailed());
        EXPECT_EQ(store.data, Json::object());
        const std::string log = lib::Log::logText().substr(start);
        EXPECT_NE(log.find("couldn't load sharedObject"), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
        EXPECT_EQ(rawOf("deep"), c.bytes);
    }
    // At the writer's limit a store loads, saves and loads again.
    writeRaw("deep", nestedText(LocalData::kLimits.maxDepth - 1));
    LocalData atLimit("deep");
    EXPECT_FALSE(atLimit.loadFailed());
    ASSERT_TRUE(atLimit.save());
    EXPECT_FALSE(LocalData("deep").loadFailed());
}

TEST_F(LocalDataTest, SaveRefusesDataNestedPastTheLimitAndKeepsTheFile) {
    LocalData store("deep");
    store.data["kept"] = 1;
    ASSERT_TRUE(store.save());
    const std::string before = rawOf("deep");
    Json* at = &store.data["tree"];
    for (int i = 0; i < 20000; ++i) {
        *at = Json::array({nullptr});
        at = &(*at)[0];
    }
    EXPECT_FALSE(store.save());
    EXPECT_NE(logged().find("save: failed"), std::string::npos);
    EXPECT_EQ(rawOf("deep"), before);
}
