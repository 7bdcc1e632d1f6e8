/*
 * Builds and boots the desktop game from a packaged folder and a set of platform pieces. Pictures
 * can be prefetched and fonts registered beforehand; startDesktopGame then fills a new CMain and
 * its hub and calls init last, because the boot works with what has been put in place by then. The
 * boot ends later, through a promise that the caller gets together with the game object.
 */
#include "game/desktop_start_up.hpp"

#include <algorithm>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "game/controller/c_assets.hpp"
#include "game/controller/c_main.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/config/config_api_app.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/network/network_api_desktop.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "platform/runtime/browser.hpp"
#include "platform/runtime/picture_decoder.hpp"
#include "platform/runtime/storage.hpp"

namespace game {

namespace {

lib::Logger& log() { return lib::Log::use("DesktopStartUp"); }

constexpr const char* kBackgroundPicture = "images/background.png";
constexpr const char* kLoadingPicture = "images/loading.png";
constexpr const char* kSkyBoxPicture = "3d/skybox.jpg";
constexpr const char* kAtlasFolder = "atlases";

// A picture that cannot be decoded gives null and a warning, so the start goes on without it.
std::shared_ptr<platform::Bitmap> packagedPicture(const std::filesystem::path& assets, const std::string& name) {
    auto loaded = platform::PictureDecoder::current().takeFile(assets / name);
    if (auto* error = std::get_if<std::string>(&loaded)) {
        log().warn("no packaged picture", name, *error);
        return nullptr;
    }
    return std::make_shared<platform::Bitmap>(std::move(std::get<platform::Bitmap>(loaded)));
}

void openInSystemBrowser(const std::string& url) {
    if (!platform::openInBrowser(url)) log().warn("not opened:", url);
}

}

void prefetchDesktopPictures(const std::filesystem::path& assets) {
    platform::PictureDecoder& decoder = platform::PictureDecoder::current();
    // The largest first: the workers end together.
    std::vector<std::pair<std::uintmax_t, std::filesystem::path>> pictures;
    // With an error code a missing folder gives no entries and a missing file throws nothing; such
    // a file gets the largest possible size value and so sorts first.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(assets / kAtlasFolder, error)) {
        // The match is exact and covers only the folder itself, so a .PNG or a picture in a
        // subfolder is not prefetched.
        if (entry.path().extension() == ".png") pictures.emplace_back(entry.file_size(error), entry.path());
    }
    for (const char* name : {kBackgroundPicture, kLoadingPicture, kSkyBoxPicture}) {
        pictures.emplace_back(std::filesystem::file_size(assets / name, error), assets / name);
    }
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [size, path] : pictures) decoder.prefetch(path);
}

std::shared_ptr<platform::FontRegistry> desktopFonts(const std::filesystem::path& assets) {
    auto fonts = std::make_shared<platform::FontRegistry>();
    if (auto error = fonts->addSystemFonts((assets / "fonts").string())) log().warn("fonts:", *error);
    return fonts;
}

DesktopStart startDesktopGame(const DesktopSettings& settings, const DesktopContext& context,
                              std::function<void()> bootHandler, const std::function<void(CMain&)>& beforeInit) {
    // The loop's settings: the packaged folder the game reads, the folder its stores go to.
    lib::setPackagedDirectory(std::filesystem::absolute(settings.assets));
    platform::setStorageDirectory(settings.storage);

    auto game = std::make_shared<CMain>(CMain::kBuild, context.stage);
    CMain& main = *game;
    main.bootHandler = std::move(bootHandler);
    main.setKeys(context.keys);
    // The packaged background and spinner stand behind the splash and the login screen.
    main.backgroundBitmapData = packagedPicture(settings.assets, kBackgroundPicture);
    main.loadingBitmapData = packagedPicture(settings.assets, kLoadingPicture);
    main.openUrl = context.openUrl ? context.openUrl : openInSystemBrowser;

    lib::ExternalAPI& hub = main.external();
    hub.device = std::make_unique<lib::DeviceAPIDesktop>(context.stage, context.quit);
    hub.network = std::make_unique<lib::NetworkAPIDesktop>();
    // A raw pointer is enough because the hub owns the configuration that holds the lambda below.
    // The network is looked up at each call, so one replaced in beforeInit is the one asked.
    lib::ExternalAPI* hubPtr = &hub;
    // No configuration server on the desktop: the packaged configuration serves.
    hub.config = std::make_unique<lib::ConfigAPIApp>(
        CMain::kBuild, [hubPtr] { return hubPtr->network && hubPtr->network->isConnected(); }, "config", "",
        "versions_light.json", "config/config.json");
    main.setGameAssets(std::make_unique<CAssets>(
        lib::MiniGameAssetsContext{context.loop, context.tweens, context.fonts, context.quads, context.audio},
        context.scene));
    // With an empty address neither the server nor the configured restUrl is touched here.
    if (!settings.restUrl.empty()) {
        main.server = std::make_unique<lib::MiniGameServer>();
        main.config()["restUrl"] = settings.restUrl;
    }
    // Runs last before init, so a test can still replace the pieces set above.
    if (beforeInit) beforeInit(main);

    // The handler holds the game weakly: a shared pointer would keep it alive until the boot
    // ended, even after the caller had let it go.
    std::weak_ptr<CMain> alive = game;
    lib::Promise booted = main.init(main.gameAssets()->makeFolderChain(""))
                              .then(
                                  [alive](const lib::Value&) -> lib::Value {
                                      if (auto running = alive.lock()) running->ready();
                                      return lib::Value(true);
                                  },
                                  [](const lib::Value& reason) -> lib::Value {
                                      // Handling the rejection would otherwise turn it into
                                      // success, so the same reason is rejected again and booted
                                      // fails with it.
                                      log().error("boot failed", reason);
                                      return lib::Value(lib::Promise::rejectedWith(reason));
                                  });
    return {std::move(game), std::move(booted)};
}

}
