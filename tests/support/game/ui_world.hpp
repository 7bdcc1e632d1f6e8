#pragma once
// A headless world for the game's screens: the 640 x 960 logical screen on the test stage with
// the shell's display root, the packaged atlases and bitmap fonts read from assets/ through the
// toolkit's asset cache (the fonts with the spacing corrections the game registers them with, through its own rewrite),
// the English language file, and a UI controller that builds with the game's theme. The stage
// draws on the null renderer unless a GL test renders it.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/view/theme.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/localization/lang.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/widgets/assets.hpp"
#include "lib/widgets/text/bitmap_font_utils.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/texture_atlas.hpp"

namespace testing_support {

inline std::string readAssetText(const std::string& name) {
    std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The UI controller building with the game's theme.
class GameThemeUI : public lib::MiniGameUI {
public:
    lib::Assets* assets = nullptr;

protected:
    std::unique_ptr<lib::MiniGameTheme> createTheme(lib::MiniGameTheme::Context context) override {
        return std::make_unique<game::Theme>(std::move(context), assets);
    }
};

struct GameUIWorld : WidgetWorld, lib::MiniGameScreen {
    lib::Lang lang{"en", lib::Json::parse(readAssetText("lang/en.json"))};
    lib::Assets assets{std::make_shared<lib::DirectoryAssetSource>(std::string(ZLM_ASSETS_DIR) + "/atlases"),
                       WidgetWorld::fonts};
    lib::VMiniGameDisplayRoot* root = stage.addChild(std::make_unique<lib::VMiniGameDisplayRoot>(WidgetWorld::tweens));
    platform::DisplayObjectContainer native;
    double nowMs = 0;
    GameThemeUI ui;

    // `withGameAtlases`: also the atlases and fonts the game loads after the start assets.
    explicit GameUIWorld(bool withGameAtlases = true) {
        namespace ua = game::ui_assets;
        (void)assets.loadAtlas(std::string(ua::kAtlasMain));
        if (withGameAtlases) {
            for (auto name : {ua::kAtlasDialogs, ua::kAtlasFlags, ua::kAtlasShop, ua::kAtlasGame})
                (void)assets.loadAtlas(std::string(name));
        }
        loop.drain();
        auto fontsOf = [&](const auto& list) {
            for (const ua::FontSpec& spec : list) {
                auto atlas = assets.getAtlas(std::string(spec.atlas));
                if (!atlas) continue;
                const std::string xml = readAssetText("fonts/" + std::string(spec.name) + ".xml");
                assets.registerFont(atlas->texture(std::string(spec.name) + ".png"),
                                    lib::BitmapFontUtils::adjustXML(xml, {spec.advance, spec.offset}),
                                    std::string(spec.name));
            }
        };
        fontsOf(ua::kStartFonts);
        if (withGameAtlases) fontsOf(ua::kGameFonts);
        ui.assets = &assets;
        ui.setup(nullptr, *this, &lang);
        ui.setupDisplay();
    }

    game::Theme& theme() { return static_cast<game::Theme&>(ui.theme()); }

    lib::VMiniGameDisplayRoot* displayRoot() override { return root; }
    float width() const override { return 640; }
    float height() const override { return 960; }
    platform::DisplayObjectContainer& nativeLayer() override { return native; }
    float stageWidth() const override { return 640; }
    float stageHeight() const override { return 960; }
    platform::TweenManager& tweens() override { return WidgetWorld::tweens; }
    std::shared_ptr<platform::FontRegistry> fonts() override { return WidgetWorld::fonts; }
    double clockMs() const override { return nowMs; }

    void settle() { frames(8); }
};

}
