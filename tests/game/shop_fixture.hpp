#pragma once
// The shop's surroundings for a test: the profile fixture over the shipped configuration
// (config.json with skins.json merged in, as the configuration load gives them), the
// visible power-ups at level 0, and the shop set up on the profile with a recording preview.
#include <fstream>
#include <string>
#include <vector>

#include "game/controller/c_shop.hpp"
#include "game/model/profile_fixture.hpp"
#include "game/services/shirt_preview.hpp"
#include "support/asset_files.hpp"

namespace testing_support {

struct FakeShirtPreview : game::ShirtPreview {
    std::vector<std::string> calls;
    void previewSkin(std::uint32_t skinId) override { calls.push_back("previewSkin " + std::to_string(skinId)); }
    void unloadSkins() override { calls.push_back("unloadSkins"); }
};

class ShopTest : public ProfileTest {
protected:
    ShopTest() {
        lib::Json config = readAssetJson("config/config.json");
        config["skins"] = readAssetJson("config/skins.json")["skins"];
        reg.game.config = config;
        profile = std::make_unique<game::Member>();
        game::G::member = profile.get();
        for (const char* name : {"bonus", "boots", "magnet"}) {
            profile->powerups.push_back(std::make_shared<game::Powerup>(name, 0, 7, 1));
        }
        shop.setup(profile.get(), &preview);
        game::G::cshop = &shop;
        game::G::csound = &sound;
    }
    std::vector<std::string> allCalls() const {
        std::vector<std::string> all = calls();
        for (const auto& c : sound.log.calls) all.push_back("sound " + c);
        for (const auto& c : preview.calls) all.push_back("3d " + c);
        return all;
    }

    FakeShirtPreview preview;
    FakeCSound sound;
    game::CShop shop;
};

}
