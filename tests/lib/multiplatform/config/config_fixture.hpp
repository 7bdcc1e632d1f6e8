/*
 * Gives each configuration test its own package and storage directories, a hand-driven loop and a
 * fake server that replies when told to. make() builds a loader over them, answer() lets the loop
 * run, settles one waiting request and lets the loop run again, and resultsOf() and store() read
 * the outcome. Loaders made in one test share the storage and the server, so making several in
 * turn plays out successive launches. The global directories are set before each test and reset
 * after it.
 */
#pragma once
// A packaged folder, a storage directory and a scripted configuration server for the
// configuration loader's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lib/loading/asset_names.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/promise/promise_group.hpp"
#include "platform/runtime/storage.hpp"
#include "support/fake_asset_fetcher.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

inline constexpr const char* kServer = "http://cfg.test/config/";
// The numbers equal versions(9486, 7685), the reply used when nothing should be downloaded.
inline constexpr const char* kPackagedVersions =
    R"({"assets":{"data":{"levels.json":8144}},"config":{"skins.json":7685,"config.json":9486}})";

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        lib::setPackagedDirectory(package.path);
        platform::setStorageDirectory(storage.path);
        package.write("config/versions_light.json", kPackagedVersions);
        package.write("config/config.json", R"({"serverId":32,"from":"package"})");
        package.write("config/skins.json", R"({"skins":{"list":[0],"from":"package"}})");
        server->readFiles = true;
    }
    void TearDown() override {
        lib::setPackagedDirectory({});
        platform::setStorageDirectory({});
    }

    std::unique_ptr<lib::ConfigAPIApp> make(const std::string& build = "1.5") {
        // The lambda reads the flag at each call, so a test can change it after the loader is
        // built.
        return std::make_unique<lib::ConfigAPIApp>(
            build, [this] { return online; }, "config", kServer, "versions_light.json", "config/config.json", server);
    }
    // The configuration number comes first in the arguments but second in the text: versions(9500,
    // 7685) raises config.json and leaves skins.json.
    static std::string versions(int config, int skins) {
        return R"({"assets":{"data":{"levels.json":8144}},"config":{"skins.json":)" + std::to_string(skins) +
               R"(,"config.json":)" + std::to_string(config) + "}}";
    }
    // The index of the first unanswered server call to `address`; -1 when there is none.
    int callTo(const std::string& address) const {
        for (std::size_t i = 0; i < server->calls.size(); ++i)
            if (server->calls[i]->address == address && server->calls[i]->deferred.promise().isPending())
                return static_cast<int>(i);
        return -1;
    }
    void answer(const std::string& name, const std::string& body) {
        // The request may still be queued on the loop, so it is given the chance to go out before
        // it is looked for.
        loop.drain();
        const int i = callTo(std::string(kServer) + name);
        // Ends this helper only; the calling test goes on with the failure recorded.
        ASSERT_GE(i, 0) << "never asked for " << name;
        server->reply(static_cast<std::size_t>(i), body);
        loop.drain();
    }
    static lib::ValueRecord resultsOf(const lib::Promise& p) {
        auto group = p.result().as<lib::PromiseGroup>();
        // A rejected or pending promise has no group and yields an empty record.
        return group ? group->results() : lib::ValueRecord{};
    }
    lib::Json store() const {
        platform::drainBackgroundWrites();  // the store is written off the loop's thread
        auto text = storage.read("config.json");
        // Parsing without exceptions: broken or missing text gives a discarded value instead of a
        // throw.
        return lib::Json::parse(text, nullptr, false);
    }
    // A first launch online against server versions equal to the packaged ones.
    void firstLaunch() {
        // The loader dies with this function, so later ones inherit just the files and the
        // recorded calls.
        auto config = make();
        lib::Promise p = config->load();
        answer("versions_light.json", versions(9486, 7685));
        ASSERT_TRUE(p.isFulfilled());
    }

    ManualLoop loop;
    TempDir package{"package"};
    TempDir storage{"storage"};
    // Shared with every loader from make(), which is why counts in the tests include earlier
    // launches.
    std::shared_ptr<FakeAssetFetcher> server = std::make_shared<FakeAssetFetcher>();
    bool online = true;
};

}
