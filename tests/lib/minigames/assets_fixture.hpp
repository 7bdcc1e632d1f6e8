#pragma once
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "lib/loading/remote_folder.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/fake_app_stage.hpp"
#include "support/fake_asset_fetcher.hpp"
#include "support/manual_loop.hpp"

namespace testing_support {

// A game object on a fake stage and a manual loop, with the desktop device (an installed app
// whose window can be minimised, exit recorded) and an asset folder at a fake server whose
// transfers the test answers. `Manager` is the asset manager under test, booted as the game
// object's boot does: init, setupFolder, setup.
template <class Manager>
struct AssetsWorld {
    ManualLoop loop;
    FakeAppStage stage;
    platform::TweenManager tweens;
    std::shared_ptr<platform::FontRegistry> fonts = std::make_shared<platform::FontRegistry>();
    std::shared_ptr<FakeAssetFetcher> fetcher = std::make_shared<FakeAssetFetcher>();
    std::shared_ptr<lib::RemoteFolder> folder;
    lib::MiniGame game{"1.5", stage};
    int exits = 0;
    int mutes = 0;
    int unmutes = 0;
    std::unique_ptr<Manager> assets;

    AssetsWorld() {
        game.external().device = std::make_unique<lib::DeviceAPIDesktop>(stage, [this] { ++exits; });
        lib::AssetFolderOptions options;
        options.url = "http://cdn/";
        options.fetcher = fetcher;
        options.retry = false;
        folder = std::make_shared<lib::RemoteFolder>(std::move(options));
        assets = std::make_unique<Manager>(lib::MiniGameAssetsContext{loop.loop, tweens, fonts});
        assets->referenceWidth = 640;
        assets->referenceHeight = 960;
        assets->muteSounds = [this](bool muted) { ++(muted ? mutes : unmutes); };
        game.assets = assets.get();
    }

    void boot() {
        assets->init(game);
        assets->setupFolder(folder);
        (void)assets->setup();
        loop.drain();
    }

    static std::string fileBytes(const std::string& name) {
        std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

}
