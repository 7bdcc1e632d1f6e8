#pragma once
// The game profile's surroundings for a test: a manual clock, recording fakes in the registry,
// the shipped configuration's profile keys, and a profile in G.member.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "lib/utils/json.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/manual_loop.hpp"

namespace testing_support {

class ProfileTest : public ::testing::Test {
protected:
    static constexpr double kPeriod = 900000;  // the shipped lifeRecoverTime

    ProfileTest() {
        reg.game.config = lib::Json::parse(R"({
            "maxLives": 7, "lifeRecoverTime": 900000, "livesRequestDelay": 21600000, "nbLevel": 200,
            "costs": {"episodeBase": 0, "episodeRate": 10000, "episodePow": 2},
            "items": {"episode": 9},
            "skins": {"list": [0, 1, 3, 4, 5]}
        })");
        retune();
        profile = std::make_unique<game::Member>();
        game::G::member = profile.get();
    }

    // Reads the configuration into the tuning record again, as a new set-up would.
    void retune() {
        tuning = game::RunTuning::read(reg.game.config);
        game::G::tuning = &tuning;
    }
    double now() const { return loop.clock.epochMs(); }
    // Every call the fakes saw, in order, game object first.
    std::vector<std::string> calls() const {
        std::vector<std::string> all = reg.game.log.calls;
        for (const auto& c : reg.cui.log.calls) all.push_back("ui " + c);
        for (const auto& c : reg.facebook.log.calls) all.push_back("fb " + c);
        return all;
    }
    void clearCalls() {
        reg.game.log.calls.clear();
        reg.cui.log.calls.clear();
        reg.facebook.log.calls.clear();
    }
    // How many recorded calls begin with `prefix`.
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& c : calls()) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    ManualLoop loop;
    ScopedRegistry reg;
    game::RunTuning tuning = game::RunTuning::packaged();
    std::unique_ptr<game::Member> profile;
};

}
