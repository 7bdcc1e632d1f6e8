// The real game object under the game profile: CMain on temporary storage, with the
// stand-alone server client and with the REST client against a loopback server.
#include "game/controller/c_main.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "game/controller/run_assembly.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "lib/minigames/fake_game_server.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/model/mini_game_tutorial.hpp"
#include "lib/minigames/server_fixture.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "support/fake_app_stage.hpp"
#include "support/game/level_files.hpp"
#include "support/game/rest_server.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/http_test_transport.hpp"
#include "support/manual_loop.hpp"

using game::CMain;
using game::G;
using lib::Json;
using lib::Promise;

namespace {

using testing_support::ConnectedNetwork;
using testing_support::RestServer;

// The game object through its boot as far as it goes: configuration, server client, ready().
void boot(CMain& main) {
    main.config()["sharedVersion"] = 3;
    ASSERT_TRUE(main.init().isFulfilled());
    main.ready();
}

}

TEST(CMain, IsTheRegistrysGameObjectAndFillsTheRunInOrder) {
    testing_support::ManualLoop loop;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    testing_support::ScopedRegistry registry;
    testing_support::FakeAppStage stage;
    {
        CMain main(CMain::kBuild, stage);
        boot(main);
        EXPECT_EQ(G::game, &main.gameObject());
        ASSERT_NE(main.run(), nullptr);
        EXPECT_EQ(G::member, &main.run()->member);
        EXPECT_EQ(G::crun, main.run()->crun.get());
        EXPECT_EQ(G::cmap, main.run()->cmap.get());
        EXPECT_EQ(G::cpowerup, main.run()->powerup.get());
        EXPECT_EQ(G::runner(), nullptr);
        EXPECT_EQ(G::worldZ, 0);
        // The registry's tutorial is the game object's own; without a screen the run keeps the
        // registry's screens.
        EXPECT_EQ(dynamic_cast<lib::MiniGameTutorial*>(G::tutorial), main.tutorial);
        EXPECT_EQ(G::screens, &registry.cui);
        // One account record: the one the server client fills is the one the run reads.
        EXPECT_EQ(&G::game->account(), main.member().get());
        EXPECT_EQ(&G::game->config, &main.config());
        EXPECT_TRUE(main.isValidLang("pt"));
        EXPECT_FALSE(main.isValidLang("it"));
    }
    EXPECT_EQ(G::crun, game::RegistrySnapshot::initial().crun);
    EXPECT_EQ(G::cmap, game::RegistrySnapshot::initial().cmap);
}

TEST(CMain, ConfigurationHookTurnsAds2IntoAds) {
    testing_support::ManualLoop loop;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    testing_support::FakeAppStage stage;
    struct Case {
        const char* name;
        Json file;
        Json ads;
    };
    const Case cases[] = {
        {"both", Json{{"ads", {{"a", 1}}}, {"ads2", {{"b", 2}}}}, Json{{"b", 2}}},
        {"no ads2", Json{{"ads", {{"a", 1}}}}, Json()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMain main(CMain::kBuild, stage);
        main.config() = c.file;
        ASSERT_TRUE(main.init().isFulfilled());
        EXPECT_EQ(main.config()["ads"], c.ads);
        EXPECT_FALSE(main.config().contains("ads2"));
    }
}

TEST(CMain, ProfileSaveThroughTheStandAloneClientWritesTheAccountStore) {
    testing_support::ManualLoop loop;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    testing_support::ScopedRegistry registry;
    testing_support::FakeAppStage stage;
    Json saved;
    {
        CMain main(CMain::kBuild, stage);
        boot(main);
        Promise connected = main.server->connection();
        loop.drain();
        ASSERT_TRUE(connected.isFulfilled());
        G::member->addTokens(1234);
        G::member->unlockedLevel = 12;
        for (bool force : {false, true}) {
            SCOPED_TRACE(force ? "sent" : "local");
            G::member->tokens += 1;
            G::member->save(force);
            loop.drain();
            saved = G::member->toJSON();
            // As text: the profile holds a NaN date, which never equals itself.
            EXPECT_EQ(main.account().data.dump(), saved.dump());
        }
    }
    // A new boot on the same storage reads the profile back from the account's store.
    CMain next(CMain::kBuild, stage);
    boot(next);
    EXPECT_EQ(next.account().data.dump(), saved.dump());
    EXPECT_EQ(G::member->tokens, 1236u);
    EXPECT_EQ(G::member->unlockedLevel, 12u);
}

TEST(CMain, ProfileSaveThroughTheRestClientSendsTheDifference) {
    RestServer server;
    testing_support::HttpTestTransport transport;
    testing_support::TempStorage storage;  // after the loop: the storage folder is its setting
    testing_support::ScopedRegistry registry;
    testing_support::FakeAppStage stage;
    auto settled = [&](const Promise& p) { return transport.loop.runUntil([&] { return !p.isPending(); }, 10'000); };

    CMain main(CMain::kBuild, stage);
    main.external().network = std::make_unique<ConnectedNetwork>();
    main.server = std::make_unique<lib::MiniGameServer>();
    main.config()["restUrl"] = server.http.url("");
    boot(main);
    Promise connected = main.server->connection();
    ASSERT_TRUE(settled(connected));
    ASSERT_TRUE(connected.isFulfilled()) << connected.result().toString();

    G::member->unlockedLevel = 7;
    G::member->save(true);
    ASSERT_TRUE(transport.loop.runUntil([&] { return !main.server->busy(); }, 10'000));
    G::member->addTokens(250);
    G::member->save(true);
    ASSERT_TRUE(transport.loop.runUntil(
        [&] {
            std::lock_guard lock(server.mutex);
            return server.game.paths.size() >= 3 && !main.server->busy();
        },
        10'000));

    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.game.paths.back(), "/save");
    // The second save carries only what changed since the first was acknowledged.
    Json delta = Json::parse(server.game.forms.back().at("data"), nullptr, false);
    ASSERT_TRUE(delta.is_object()) << server.game.forms.back().at("data");
    EXPECT_TRUE(delta.contains("tokens"));
    EXPECT_FALSE(delta.contains("unlockedLevel"));
    EXPECT_FALSE(delta.contains("lives"));
    // And the server's copy holds the profile's progress.
    const Json& held = server.game.accounts.at(main.account().memberId).data;
    EXPECT_EQ(held["tokens"], 250);
    EXPECT_EQ(held["unlockedLevel"], 7);
}

TEST(CMain, GenerateWritesALevelLineForEachStoryLevelFrom100To199) {
    testing_support::ManualLoop loop;
    testing_support::ScopedRegistry registry;
    ASSERT_TRUE(testing_support::loadPackagedLevels());
    const std::string text = CMain::generate();
    std::size_t lines = 0;
    for (std::size_t at = text.find("\n\t\""); at != std::string::npos; at = text.find("\n\t\"", at + 1)) ++lines;
    EXPECT_EQ(lines, 100u);
    EXPECT_NE(text.find("\"100\": {"), std::string::npos);
    EXPECT_NE(text.find("\"199\": {"), std::string::npos);
    EXPECT_EQ(text.find("\"200\""), std::string::npos);
    // A line parses as JSON once its trailing comma is dropped.
    const std::size_t first = text.find('{'), end = text.find('}', first);
    lib::Json row = lib::Json::parse(text.substr(first, end - first + 1), nullptr, false);
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row["length"], 5000 + 200 * 100);
    EXPECT_DOUBLE_EQ(row["difficulty"].get<double>(), 19);
}
