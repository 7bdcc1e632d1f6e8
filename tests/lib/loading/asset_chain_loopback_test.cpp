// The remote end of the asset chain over real HTTP, against a loopback server with faults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lib/loading/asset_names.hpp"
#include "lib/loading/local_save_folder.hpp"
#include "lib/loading/remote_folder.hpp"
#include "platform/runtime/storage.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_dir.hpp"

using lib::Json;
using lib::Promise;
using testing_support::LoopbackServer;

namespace {

// The paths start with /assets/ because the remote folder in the fixture is given that base URL.
void routes(LoopbackServer& self, httplib::Server& s) {
    s.Get("/assets/data/levels_8200.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"levels":[{"id":0}]})", "application/json");
    });
    s.Get("/assets/missing.json", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/assets/broken.json", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // This is a success at the HTTP level, so the fault has to be found in the content.
    s.Get("/assets/empty.json",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    s.Get("/assets/garbage.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("\x89PNG not json at all", "application/json");
    });
    // The handler runs after this function has returned, so it captures the server object itself.
    // Its 1500 wait is well beyond the 400 limit used for the faults.
    s.Get("/assets/slow.json", [&self](const httplib::Request&, httplib::Response& res) {
        self.sleepInHandler(1500);
        res.set_content("[1]", "application/json");
    });
}

class AssetChainLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setStorageDirectory(storage.path); }
    // The storage directory is set outside the fixture, so it is reset here, while the temporary
    // folder still exists.
    void TearDown() override { platform::setStorageDirectory({}); }

    // Builds the chain with the saving folder in front and the remote one behind it. The time
    // limit is given to the remote end alone.
    std::unique_ptr<lib::LocalSaveFolder> cache(std::uint32_t timeoutMs = 0) {
        lib::AssetFolderOptions remote;
        remote.url = server.url("/assets/");
        remote.timeout = timeoutMs;
        lib::AssetFolderOptions local;
        local.url = "assets/";
        return std::make_unique<lib::LocalSaveFolder>(local, std::make_unique<lib::RemoteFolder>(remote));
    }
    // Returns false if the promise is still pending after 10 seconds, so a hung load fails the
    // test instead of blocking it.
    bool settle(const Promise& p) {
        return http.loop.runUntil([&] { return !p.isPending(); }, 10'000);
    }

    testing_support::TempDir storage{"storage"};
    LoopbackServer server{routes};
    testing_support::HttpTestTransport http;
};

TEST_F(AssetChainLoopbackTest, AVersionedFileIsDownloadedIntoTheCache) {
    auto folder = cache();
    Promise p = folder->load("data/levels_8200.json");
    ASSERT_TRUE(settle(p));
    ASSERT_TRUE(p.isFulfilled()) << p.result().toString();
    EXPECT_EQ(p.result().json()["levels"][0]["id"], 0);
    EXPECT_EQ(storage.read("assets/data/levels_8200.json"), R"({"levels":[{"id":0}]})");
    // The count is taken after the first load, so any further request would show as a difference.
    const int asked = server.requestCount();
    Promise again = folder->load("data/levels_8200.json");
    ASSERT_TRUE(settle(again));
    EXPECT_TRUE(again.isFulfilled());
    EXPECT_EQ(server.requestCount(), asked);  // served by the cache
}

TEST_F(AssetChainLoopbackTest, FaultsOfTheServer) {
    struct Case {
        const char* uri;
        const char* reason;  // the rejection's text, or its type
        int requests;        // a failed exchange is tried once more
    } cases[] = {
        {"missing.json", "ioError", 2},      {"broken.json", "ioError", 2}, {"empty.json", "content_null", 1},
        {"garbage.json", "content_null", 1}, {"slow.json", "timeout", 1},
    };
    // One folder serves every row, so a failed load must not spoil the next.
    auto folder = cache(400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const int before = server.requestCount();
        Promise p = folder->load(c.uri);
        ASSERT_TRUE(settle(p));
        ASSERT_TRUE(p.isRejected());
        const lib::Value& r = p.result();
        EXPECT_EQ(r.isString() ? r.str() : r.json().value("type", ""), c.reason);
        // The 404 and 500 are asked for twice, while unusable content and a time-out are not
        // retried.
        EXPECT_EQ(server.requestCount() - before, c.requests);
        // A file left behind by a failed load could be served from the cache later.
        EXPECT_FALSE(std::filesystem::exists(storage.path / "assets" / c.uri));
    }
}

}
