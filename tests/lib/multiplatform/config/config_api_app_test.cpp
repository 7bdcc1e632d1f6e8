/*
 * Checks which source the configuration loader picks for each file (server, stored copy or
 * package) and what it leaves on the disk. A typical test builds a loader, calls load(), answers
 * the scripted requests in the order they are made, then reads the promise's results, the copies
 * under config/ and the store in config.json. The "from" entry in the file bodies tells which
 * source won. A launch is one loader object: state passes from one to the next through the storage
 * directory, while the fake server's call list keeps growing across launches unless a test clears
 * it. Constructing a loader already has effects, since the build check runs there, so some tests
 * never call load().
 */
#include "lib/multiplatform/config/config_api_app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lib/log/log.hpp"
#include "lib/multiplatform/config/config_fixture.hpp"
#include "support/log_capture.hpp"

using lib::Json;
using lib::Promise;
using testing_support::kServer;

namespace {

namespace fs = std::filesystem;

class ConfigAPIAppTest : public testing_support::ConfigFixture {};

TEST_F(ConfigAPIAppTest, FirstLaunchOnlineReadsThePackageAndStoresCopies) {
    auto config = make();
    Promise p = config->load();
    // Lets the loader get as far as its first request before the calls are counted.
    loop.drain();
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0]->address, std::string(kServer) + "versions_light.json");
    EXPECT_EQ(server->calls[0]->timeoutMs, 3000u);
    // These are the packaged numbers, so every file can be taken from the package.
    answer("versions_light.json", versions(9486, 7685));
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(server->calls.size(), 1u);  // nothing changed: nothing downloaded

    auto results = resultsOf(p);
    EXPECT_EQ(results.get("config").json()["from"], "package");
    EXPECT_EQ(results.get("skins").json()["skins"]["from"], "package");
    // The server's list is reported under "versions". When the packaged files serve instead, their
    // list appears under its file name, "versions_light", and the tests use this to tell the two
    // roads apart.
    EXPECT_EQ(results.get("versions").json(), Json::parse(versions(9486, 7685)));
    EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "package");
    EXPECT_EQ(Json::parse(storage.read("config/skins.json"))["skins"]["from"], "package");
    const Json s = store();
    EXPECT_EQ(s["build"], "1.5");
    EXPECT_TRUE(s["lastDate"].is_number());
    EXPECT_EQ(s["versions"], Json::parse(versions(9486, 7685)));
}

TEST_F(ConfigAPIAppTest, ARaisedFileIsDownloadedUnderItsVersionedNameAndOnlyItIsWritten) {
    firstLaunch();
    // The copy gets contents found in neither the package nor the server, so the checks below can
    // tell that it was read and that its bytes were left alone.
    storage.write("config/skins.json", R"({"skins":{"from":"storage"}})");
    auto config = make();
    Promise p = config->load();
    // config.json goes from 9486 to 9500 and is fetched as config_9500.json; skins.json is still
    // 7685 and its copy is kept.
    answer("versions_light.json", versions(9500, 7685));
    // File downloads get a longer limit than the 3000 of the versions request.
    EXPECT_EQ(server->calls.back()->timeoutMs, 20000u);
    answer("config_9500.json", R"({"from":"server"})");
    ASSERT_TRUE(p.isFulfilled());
    auto results = resultsOf(p);
    EXPECT_EQ(results.get("config").json()["from"], "server");
    EXPECT_EQ(results.get("skins").json()["skins"]["from"], "storage");
    EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "server");
    EXPECT_EQ(storage.read("config/skins.json"), R"({"skins":{"from":"storage"}})");  // not written again
    EXPECT_EQ(store()["versions"]["config"]["config.json"], 9500);
    EXPECT_EQ(server->countOf(std::string(kServer) + "skins_7685.json"), 0u);
}

TEST_F(ConfigAPIAppTest, OfflineFirstLaunchTakesThePackagedFiles) {
    // The loader asks this flag through the fixture's lambda; when it is false no request is made
    // at all.
    online = false;
    auto config = make();
    Promise p = config->load();
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    auto results = resultsOf(p);
    EXPECT_TRUE(results.has("config") && results.has("skins") && results.has("versions_light"));
    EXPECT_FALSE(results.has("versions"));
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(ConfigAPIAppTest, ANewBuildWipesTheCopiesAndTheStore) {
    firstLaunch();
    // A file the loader never wrote, to show that the whole folder goes and not just the known
    // copies.
    storage.write("config/extra.json", "{}");
    auto config = make("1.6");
    // No load() has run: the constructor compares the stored build "1.5" with "1.6" and wipes at
    // once.
    EXPECT_FALSE(fs::exists(storage.path / "config"));
    // The versions and the date are gone along with the copies, so no old number can vouch for a
    // missing file.
    EXPECT_EQ(store(), Json({{"build", "1.6"}}));
    // The same build keeps them.
    firstLaunch();
    // The temporary loader dies at the end of this line; its constructor alone is under test. The
    // firstLaunch() before it had put the store back to build "1.5".
    make("1.5");
    EXPECT_TRUE(fs::exists(storage.path / "config/config.json"));
}

TEST_F(ConfigAPIAppTest, TimeOutThenStoredCopies) {
    firstLaunch();
    auto config = make();
    Promise p = config->load();
    loop.drain();
    // Exactly the limit of the versions request, which nobody has answered.
    loop.advance(3000);
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    auto results = resultsOf(p);
    EXPECT_EQ(results.get("config").json()["from"], "package");  // the stored copy of it
    EXPECT_EQ(results.get("versions").json(), Json::parse(versions(9486, 7685)));
}

TEST_F(ConfigAPIAppTest, TimeOutThenBrokenCopiesThenOneRetryThenThePackage) {
    firstLaunch();
    // The store still lists skins.json at 7685, so the damage shows up only when the copy is
    // parsed.
    storage.write("config/skins.json", "{not json");
    auto config = make();
    Promise p = config->load();
    loop.drain();
    loop.advance(3000);  // the versions request times out: stored copies, one is broken
    loop.drain();
    ASSERT_TRUE(p.isPending());
    // The count covers both launches: one request from firstLaunch(), then this load's first try
    // and its single retry.
    ASSERT_EQ(server->countOf(std::string(kServer) + "versions_light.json"), 3u);  // 1 + the retry
    loop.advance(3000);                                                            // and again: the packaged files
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    auto results = resultsOf(p);
    EXPECT_EQ(results.get("skins").json()["skins"]["from"], "package");
    EXPECT_TRUE(results.has("versions_light"));
    EXPECT_FALSE(results.has("versions"));
    // The broken copy stays: the packaged road rewrites nothing and leaves the store alone.
    EXPECT_EQ(storage.read("config/skins.json"), "{not json");
}

TEST_F(ConfigAPIAppTest, EverythingFailingRejectsWithTheUnavailableMessage) {
    // Offline with empty storage leaves the package alone, and one unreadable file in it is enough
    // to fail the whole load.
    online = false;
    package.write("config/skins.json", "garbage");
    auto config = make();
    Promise p = config->load();
    loop.drain();
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(p.result().str(), "config unvailable, retry later");
}

TEST_F(ConfigAPIAppTest, AFailedDownloadIsRetriedForEveryFileThenThePackage) {
    firstLaunch();
    // The version number still matches, but without a copy the file has to be downloaded, under
    // the name skins_7685.json.
    fs::remove(storage.path / "config/skins.json");
    auto config = make();
    Promise p = config->load();
    answer("versions_light.json", versions(9500, 7685));
    // skins.json lost: fresh as well; both downloads fail (each tried twice by the folder).
    for (const char* name : {"config_9500.json", "skins_7685.json"}) {
        // The call is looked up by address because the two downloads may stand in either order.
        // Calls are not removed from the list, so the index stays valid.
        const int i = callTo(std::string(kServer) + name);
        ASSERT_GE(i, 0) << name;
        server->fail(static_cast<std::size_t>(i), "ioError", 500);
    }
    loop.drain();
    // Fails the second tries, whatever their place in the list. Calls already settled are skipped,
    // as each can be settled once.
    for (std::size_t i = 0; i < server->calls.size(); ++i)
        if (server->calls[i]->deferred.promise().isPending()) server->fail(i, "ioError", 404);
    loop.drain();
    // Stored copies fail (skins lost), so the download runs once more, for every file.
    answer("versions_light.json", versions(9500, 7685));
    // skins.json is asked for again in the repeated download, so its earlier failure did not drop
    // it from the set.
    EXPECT_GE(callTo(std::string(kServer) + "skins_7685.json"), 0);
    // One round for each of the folder's two tries. The drain between them lets the second tries
    // be sent before the next round looks for them.
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < server->calls.size(); ++i)
            if (server->calls[i]->deferred.promise().isPending()) server->fail(i, "ioError", 404);
        loop.drain();
    }
    ASSERT_TRUE(p.isFulfilled());
    // This key marks the packaged road, the last one left after two failed downloads and a missing
    // copy.
    EXPECT_TRUE(resultsOf(p).has("versions_light"));
}

TEST_F(ConfigAPIAppTest, ALostCopyWithASurvivingVersionRecordIsDownloadedAgain) {
    firstLaunch();
    {
        // The inner scope ends the first launch and destroys its loader; the second starts with
        // just what is on the disk.
        auto config = make();
        Promise p = config->load();
        answer("versions_light.json", versions(9500, 7685));
        answer("config_9500.json", R"({"from":"server"})");
        ASSERT_TRUE(p.isFulfilled());
    }
    fs::remove(storage.path / "config/config.json");  // the store still says 9500
    auto config = make();
    Promise p = config->load();
    answer("versions_light.json", versions(9500, 7685));
    // One request from each launch. The recorded 9500 equals the server's, so numbers alone would
    // have called the file current; the missing copy decides.
    ASSERT_EQ(server->countOf(std::string(kServer) + "config_9500.json"), 2u);
    answer("config_9500.json", R"({"from":"server again"})");
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(resultsOf(p).get("config").json()["from"], "server again");
    EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "server again");
}

TEST_F(ConfigAPIAppTest, ACopyThatCannotBeWrittenIsUsedNowAndFetchedAgainNextTime) {
    firstLaunch();
    int renames = 0;
    // Returning true makes that step of the write fail. The counter moves only on rename steps, so
    // the first rename fails and later ones, such as the store's, go through.
    platform::setAtomicWriteFaultForTesting([&renames](platform::AtomicWriteStep step) {
        return step == platform::AtomicWriteStep::Rename && ++renames == 1;
    });
    {
        auto config = make();
        Promise p = config->load();
        answer("versions_light.json", versions(9500, 7685));
        answer("config_9500.json", R"({"from":"server"})");
        // Removed before the assertion, which could leave the test early while the hook still
        // refers to the local counter.
        platform::setAtomicWriteFaultForTesting({});
        ASSERT_TRUE(p.isFulfilled());
        // The failed write does not fail the load: the downloaded contents serve this launch from
        // memory.
        EXPECT_EQ(resultsOf(p).get("config").json()["from"], "server");
    }
    EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "package");  // the old copy, whole
    // Zero is recorded instead of 9500. The old copy on the disk would otherwise pass as version
    // 9500; with 0 against 9500 the next launch downloads the file again.
    EXPECT_EQ(store()["versions"]["config"]["config.json"], 0);
    auto config = make();
    Promise p = config->load();
    answer("versions_light.json", versions(9500, 7685));
    answer("config_9500.json", R"({"from":"server"})");
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "server");
}

TEST_F(ConfigAPIAppTest, TheLocalMainFileRedirectsTheServerAndTheVersionsName) {
    package.write("config/config.json", R"({"configUrl":"http://other.test/c/","versionUrl":"v2.json"})");
    auto config = make();
    // The promise is dropped, since only the address of the first request matters here.
    config->load();
    loop.drain();
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0]->address, "http://other.test/c/v2.json");
}

TEST_F(ConfigAPIAppTest, RedirectsThatAreNotAddressesOrPlainNamesAreIgnored) {
    package.write("config/config.json", R"({"configUrl":"file:///etc/","versionUrl":"../../x.json"})");
    auto config = make();
    config->load();
    loop.drain();
    ASSERT_EQ(server->calls.size(), 1u);
    // Neither entry is taken over: one is not an http address, the other climbs out of its folder.
    // The request goes where the constructor's arguments point.
    EXPECT_EQ(server->calls[0]->address, std::string(kServer) + "versions_light.json");
}

TEST_F(ConfigAPIAppTest, AVersionsFileWithoutTheConfigEntryFallsBackToStoredCopies) {
    firstLaunch();
    auto config = make();
    Promise p = config->load();
    // Valid JSON with no list of configuration files. It counts as a failed versions request, and
    // as the copies are whole, no retry follows.
    answer("versions_light.json", R"({"assets":{}})");
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(resultsOf(p).get("versions").json(), Json::parse(versions(9486, 7685)));
    EXPECT_EQ(server->calls.size(), 2u);  // one versions request per launch, nothing else
}

TEST_F(ConfigAPIAppTest, AFreshFileOfVersionZeroIsFetchedUnderItsPlainName) {
    auto config = make();
    Promise p = config->load();
    answer("versions_light.json", R"({"config":{"config.json":9486,"skins.json":7685,"extra.json":0}})");
    // The name is extra.json and not extra_0.json: a version of zero adds no suffix. The file is
    // in neither the package nor the storage, so the server has to supply it.
    answer("extra.json", R"({"extra":1})");
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(resultsOf(p).get("extra").json()["extra"], 1);
}

TEST_F(ConfigAPIAppTest, FileNamesFromTheServerThatAreNotPlainNamesAreDropped) {
    auto config = make();
    Promise p = config->load();
    answer("versions_light.json",
           R"({"config":{"config.json":9486,"skins.json":7685,"../../evil.json":5,"sub":{"x.json":2}}})");
    // Fulfilled with no further answers: the path that climbs upwards and the nested "sub" entry
    // are both skipped, and the two good files still load from the package.
    ASSERT_TRUE(p.isFulfilled());
    for (const auto& call : server->calls) EXPECT_EQ(call->address.find("evil"), std::string::npos);
    EXPECT_FALSE(fs::exists(storage.path / "evil.json"));
    EXPECT_FALSE(resultsOf(p).has("../../evil"));
}

TEST_F(ConfigAPIAppTest, BadServerRepliesCountAsFailedDownloads) {
    std::string wide = "{";
    // Builds {"k0":0,"k1":0,...}: the comma goes before each key but the first, which keeps the
    // text valid JSON.
    for (int i = 0; i < 100000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    wide += "}";
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {{"empty", ""},
                 {"garbage", "<html>oops</html>"},
                 {"too deep", std::string(100, '[')},
                 // 1.5 MB, under the size cap: refused by its width at once instead of hanging.
                 {"100k keys", wide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs again for each case, so the copies and the store are back at 9486 and 7685 before
        // the bad reply arrives.
        firstLaunch();
        auto config = make();
        Promise p = config->load();
        answer("versions_light.json", versions(9500, 7685));
        answer("config_9500.json", c.body);
        // The stored copies serve, the copy on the disk is untouched.
        ASSERT_TRUE(p.isFulfilled());
        EXPECT_EQ(resultsOf(p).get("config").json()["from"], "package");
        EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "package");
        // The number stays at 9486, so the next launch still sees 9500 as newer and tries again.
        EXPECT_EQ(store()["versions"]["config"]["config.json"], 9486);
        server->calls.clear();
    }
}

// A downloaded configuration that is not a record is refused like a failed download: the
// stored copies serve and stay as they are on the disk.
TEST_F(ConfigAPIAppTest, AConfigurationThatIsNotARecordIsRefused) {
    for (const char* body : {"[1]", "5", R"("text")", "null"}) {
        SCOPED_TRACE(body);
        firstLaunch();
        // Made after firstLaunch(), so the captured text belongs to this load.
        const testing_support::LogCapture logCapture;
        auto config = make();
        Promise p = config->load();
        answer("versions_light.json", versions(9500, 7685));
        answer("config_9500.json", body);
        ASSERT_TRUE(p.isFulfilled());
        EXPECT_EQ(resultsOf(p).get("config").json()["from"], "package");
        EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "package");
        EXPECT_EQ(store()["versions"]["config"]["config.json"], 9486);
        const std::string log = logCapture.added();
        // A null body must fall back like the others, but this message is not demanded for it.
        if (std::string(body) != "null") {
            EXPECT_NE(log.find("is not a record"), std::string::npos) << log;
        }
        server->calls.clear();
    }
    // A stored copy that is not a record is no copy: the package serves.
    firstLaunch();
    storage.write("config/config.json", "[1]");
    // With the server out of reach, the load has to choose between the bad copy and the package.
    online = false;
    auto config = make();
    Promise p = config->load();
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(resultsOf(p).get("config").json()["from"], "package");
    // The bad copy is passed over and not repaired: the packaged road writes nothing.
    EXPECT_EQ(storage.read("config/config.json"), "[1]");
}

TEST_F(ConfigAPIAppTest, EntriesOfTheWrongKindTakeThePackagedValue) {
    package.write("config/config.json", R"({"serverId":32,"from":"package","score":{"meter":0.02,"token":10}})");
    firstLaunch();
    const testing_support::LogCapture logCapture;
    auto config = make();
    Promise p = config->load();
    answer("versions_light.json", versions(9500, 7685));
    answer("config_9500.json", R"({"serverId":"32","from":"server","score":{"meter":[1],"token":12},"extra":"kept"})");
    ASSERT_TRUE(p.isFulfilled());
    const Json got = resultsOf(p).get("config").json();
    // Mended entry by entry against the packaged file. The text "32" becomes the number 32 and the
    // list under meter becomes 0.02, while token 12, "from" and the unknown "extra" stay as sent,
    // since their kinds fit or there is nothing to compare with.
    EXPECT_EQ(got, Json::parse(R"({"serverId":32,"from":"server","score":{"meter":0.02,"token":12},"extra":"kept"})"));
    // The mended form is what gets stored, so a later launch does not read the wrong kinds back.
    EXPECT_EQ(Json::parse(storage.read("config/config.json")), got);
    const std::string log = logCapture.added();
    EXPECT_NE(log.find("config.serverId is a text where a number belongs"), std::string::npos) << log;
    // The path in the message shows that the comparison goes down into nested records.
    EXPECT_NE(log.find("config.score.meter is a list where a number belongs"), std::string::npos) << log;
}

// The build check deleted the good copies when the store could not be read; now they stay.
TEST_F(ConfigAPIAppTest, ACorruptStoreNeverDeletesTheStoredCopies) {
    firstLaunch();
    const std::string copy = storage.read("config/config.json");
    // Unreadable, or entries of another kind than this loader writes (a number where the build
    // text belongs is no other build): kept aside, and the copies stay.
    for (const char* corrupt : {"{not json", "[1]", "{\"build\":", R"({"build":1.5})",
                                R"({"build":"1.5","versions":3})", R"({"build":"1.4","lastDate":"today"})"}) {
        SCOPED_TRACE(corrupt);
        // This is the store, at the root of the storage. The copy of the main file has the same
        // name but lies inside config/.
        storage.write("config.json", corrupt);
        online = false;
        // Construction alone reads the store and moves a bad one aside. The last case names
        // another build, "1.4", which would normally wipe the copies; its text in place of a
        // numeric date makes the whole store untrustworthy, so the build is not acted on.
        auto config = make();
        EXPECT_EQ(storage.read("config/config.json"), copy);
        EXPECT_TRUE(fs::exists(storage.path / "config/skins.json"));
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(storage.path)) {
            // Matched by its beginning, as the rest of the name is not fixed by this test.
            if (entry.path().filename().string().starts_with("config.json.unreadable-")) aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage.read(aside[0].filename()), corrupt);
        // Removed so that the next pass again finds exactly one such file.
        fs::remove(aside[0]);
        Promise p = config->load();
        loop.drain();
        ASSERT_TRUE(p.isFulfilled());
        // The stored copies were themselves made from the package by firstLaunch(), hence this
        // value.
        EXPECT_EQ(resultsOf(p).get("config").json()["from"], "package");
        EXPECT_EQ(storage.read("config/config.json"), copy);
    }
    // The next pass online writes the store afresh, and the copies are still there.
    online = true;
    auto config = make();
    Promise p = config->load();
    // Equal to the packaged numbers, so the store is rebuilt without a download.
    answer("versions_light.json", versions(9486, 7685));
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(store()["build"], "1.5");
    EXPECT_EQ(storage.read("config/config.json"), copy);
}

// The packaged files pass the record check too: a packaged main file that is not a record
// fails the load rather than reaching the game.
TEST_F(ConfigAPIAppTest, APackagedFileThatIsNotARecordFailsTheLoad) {
    for (const char* packaged : {"[1, 2]", "7", R"("config")"}) {
        SCOPED_TRACE(packaged);
        package.write("config/config.json", packaged);
        // No launch has filled the storage, so there is neither a server nor a copy to hide the
        // bad packaged file.
        online = false;
        const testing_support::LogCapture logCapture;
        auto config = make();
        Promise p = config->load();
        loop.drain();
        ASSERT_TRUE(p.isRejected());
        EXPECT_EQ(p.result().str(), lib::ConfigAPIApp::kUnavailable);
        EXPECT_TRUE(logCapture.has("is not a record"));
    }
}

// An ads entry is one rule or a list of rules: a server's record under "ads2" passes as it
// came, where a packaged list would otherwise replace it; any other kind is still mended.
TEST_F(ConfigAPIAppTest, AnAdsEntryPassesAsARecordOrAList) {
    package.write("config/config.json",
                  R"({"serverId":32,"from":"package","ads2":[{"frequency":[{"days":1,"minTime":120000}]}]})");
    const Json rule = Json::parse(R"({"frequency":[{"days":2,"minTime":60000}],"interstitial":[]})");
    struct Case {
        std::string sent;
        // What must come out: the record unchanged, the list unchanged, and for the number 5 the
        // packaged list in its place.
        Json expected;
    } cases[] = {
        {rule.dump(), rule},
        {"[" + rule.dump() + "]", Json::array({rule})},
        {"5", Json::parse(R"([{"frequency":[{"days":1,"minTime":120000}]}])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        firstLaunch();
        auto config = make();
        Promise p = config->load();
        answer("versions_light.json", versions(9500, 7685));
        answer("config_9500.json", R"({"serverId":32,"from":"server","ads2":)" + c.sent + "}");
        ASSERT_TRUE(p.isFulfilled());
        EXPECT_EQ(resultsOf(p).get("config").json()["ads2"], c.expected);
        // The stored copy has to agree with the result, or the next launch would see a different
        // entry.
        EXPECT_EQ(Json::parse(storage.read("config/config.json"))["ads2"], c.expected);
        // Drops the downloaded 9500 copy, so the next firstLaunch() fills the folder from the
        // package again.
        fs::remove_all(storage.path / "config");
        server->calls.clear();
    }
}

TEST(ConfigAPI, TheBaseRejectsItsLoadAsAbstract) {
    testing_support::ManualLoop loop;
    lib::ConfigAPI base("config", "", "versions_light.json", std::nullopt);
    Promise p = base.load();
    // The rejection is read only after the loop has run.
    loop.drain();
    EXPECT_EQ(p.result().str(), "abstract");
    EXPECT_TRUE(base.loadFirst());
    // The version goes between the name and its extension.
    EXPECT_EQ(lib::ConfigAPI::formatUriWithVersion("config.json", 9486), "config_9486.json");
}

}
