// The game's theme over the packaged atlas "main": the framework's dialogs take its look, the
// sizes it leaves alone stay the framework's, request rows get their pictures by type, and a
// picture missing from the atlas shows the placeholder and is reported once.
#include <gtest/gtest.h>

#include "game/view/theme.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/display/scale9_image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/textures/scale9_textures.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"
#include "support/game/ui_world.hpp"

namespace {

namespace ui = game::ui_assets;

// The theme reference is bound to the world's own theme, so w has to stay declared before it:
// members are built in declaration order, and the tests then read the very theme the world's
// widgets are given.
struct ThemeTest : ::testing::Test {
    testing_support::GameUIWorld w;
    game::Theme& theme = w.theme();
    // Looks a picture up directly in the atlas, adding the ".png" the atlas names carry, instead
    // of going through the theme. The expectations compare shared pointers, so they check that the
    // theme hands out the atlas's own texture object and not merely one of equal size.
    std::shared_ptr<const platform::Texture> region(std::string_view name) {
        return w.assets.getAtlas("main")->texture(std::string(name) + ".png");
    }
};

TEST_F(ThemeTest, FrameworkDialogsTakeTheGameLook) {
    auto dialog = theme.createDialogMessage();
    ASSERT_NE(dialog->background(), nullptr);
    EXPECT_EQ(dialog->background()->textures()->texture(), region(ui::kDialogBackground));
    // The grid is x, y, width, height in texture pixels: the stretchable middle runs from 52 to
    // 164 across and from 52 to 176 down, and the borders around it keep their size.
    EXPECT_EQ(dialog->background()->textures()->scale9Grid(), (platform::Rectangle{52, 52, 112, 124}));
    // The frame's box is read after this resize, since its width and height are expected to follow
    // the dialog's 400 x 300.
    dialog->resize(400, 300);
    EXPECT_FLOAT_EQ(dialog->background()->x(), 0) << "the frame is drawn inside the dialog's box";
    EXPECT_FLOAT_EQ(dialog->background()->y(), 0);
    EXPECT_FLOAT_EQ(dialog->background()->width(), 400);
    EXPECT_FLOAT_EQ(dialog->background()->height(), 300);
    EXPECT_EQ(dialog->padding, 20u);
    EXPECT_EQ(dialog->title()->fontName(), "font_grey");
    auto* close = dialog->close();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->label(), nullptr) << "the picture close button has no label";
    // The cast gives null for any other kind of background, so the assertion after it both checks
    // the skin's type and guards the dereference.
    auto* skin = dynamic_cast<lib::ButtonBackgroundImage*>(close->background());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->texture(), region(ui::kDialogCloseUp));
    EXPECT_FLOAT_EQ(close->w(), region(ui::kDialogCloseUp)->width());
}

TEST_F(ThemeTest, TablesOverTheDefaults) {
    EXPECT_EQ(theme.dialogOptionsW, 500u);
    EXPECT_EQ(theme.dialogOptionsH, 500u);
    EXPECT_EQ(theme.dialogPromptW, 500u);
    EXPECT_EQ(theme.dialogPromptH, 240u);
    EXPECT_EQ(theme.facebookShareDialogW, 500u);
    EXPECT_EQ(theme.facebookShareDialogH, 600u);
    EXPECT_EQ(theme.textInputH, 60u);
    EXPECT_EQ(theme.textInputTextSettings.size, 50);
    EXPECT_EQ(theme.paymentDialogW, 600u);
    EXPECT_EQ(theme.paymentItemButtonSettings().paddingL, 140);
    EXPECT_EQ(theme.paymentBonusTextSettings.color, 0x0C6500u);
    // Asserted, not just expected, because the lookup below depends on the table's length: index 7
    // lies past the four entries and has to come back as the picture of the last one,
    // payments_item_4, instead of reading beyond the table.
    ASSERT_EQ(theme.paymentItemTextures.size(), 4u);
    EXPECT_EQ(theme.getPaymentItemTexture(7), region("payments_item_4"));
    EXPECT_EQ(theme.facebookDefaultPictureTexture, region(ui::kFacebookPicture));
    // Both settings can be unset, and the lines below dereference them, so the test stops here if
    // either is missing.
    ASSERT_TRUE(theme.facebookRankingUsernameTextSettings && theme.facebookRankingScoreTextSettings);
    EXPECT_EQ(theme.facebookRankingUsernameTextSettings->color, 0x094F97u);
    EXPECT_EQ(theme.facebookRankingUsernameTextSettings->size, 18);
    EXPECT_EQ(theme.facebookRankingScoreTextSettings->color, 0x000000u);
    EXPECT_EQ(theme.textSettingsArcadeName.size, 36) << "the copies leave their source alone";
    EXPECT_EQ(theme.textSettingsArcadeName.hAlign, platform::HAlign::Left);
    EXPECT_EQ(theme.textSettingsIconLabelChrome.font, "font_chrome_big");
    // Automatic height is on for the icon label's settings and off for the big chrome ones checked
    // next, so the two have to be separate objects; a shared one would fail one of the two lines.
    EXPECT_TRUE(theme.textSettingsIconLabelChrome.autoSizeH);
    EXPECT_FALSE(theme.textSettingsChromeBig.autoSizeH);
    ASSERT_TRUE(theme.iconLabelTextSettings);
    EXPECT_EQ(theme.iconLabelTextSettings->font, "font_grey");
    EXPECT_EQ(theme.listItemButtonSettings.paddingT, 20);
    EXPECT_EQ(theme.tabButtonSettings.paddingT, 0) << "the list rows' padding is on a copy";
    EXPECT_EQ(theme.buttonSettingsMain.textSettings->font, "font_chrome_big");
    EXPECT_EQ(theme.progressBarTextures->texture(), region(ui::kProgressRed));

    // The factories are called as well as the tables read, because a size such as the big button's
    // 80 or the clear button's 60 x 60 is visible only on the widget that was made.
    auto big = theme.createDialogButtonMainBig("lib.general.ok");
    EXPECT_FLOAT_EQ(big->h(), 80);
    auto tokens = theme.createIconLabelChrome("tokens");
    ASSERT_NE(tokens->icon(), nullptr);
    auto clear = theme.createTextInputClearButton();
    EXPECT_FLOAT_EQ(clear->w(), 60);
    EXPECT_FLOAT_EQ(clear->h(), 60);
}

// Maps request types to pictures. The lives types share the balls picture with or without the
// trailing 2, and the episode types share the key; an unlisted type such as "send_shirt" and the
// empty type both fall back to the plain Facebook picture, so a row has a picture for either.
TEST_F(ThemeTest, RequestRowPictureByType) {
    struct Case {
        const char* type;
        std::string_view picture;
    } cases[] = {{"ask_lives", ui::kFbRequestBalls},  {"send_lives2", ui::kFbRequestBalls},
                 {"ask_lives2", ui::kFbRequestBalls}, {"send_episode", ui::kFbRequestKey},
                 {"ask_episode", ui::kFbRequestKey},  {"send_shirt", ui::kFacebookPicture},
                 {"", ui::kFacebookPicture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(theme.getFacebookRequestTexture(c.type), region(c.picture));
    }
}

TEST_F(ThemeTest, MissingPictureIsAPlaceholderReportedOnce) {
    int reports = 0;
    // Counts just the log lines that name the missing picture, so unrelated logging cannot disturb
    // the total. The listener is global and holds a reference to the local counter.
    lib::Log::logListener = [&](const std::string& line) {
        if (line.find("no_such_picture") != std::string::npos) ++reports;
    };
    auto first = theme.picture("no_such_picture");
    auto second = theme.picture("no_such_picture");
    // Taken off before the first assertion: a failed ASSERT returns from the test at once and
    // would leave the global listener pointing at a dead counter.
    lib::Log::logListener = nullptr;
    ASSERT_NE(first, nullptr);
    // The same object comes back for the second request, which goes with the single report: the
    // placeholder is remembered under the name and not made and logged again.
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(first->width(), lib::Assets::kPlaceholderSide);
    EXPECT_EQ(reports, 1);

    // A theme with no asset manager still builds every skin (all placeholders).
    game::Theme bare(lib::MiniGameTheme::Context{nullptr, w.WidgetWorld::fonts, &w.WidgetWorld::tweens, &w.lang});
    // The bare theme borrows its fonts, tweens and language from w and gets null for the asset
    // manager, so init has to build its skins without an atlas. The two checks below take one
    // stored texture set and one factory as samples.
    bare.init();
    EXPECT_NE(bare.dialogBackgroundTextures, nullptr);
    EXPECT_NE(bare.createButtonClose(), nullptr);
}

}
