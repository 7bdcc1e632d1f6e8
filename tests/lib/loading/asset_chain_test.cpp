// The game's chain: packaged files, then the download cache, then the asset server (a
// scripted fetcher here), with the asset manager's versioned names.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "lib/loading/asset_names.hpp"
#include "lib/loading/local_folder.hpp"
#include "lib/loading/local_save_folder.hpp"
#include "lib/loading/remote_folder.hpp"
#include "platform/runtime/storage.hpp"
#include "support/fake_asset_fetcher.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_dir.hpp"

using lib::Json;
using lib::Promise;

namespace {

// Once flattened, these nested groups become keys such as "assets/data/levels.json" with the value
// 8144. That is the number the tests below compare configured versions with.
constexpr const char* kPackagedVersions =
    R"({"assets":{"data":{"generators.json":7536,"levels.json":8144,"patterns.json":8144}},)"
    R"("config":{"skins.json":7685,"config.json":9486}})";

// Holds two scratch folders, a scripted server and the configured versions that a chain built by
// chain() works on. A test keeps its chain in a local variable, so the chain goes before the
// fixture does and the `this` captured by its callbacks stays valid.
class AssetChainTest : public ::testing::Test {
protected:
    // Both directories are settings of the whole process, not of a folder object. The levels file
    // names its source in "from", which is how a test tells the packaged copy from a server reply.
    void SetUp() override {
        lib::setPackagedDirectory(package.path);
        platform::setStorageDirectory(storage.path);
        package.write("config/versions_light.json", kPackagedVersions);
        package.write("data/levels.json", R"({"from":"package"})");
    }
    // The settings would outlive the fixture, so they are cleared to keep a later test from using
    // this test's folders.
    void TearDown() override {
        lib::setPackagedDirectory({});
        platform::setStorageDirectory({});
    }

    // An unlisted uri counts as version 0, which formatUri takes as "no version". The map is read
    // at each call, so a test may change a version after the chain is built.
    std::uint32_t versionOf(const std::string& uri) {
        auto it = configured.find(uri);
        return it == configured.end() ? 0 : it->second;
    }
    // What the asset manager's naming does: a configured version above 0 names the file.
    std::string formatUri(const std::string& uri) {
        const std::uint32_t v = versionOf(uri);
        // With 8200 configured, "data/levels.json" becomes "data/levels_8200.json"; with 0 it
        // keeps its plain name.
        return v > 0 ? lib::AssetNames::versioned(uri, v) : uri;
    }

    // Each folder is handed to the one before it as its fallback and is owned by it, so the
    // returned head keeps the whole chain alive.
    std::unique_ptr<lib::LocalFolder> chain() {
        lib::AssetFolderOptions remote;
        remote.url = "http://static.test/assets/";
        remote.formatUri = [this](lib::AssetFolder&, const std::string& u) { return formatUri(u); };
        remote.fetcher = server;
        lib::AssetFolderOptions cache;
        cache.url = "assets/";
        // Cache and server must name a file the same way. A download is stored under its version,
        // so a raised version looks for a different file and never picks up the older copy.
        cache.formatUri = remote.formatUri;
        cache.fetcher = files;
        lib::AssetFolderOptions head;
        // The head has no formatUri, since packaged files carry plain names. It decides by
        // getVersion instead: the configured version is compared with the packaged one.
        head.url = "assets/";
        head.localVersionUrl = "config/versions_light.json";
        head.getVersion = [this](lib::AssetFolder&, const std::string& u) { return versionOf(u); };
        head.fetcher = files;
        return std::make_unique<lib::LocalFolder>(
            head, std::make_unique<lib::LocalSaveFolder>(cache, std::make_unique<lib::RemoteFolder>(remote)));
    }

    // Asks for the levels with versions set and 8200 configured, newer than the package's 8144;
    // drained once, so the download it needs has been asked for.
    Promise loadNewerLevels(lib::LocalFolder& head) {
        // This reads the packaged version table, which must be known before the load so that 8200
        // has 8144 to be compared with. It throws when that file is absent.
        head.setVersions(Json::object());
        configured["data/levels.json"] = 8200;
        Promise p = head.load("data/levels.json");
        loop.drain();
        return p;
    }

    testing_support::ManualLoop loop;
    testing_support::TempDir package{"package"};
    testing_support::TempDir storage{"storage"};
    // Shared with the remote folder, so a test can script replies and inspect requests while the
    // chain uses the same object.
    std::shared_ptr<testing_support::FakeAssetFetcher> server = std::make_shared<testing_support::FakeAssetFetcher>();
    std::shared_ptr<lib::FileFetcher> files = std::make_shared<lib::FileFetcher>();
    std::map<std::string, std::uint32_t> configured;
};

TEST_F(AssetChainTest, BeforeAnyVersionsEverythingComesFromThePackage) {
    auto head = chain();
    Promise p = head->load("data/levels.json");
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(p.result().json()["from"], "package");
    // An untouched call list shows that the package answered alone, with no request made on the
    // side.
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(AssetChainTest, PackagedVersionAtLeastTheConfiguredOneReadsThePackage) {
    auto head = chain();
    head->setVersions(Json::object());
    EXPECT_EQ(head->packagedVersions()["assets/data/levels.json"], 8144);
    // Covers the equal case (8144 against 8144) and the older one (8144 against 8000). Only a
    // configured version above the packaged one leaves the package.
    for (std::uint32_t version : {8144u, 8000u}) {
        configured["data/levels.json"] = version;
        Promise p = head->load("data/levels.json");
        loop.drain();
        ASSERT_TRUE(p.isFulfilled()) << version;
        EXPECT_EQ(p.result().json()["from"], "package");
    }
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(AssetChainTest, ANewerVersionIsDownloadedUnderItsVersionedNameAndCached) {
    auto head = chain();
    Promise first = loadNewerLevels(*head);
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0]->address, "http://static.test/assets/data/levels_8200.json");
    server->reply(0, R"({"from":"server"})");
    loop.drain();
    ASSERT_TRUE(first.isFulfilled());
    EXPECT_EQ(first.result().json()["from"], "server");
    // What is stored is the reply's text as it came, under the cache url and the versioned name.
    EXPECT_EQ(storage.read("assets/data/levels_8200.json"), R"({"from":"server"})");

    // Second time: the cache serves it, no transfer.
    Promise second = head->load("data/levels.json");
    loop.drain();
    ASSERT_TRUE(second.isFulfilled());
    EXPECT_EQ(second.result().json()["from"], "server");
    // The count is still the one from the first load, so the second result can only have come from
    // storage.
    EXPECT_EQ(server->calls.size(), 1u);
}

TEST_F(AssetChainTest, ACachedFileThatNoLongerDecodesIsFetchedAgainAndReplaced) {
    // The name has to be exactly the one the cache will look up for 8200, or the load would be a
    // plain miss and the broken file would never be read.
    storage.write("assets/data/levels_8200.json", "{broken");
    auto head = chain();
    Promise p = loadNewerLevels(*head);
    // The request shows that an undecodable copy is treated like a missing one instead of failing
    // the load.
    ASSERT_EQ(server->calls.size(), 1u);
    server->reply(0, R"({"from":"server"})");
    loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(storage.read("assets/data/levels_8200.json"), R"({"from":"server"})");
}

TEST_F(AssetChainTest, ABrokenCacheAndAFailedFetchGiveContentNullAndKeepTheFile) {
    storage.write("assets/data/levels_8200.json", "{broken");
    auto head = chain();
    Promise p = loadNewerLevels(*head);
    server->reply(0, "<html>garbage</html>");
    loop.drain();
    ASSERT_TRUE(p.isRejected());
    // The reason is that of the failed download, given as plain text and not as an error record.
    EXPECT_EQ(p.result().str(), "content_null");
    // A download that does not decode never takes a place in the cache.
    EXPECT_EQ(storage.read("assets/data/levels_8200.json"), "{broken");
}

TEST_F(AssetChainTest, CancellingADownloadStoresNothing) {
    auto head = chain();
    Promise p = loadNewerLevels(*head);
    // By now the head has passed the load on, so it is the cache folder that has it pending. It is
    // addressed by the plain uri, not by the versioned file name.
    auto* cache = head->fallback();
    ASSERT_TRUE(cache->isLoading("data/levels.json"));
    cache->cancel("data/levels.json");
    loop.drain();
    // One cancel on the cache travels both ways: up to the promise the head gave out, and down to
    // the transfer on the server.
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(p.result().str(), "cancelled");
    EXPECT_TRUE(server->calls[0]->cancelled);
    EXPECT_FALSE(std::filesystem::exists(storage.path / "assets/data/levels_8200.json"));
}

TEST_F(AssetChainTest, AMissingPackagedFileFailsWithoutTryingTheFallback) {
    auto head = chain();
    Promise p = head->load("lang/xx.json");
    loop.drain();
    // A second turn gives a fallback load, had one been started, the chance to reach the server
    // before the call list is checked.
    loop.drain();
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(p.result().json()["type"], "ioError");
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(AssetChainTest, NamesThatLeaveTheirFolderAreRefused) {
    auto head = chain();
    // Three ways out of a folder: climbing at once, climbing after going down one level ("data"
    // undoes only the first ".."), and an absolute path.
    for (const char* uri : {"../secret.json", "data/../../x.json", "/etc/passwd"}) {
        SCOPED_TRACE(uri);
        Promise p = head->load(uri);
        loop.drain();
        ASSERT_TRUE(p.isRejected());
        EXPECT_EQ(p.result().str(), "content_null");
    }
    lib::LocalSaveFolder cache([] {
        lib::AssetFolderOptions o;
        o.url = "assets/";
        return o;
    }());
    // An empty path is the sign that a name is refused, so callers must test for it before using
    // the result.
    EXPECT_TRUE(cache.cachePath("../x.json").empty());
    EXPECT_EQ(cache.cachePath("data/levels_8144.json"), storage.path / "assets/data/levels_8144.json");
    // Outside addresses, and names with other marks, are kept under a hash.
    EXPECT_EQ(cache.cachePath("https://h/12/picture?width=50&height=50").parent_path(), storage.path / "assets");
    // Only the parent can be compared, as the file's own name is a hash. It also shows that
    // slashes in an address create no subfolders.
    EXPECT_EQ(cache.cachePath("a%20b?x=1&y=2&z=3").parent_path(), storage.path / "assets");
}

TEST_F(AssetChainTest, PackagedVersionNamesThatCouldBePathsOnlyAreKept) {
    package.write("config/versions_light.json", R"({"assets":{"..":{"x.json":9},"data":{"a b.json":3,"ok.json":4}}})");
    auto head = chain();
    head->setVersions(Json::object());
    // Comparing the whole object proves the other two are gone: "assets/../x.json" would climb,
    // and "a b.json" holds a space.
    EXPECT_EQ(head->packagedVersions(), Json({{"assets/data/ok.json", 4}}));
}

TEST_F(AssetChainTest, AMissingPackagedVersionsFileIsAnError) {
    std::filesystem::remove(package.path / "config/versions_light.json");
    // Building the chain does not need the versions file; the error comes from setVersions, which
    // is why only that call stands inside the try.
    auto head = chain();
    try {
        head->setVersions(Json::object());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "config/versions_light.json is missing");
    }
}

}
