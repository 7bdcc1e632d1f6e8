/*
 * Checks LocalData, a named JSON store with one file per name, through first use, broken files,
 * failed writes and size limits. Opening a store reads its file into data, a working copy that
 * reaches the disk only through save(). That call returns false for data or a name it refuses;
 * once accepted, the write goes on in the background and its outcome comes through the callback on
 * the loop. Tests therefore drain the loop, or read through rawOf(), before they look at the disk.
 */
#include "lib/utils/local_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lib/log/log.hpp"
#include "lib/meta/json_utils.hpp"
#include "lib/meta/test_records.hpp"
#include "platform/runtime/storage.hpp"
#include "support/log_capture.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_storage.hpp"

namespace {

namespace fs = std::filesystem;
using lib::Json;
using lib::LocalData;

class LocalDataTest : public ::testing::Test {
protected:
    std::string logged() const { return m_log.added(); }
    // Puts exact bytes in the store's place, past LocalData's own checks. The temporary stream
    // closes at the end of the statement, so the file is complete before a test opens the store.
    void writeRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / (name + ".json"), std::ios::binary) << bytes;
    }
    // Gives "" for a missing file as well as for an empty one.
    std::string rawOf(const std::string& name) {
        platform::drainBackgroundWrites();  // stores are written off the loop's thread
        std::ifstream in(m_dir / (name + ".json"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The files kept aside for a store, by name.
    std::vector<fs::path> asideOf(const std::string& name) const {
        // The match includes ".json" and the mark, so neither the live file nor a store with a
        // longer name is counted. The folder is listed in no particular order.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            if (entry.path().filename().string().starts_with(name + ".json" + LocalData::kUnreadableMark)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    // The content of the one file kept aside for a store, which goes (so the next case starts
    // afresh); "" when there is not exactly one.
    std::string takeAside(const std::string& name) {
        std::vector<fs::path> found = asideOf(name);
        if (found.size() != 1) return "";
        std::ifstream in(found[0], std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        // Closed first, since some platforms refuse to remove an open file. remove_all would take
        // a kept folder too.
        in.close();
        fs::remove_all(found[0]);
        return bytes;
    }

    // Members are built from the top and destroyed from the bottom, so the loop outlives the
    // storage, and m_dir can be copied from m_storage only because it comes after it.
    testing_support::ManualLoop m_loop;  // the storage settings are the loop's
    testing_support::TempStorage m_storage{::testing::TempDir(), "local_data"};
    fs::path m_dir = m_storage.path;
    testing_support::LogCapture m_log;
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
    // The whole text is compared to fix the key order too: keys come back in the order they were
    // added. NaN has no JSON form and returns as null.
    EXPECT_EQ(reopened.data.dump(), R"({"pending":[{"id":"p1","amount":2.5}],"count":3,"never":null})");
}

TEST_F(LocalDataTest, LastSaveWinsAndClearRemoves) {
    // Both are opened before either saves, so neither knows of the other's changes.
    LocalData a("config");
    LocalData b("config");
    a.data["from"] = "a";
    a.data["onlyA"] = true;
    b.data["from"] = "b";
    ASSERT_TRUE(a.save());
    ASSERT_TRUE(b.save());
    // b's save replaced the whole file, so onlyA is gone, not merged. There is no drain before
    // this: a store opened right after a save must already see it.
    EXPECT_EQ(LocalData("config").data, (Json{{"from", "b"}}));
    EXPECT_EQ(a.data["from"], "a");  // each keeps its own working copy

    // A copy taken before clear() shows that clearing empties the store's own data and nothing
    // copied from it.
    const Json kept = a.data;
    ASSERT_TRUE(a.clear());
    EXPECT_EQ(a.data, Json::object());
    EXPECT_EQ(kept["from"], "a");
    // The file is removed in the background, so its absence can be checked only after a drain.
    m_loop.drain();
    EXPECT_FALSE(fs::exists(m_dir / "config.json"));
    EXPECT_EQ(LocalData("config").data, Json::object());
    EXPECT_TRUE(a.clear());  // clearing a store with no file is fine

    a.data["fresh"] = 1;
    ASSERT_TRUE(a.save());
    EXPECT_EQ(LocalData("config").data, (Json{{"fresh", 1}}));
}

// Whatever a store cannot read is kept aside under a dated name, logged once, and never
// written over: the owner starts afresh beside it.
TEST_F(LocalDataTest, AnUnreadableStoreIsKeptAsideAndNeverWrittenOver) {
    // One whole receipt and a comma; the case below adds the broken start of a second. The store
    // does not rescue the whole one, so the file kept aside is the only place that still has it.
    const std::string receipts = R"({"tok-1":{"retry":0,"data":{"productId":"gems_100","purchaseToken":"tok-1"}},)";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"game_3", R"({"sharedVersion":3,"member":{"memberId":12,"data":{"unlockedLev)"},  // cut short
        {"payments", receipts + R"("tok-2":{"retry":)"},
        {"payments", "[1, 2]"},
        {"rating", "7"},
        {"sounds", ""},
    };
    // The cases share one folder and "payments" comes twice, so each round ends by taking the kept
    // file away and clearing the store. Otherwise the count of exactly one kept file would fail
    // the next time.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.bytes);
        writeRaw(c.name, c.bytes);
        // Restarted just before the store is opened, so that logged() holds this load's lines
        // alone.
        m_log.restart();
        LocalData store(c.name);
        EXPECT_TRUE(store.loadFailed());
        EXPECT_EQ(store.data, Json::object());
        EXPECT_NE(logged().find("couldn't load sharedObject " + std::string(c.name)), std::string::npos) << logged();
        EXPECT_NE(logged().find("kept aside"), std::string::npos) << logged();
        // The shell's error report is the log: the line goes out with the next report.
        EXPECT_NE(lib::Log::logs().find("couldn't load sharedObject " + std::string(c.name)), std::string::npos);
        ASSERT_EQ(asideOf(c.name).size(), 1u);
        // Named with the date, to the second, in UTC.
        const std::string aside = asideOf(c.name)[0].filename().string();
        // The time itself changes with each run, so the sample stands in for its length only.
        EXPECT_EQ(aside.size(), std::string(c.name).size() + std::string(".json.unreadable-20261228T031500").size())
            << aside;
        EXPECT_EQ(store.keptAside(), asideOf(c.name)[0]);

        // Opened again: nothing more to report. Saved: a new file, the kept one untouched.
        m_log.restart();
        LocalData again(c.name);
        EXPECT_FALSE(again.loadFailed());
        EXPECT_EQ(logged(), "");
        // Saved through the object whose load failed: the failure does not bar it from writing,
        // because the bad file has already been moved out of the way.
        store.data["fresh"] = true;
        ASSERT_TRUE(store.save());
        EXPECT_EQ(LocalData(c.name).data, (Json{{"fresh", true}}));
        EXPECT_EQ(takeAside(c.name), c.bytes);
        ASSERT_TRUE(store.clear());
        m_loop.drain();
    }
}

TEST_F(LocalDataTest, AFolderInPlaceOfTheStoreIsKeptAsideToo) {
    // A folder with something in it can be neither read as a store nor replaced by renaming a file
    // over it, so it has to be moved away whole, contents included.
    fs::create_directories(m_dir / "videos.json" / "inside");
    LocalData store("videos");
    EXPECT_EQ(store.data, Json::object());
    EXPECT_NE(logged().find("couldn't load sharedObject videos"), std::string::npos);
    ASSERT_EQ(asideOf("videos").size(), 1u);
    EXPECT_TRUE(fs::exists(asideOf("videos")[0] / "inside"));
    store.data["x"] = 1;
    ASSERT_TRUE(store.save());
    EXPECT_EQ(LocalData("videos").data, (Json{{"x", 1}}));
}

TEST_F(LocalDataTest, AFailedWriteReachesTheCallerAndLeavesTheOldFileWhole) {
    LocalData store("achievements");
    store.data["unlocked"] = Json::array({"first_run"});
    ASSERT_TRUE(store.save());
    const std::string before = rawOf("achievements");

    store.data["unlocked"].push_back("hat_trick");
    // One pass fails while the new content is written, the other while it is moved over the old
    // file. Both must leave the old bytes.
    for (auto step : {platform::AtomicWriteStep::Write, platform::AtomicWriteStep::Rename}) {
        platform::setAtomicWriteFaultForTesting([step](platform::AtomicWriteStep s) { return s == step; });
        std::string error;
        // True here means that the data was accepted. The failure comes later, on the loop, so the
        // drain must happen while error still exists.
        EXPECT_TRUE(store.save([&error](const std::string& e) { error = e; }));
        m_loop.drain();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(rawOf("achievements"), before);
    }
    EXPECT_NE(logged().find("save: failed achievements"), std::string::npos);
    EXPECT_EQ(LocalData("achievements").data, (Json{{"unlocked", Json::array({"first_run"})}}));

    // The fault is a global setting and would stay on. With it gone, the same working copy saves
    // both entries: the failed attempts lost nothing from memory.
    platform::setAtomicWriteFaultForTesting({});
    // The starting text tells a callback with no error from one that never ran.
    std::string error = "not called";
    EXPECT_TRUE(store.save([&error](const std::string& e) { error = e; }));
    m_loop.drain();
    EXPECT_EQ(error, "");
    EXPECT_EQ(LocalData("achievements").data["unlocked"].size(), 2u);
}

TEST_F(LocalDataTest, BadNamesAreRefused) {
    // One character over the longest name allowed; the table also has one of exactly 200, which
    // passes.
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
        m_log.restart();
        LocalData store(c.name);
        EXPECT_NE(logged().find("couldn't load sharedObject"), std::string::npos);
        // Under a refused name the data can still be used in memory, but save() says no at once.
        store.data["x"] = 1;
        EXPECT_FALSE(store.save());
        EXPECT_NE(logged().find("save: failed"), std::string::npos);
    }
    // Not one file may appear, and "../escape" must not have reached the folder above.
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
    // The record went from fields to JSON to the file and back, so coins or half lost at any of
    // these steps would show here.
    lib::JSONUtils::fromJSON(back, LocalData("cache").data["profile"]);
    EXPECT_EQ(back.coins, 7u);
    EXPECT_EQ(back.half, 3u);
}

}

namespace {

// The object adds one level to the lists: a depth of 2 gives {"a":[[]]}, three levels in all. That
// is why the test at the limit passes maxDepth - 1.
std::string nestedText(int depth) {
    return "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

}

// A store only loads what it could save again: a file nested 20,000 deep (which loaded and
// then overflowed the stack when saved) or 100k members wide is refused with a log line, and
// kept aside untouched.
TEST_F(LocalDataTest, StoresRefuseOnLoadWhatTheyCouldNotSave) {
    std::string wide = "{";
    // Gives {"k0":0,"k1":0 and so on, with no comma before the first. The names must differ, or
    // repeated ones would fall together and the object would not be wide.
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
        m_log.restart();
        writeRaw("deep", c.bytes);
        LocalData store("deep");
        EXPECT_TRUE(store.loadFailed());
        EXPECT_EQ(store.data, Json::object());
        const std::string log = logged();
        EXPECT_NE(log.find("couldn't load sharedObject"), std::string::npos) << log;
        // Each limit has its own wording in the log, so a file refused for the wrong reason fails
        // the test.
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
        EXPECT_EQ(takeAside("deep"), c.bytes);
    }
    // At the writer's limit a store loads, saves and loads again.
    writeRaw("deep", nestedText(LocalData::kLimits.maxDepth - 1));
    LocalData atLimit("deep");
    EXPECT_FALSE(atLimit.loadFailed());
    // Saving at the limit matters as much as loading: the two must agree on the depth, or a store
    // could load what it cannot write.
    ASSERT_TRUE(atLimit.save());
    EXPECT_FALSE(LocalData("deep").loadFailed());
}

TEST_F(LocalDataTest, SaveRefusesDataNestedPastTheLimitAndKeepsTheFile) {
    LocalData store("deep");
    store.data["kept"] = 1;
    ASSERT_TRUE(store.save());
    const std::string before = rawOf("deep");
    // Built in memory, since a file this deep would not load. Each round turns the innermost value
    // into a list of one null and steps into it. No key may be added to store.data meanwhile, as
    // that could leave the pointer dangling.
    Json* at = &store.data["tree"];
    for (int i = 0; i < 20000; ++i) {
        *at = Json::array({nullptr});
        at = &(*at)[0];
    }
    EXPECT_FALSE(store.save());
    EXPECT_NE(logged().find("save: failed"), std::string::npos);
    // The depth is checked before the file is touched, so the refusal costs none of the earlier
    // content.
    EXPECT_EQ(rawOf("deep"), before);
}

// What a store can write it can read back: at each bound a store loads, saves and loads
// again; one step past it every save is refused (logged, false to the caller) and the file
// keeps the last good content.
TEST_F(LocalDataTest, AStoreAtItsLimitsSavesWhatItCanReadBack) {
    const auto& limits = LocalData::kLimits;
    // wide(3) gives k0, k1 and k2. The key "one more" is never among them, so adding it always
    // makes one member too many.
    auto wide = [](std::size_t members) {
        Json o = Json::object();
        for (std::size_t i = 0; i < members; ++i) o["k" + std::to_string(i)] = 0;
        return o;
    };
    // atLimit is a function because the value is needed twice, to save and to compare, and so that
    // the large ones are built only when their case runs.
    struct Case {
        const char* name;
        std::function<Json()> atLimit;
        std::function<void(Json&)> onePast;
    } cases[] = {
        {"members of the store", [&] { return wide(limits.maxObjectMembers); }, [](Json& d) { d["one more"] = 1; }},
        {"members of a nested record",
         [&] {
             return Json{{"friends", wide(limits.maxObjectMembers)}};
         },
         [](Json& d) { d["friends"]["one more"] = 1; }},
        {"items of a list",
         [&] {
             return Json{{"list", Json(std::vector<int>(limits.maxArrayItems, 1))}};
         },
         [](Json& d) { d["list"].push_back(1); }},
        {"bytes of a text",
         [&] {
             return Json{{"t", std::string(limits.maxStringBytes, 'x')}};
         },
         [](Json& d) { d["t"] = d["t"].get<std::string>() + "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // This object ends with its block, and the next one has to get everything from the
            // stored form.
            LocalData first("wide");
            first.data = c.atLimit();
            ASSERT_TRUE(first.save());
        }
        LocalData store("wide");
        ASSERT_FALSE(store.loadFailed());
        ASSERT_EQ(store.data, c.atLimit());
        ASSERT_TRUE(store.save());
        const std::string good = rawOf("wide");

        c.onePast(store.data);
        // Tried twice, so that one refusal cannot leave the store in a state where the next
        // attempt slips through.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_log.restart();
            bool called = false;
            // A refused save reports through its return value and the log alone. The callback
            // stays silent even after a drain, so a caller that waits only for the callback would
            // miss this failure.
            EXPECT_FALSE(store.save([&called](const std::string&) { called = true; }));
            m_loop.drain();
            EXPECT_FALSE(called);
            EXPECT_NE(logged().find("save: failed wide"), std::string::npos) << logged();
            EXPECT_EQ(rawOf("wide"), good);
        }
        EXPECT_FALSE(LocalData("wide").loadFailed());
        // All cases use the name "wide", so the file must be gone before the next one starts.
        ASSERT_TRUE(store.clear());
        m_loop.drain();
    }
}
