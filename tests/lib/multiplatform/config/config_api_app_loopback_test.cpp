// The configuration loader over real HTTP, against a loopback configuration server whose
// versions file and files can be made to fail.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "lib/loading/asset_names.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/runtime/storage.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_dir.hpp"

using lib::Json;
using lib::Promise;
using testing_support::LoopbackServer;

namespace {

// Against the packaged 9486, only config.json is raised here, to 9500, while skins.json stays at
// 7685. That is why the server below has a route for config_9500.json and none for skins.
constexpr const char* kVersions = R"({"config":{"skins.json":7685,"config.json":9500}})";

// What the server answers for one path: "ok", "404", "500", "empty", "garbage" or "slow".
struct Faults {
    // The HTTP handlers run on the server's threads while the test thread changes the modes, so
    // both strings are read and written under this lock.
    std::mutex mutex;
    std::string versions = "ok";
    std::string config = "ok";
    // Returns a copy made under the lock, so the handler keeps no reference into a string the test
    // may replace. Any name other than "versions" gets the config mode.
    std::string get(const std::string& which) {
        std::lock_guard lock(mutex);
        return which == "versions" ? versions : config;
    }
};

void answer(LoopbackServer& self, const std::string& mode, const std::string& body, httplib::Response& res) {
    if (mode == "404") {
        res.status = 404;
    } else if (mode == "500") {
        res.status = 500;
    } else if (mode == "empty") {
        res.set_content("", "application/json");
    } else if (mode == "garbage") {
        res.set_content("<html><body>proxy error</body></html>", "text/html");
    } else if (mode == "slow") {
        // Longer than both the 400 and 600 limits set in load(), so the client gives up before the
        // body, which is good in itself, is sent.
        self.sleepInHandler(1500);
        res.set_content(body, "application/json");
    } else {
        res.set_content(body, "application/json");
    }
}

class ConfigLoopbackTest : public ::testing::Test {
protected:
    // Both directories are global settings, so they have to be in place before load() builds a
    // loader.
    void SetUp() override {
        lib::setPackagedDirectory(package.path);
        platform::setStorageDirectory(storage.path);
        package.write("config/versions_light.json", R"({"config":{"skins.json":7685,"config.json":9486}})");
        package.write("config/config.json", R"({"from":"package"})");
        package.write("config/skins.json", R"({"skins":{"list":[0]}})");
    }
    void TearDown() override {
        lib::setPackagedDirectory({});
        platform::setStorageDirectory({});
    }
    // Copies of an earlier launch of this build, at the packaged versions.
    void storedCopies() {
        storage.write("config/config.json", R"({"from":"storage"})");
        storage.write("config/skins.json", R"({"skins":{"list":[0]}})");
        // This record sits beside the copies, not among them. Its build has to equal the "1.5"
        // passed in load(), because the loader wipes the copies of another build when it is
        // constructed.
        lib::LocalData store("config");
        store.data = {{"build", "1.5"},
                      {"versions", Json::parse(R"({"config":{"skins.json":7685,"config.json":9486}})")}};
        ASSERT_TRUE(store.save());
    }
    Promise load() {
        // The loader is held in the fixture so that it stays alive after this function returns. A
        // second call in the same test replaces it, which acts as a new launch over the same
        // storage.
        m_config = std::make_unique<lib::ConfigAPIApp>(
            "1.5", [] { return true; }, "config", server.url("/config/"), "versions_light.json", "config/config.json");
        m_config->setTimeouts({400, 600});
        Promise p = m_config->load();
        // Real sockets need real time, so the loop runs until the promise settles or 15 seconds
        // pass. A promise still pending then is recorded as a failure here and returned as it is.
        EXPECT_TRUE(http.loop.runUntil([&] { return !p.isPending(); }, 15'000));
        return p;
    }
    static lib::ValueRecord resultsOf(const Promise& p) {
        auto group = p.result().as<lib::PromiseGroup>();
        // A rejected load holds no group; the empty record lets the caller's checks fail without a
        // null dereference.
        return group ? group->results() : lib::ValueRecord{};
    }

    testing_support::TempDir package{"package"};
    testing_support::TempDir storage{"storage"};
    // Declared before the server, whose handlers read it, so it is destroyed after the server.
    Faults faults;
    LoopbackServer server{[this](LoopbackServer& self, httplib::Server& s) {
        s.Get("/config/versions_light.json", [this, &self](const httplib::Request&, httplib::Response& res) {
            answer(self, faults.get("versions"), kVersions, res);
        });
        s.Get("/config/config_9500.json", [this, &self](const httplib::Request&, httplib::Response& res) {
            answer(self, faults.get("config"), R"({"from":"server"})", res);
        });
    }};
    // Members are destroyed in reverse order: first the loader, then this transport, then the
    // server.
    testing_support::HttpTestTransport http;
    std::unique_ptr<lib::ConfigAPIApp> m_config;
};

TEST_F(ConfigLoopbackTest, ARaisedFileComesFromTheServer) {
    storedCopies();
    Promise p = load();
    ASSERT_TRUE(p.isFulfilled()) << p.result().toString();
    EXPECT_EQ(resultsOf(p).get("config").json()["from"], "server");
    EXPECT_EQ(resultsOf(p).get("versions").json(), Json::parse(kVersions));
    // The download also replaces the stored copy, so a later launch can use it without the server.
    EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "server");
}

TEST_F(ConfigLoopbackTest, ServerFaultsFallBackToTheStoredCopies) {
    struct Case {
        const char* which;
        const char* mode;
    } cases[] = {
        {"versions", "404"}, {"versions", "500"}, {"versions", "empty"}, {"versions", "garbage"}, {"versions", "slow"},
        {"config", "404"},   {"config", "500"},   {"config", "empty"},   {"config", "garbage"},   {"config", "slow"},
    };
    // Ten passes, each breaking one of the two requests and leaving the other "ok". storedCopies()
    // runs anew each time, so no pass depends on what the one before wrote.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.which) + " " + c.mode);
        storedCopies();
        {
            // The inner block frees the lock before load() runs the loop. A handler needs the same
            // mutex to pick its answer, and would otherwise be stuck until the client timed out.
            std::lock_guard lock(faults.mutex);
            faults.versions = std::string(c.which) == "versions" ? c.mode : "ok";
            faults.config = std::string(c.which) == "config" ? c.mode : "ok";
        }
        Promise p = load();
        ASSERT_TRUE(p.isFulfilled()) << p.result().toString();
        auto results = resultsOf(p);
        EXPECT_EQ(results.get("config").json()["from"], "storage");
        // The reported versions are the stored ones too. Even when the server's list arrived and
        // only config_9500.json failed, 9500 is not reported next to the contents of 9486.
        EXPECT_EQ(results.get("versions").json()["config"]["config.json"], 9486);
        EXPECT_EQ(Json::parse(storage.read("config/config.json"))["from"], "storage");
    }
}

// storedCopies() is not called, so the storage is empty and the packaged files are the one source
// left once the versions request fails.
TEST_F(ConfigLoopbackTest, ANewInstallWithTheServerDownTakesThePackage) {
    {
        std::lock_guard lock(faults.mutex);
        faults.versions = "500";
    }
    Promise p = load();
    ASSERT_TRUE(p.isFulfilled()) << p.result().toString();
    EXPECT_EQ(resultsOf(p).get("config").json()["from"], "package");
}

}
