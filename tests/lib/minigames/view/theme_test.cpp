/*
 * Checks what the theme hands out when no special settings are given: sizes, fonts, colours, texts
 * and the stacking of dialog parts. The tests share a fixture with an initialised theme, call one
 * create method after another, and read the properties of the result. Some change a public field
 * of the theme first, such as the payment textures or the splash picture, to see which branch the
 * next create call takes. No widget is put on the stage, so the values are there right after
 * creation.
 */
#include <gtest/gtest.h>

#include "lib/localization/lang.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/theme/mini_game_theme.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/display/scale9_image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/input_text_field.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/texture.hpp"
#include "platform/runtime/bitmap.hpp"

using namespace lib;

namespace {
// The two strings become the button texts of the confirm dialog. lang is declared before the
// theme, which is given its address.
struct ThemeWorld : testing_support::WidgetWorld {
    Lang lang{"en", Json{{"lib.general.ok", "OK"}, {"lib.general.cancel", "Cancel"}}};
    MiniGameTheme theme{{nullptr, fonts, &tweens, &lang}};
    ThemeWorld() { theme.init(); }
};
}

TEST(MiniGameTheme, CloseButtonTextsAndInputsTakeTheBaseSizes) {
    ThemeWorld w;
    auto close = w.theme.createButtonClose();
    EXPECT_FLOAT_EQ(close->w(), 40);
    EXPECT_FLOAT_EQ(close->h(), 40);
    ASSERT_NE(close->label(), nullptr);
    EXPECT_EQ(close->label()->text(), "X");
    EXPECT_NE(close->background(), nullptr);

    auto text = w.theme.createText();
    EXPECT_FLOAT_EQ(text->width(), 200);
    EXPECT_FLOAT_EQ(text->height(), 24);
    EXPECT_EQ(text->fontName(), "Arial");
    EXPECT_FLOAT_EQ(text->fontSize(), 20);
    EXPECT_EQ(text->color(), 0x333333u);
    // A copy of the defaults is changed here, so the theme's own settings keep their width.
    TextSettings zeroWidth = w.theme.textSettingsDefault;
    zeroWidth.width = 0;
    // A width of 0 counts as not set, and the base width of 200 is used instead.
    EXPECT_FLOAT_EQ(w.theme.createText(&zeroWidth)->width(), 200);

    EXPECT_FLOAT_EQ(w.theme.createTextInput()->w(), 200);
    EXPECT_FLOAT_EQ(w.theme.createTextInput()->h(), 30);
    // A width passed in replaces the base width of 200.
    EXPECT_FLOAT_EQ(w.theme.createTextInput(300)->w(), 300);
}

TEST(MiniGameTheme, IconLabelTakesTheIconsHeight) {
    ThemeWorld w;
    auto icon = platform::Texture::fromColor(40, 40, 0xFFFF0000);
    auto fixed = w.theme.createIconLabelImage(icon);
    // The height of 40 comes from the texture, while the width stays at the base value of 200 and
    // does not follow the icon.
    EXPECT_FLOAT_EQ(fixed->h(), 40);
    EXPECT_FLOAT_EQ(fixed->w(), 200);
}

TEST(MiniGameTheme, PaymentItemTexturePicksByIndex) {
    ThemeWorld w;
    // The four textures are compared by pointer below, so it matters that they are separate
    // objects.
    std::vector<std::shared_ptr<const platform::Texture>> four;
    for (int i = 0; i < 4; ++i)
        four.push_back(platform::Texture::fromColor(8, 8, 0xFF000000u + static_cast<unsigned>(i)));
    w.theme.paymentItemTextures = four;
    // An index past the end gives the last texture and does not wrap round: with four textures 6
    // ends at 3, whereas 6 % 4 would be 2.
    EXPECT_EQ(w.theme.getPaymentItemTexture(6), four[3]);
    EXPECT_EQ(w.theme.getPaymentItemTexture(0), four[0]);
    // A negative index gives null and is not raised to 0, unlike the index that is too high.
    EXPECT_EQ(w.theme.getPaymentItemTexture(-1), nullptr);
    w.theme.paymentItemTextures.clear();
    // With no textures there is no last one to fall back on, so index 0 gives null as well.
    EXPECT_EQ(w.theme.getPaymentItemTexture(0), nullptr);
}

TEST(MiniGameTheme, DialogsAreBuiltBottomUpWithTheCloseOnTop) {
    ThemeWorld w;
    auto confirm = w.theme.createDialogConfirm();
    ASSERT_NE(confirm->accept(), nullptr);
    EXPECT_EQ(confirm->accept()->label()->text(), "OK");
    EXPECT_EQ(confirm->reject()->label()->text(), "Cancel");
    EXPECT_FLOAT_EQ(confirm->accept()->w(), 200);
    EXPECT_FLOAT_EQ(confirm->reject()->w(), 200);
    // Accept stands left of reject, an order the screenshot test relies on too.
    EXPECT_LT(confirm->accept()->x(), confirm->reject()->x());

    auto dialog = w.theme.createDialog<VMiniGameDialog>();
    // The count is asserted first because the lines below read the children by index. A higher
    // index is drawn later and lies above, so the close button at 3 is not covered by title or
    // buttons.
    ASSERT_EQ(dialog->numChildren(), 4u);
    EXPECT_EQ(dialog->childAt(0), dialog->background());
    EXPECT_EQ(dialog->childAt(1), dialog->title());
    EXPECT_EQ(dialog->childAt(2), dialog->buttons());
    EXPECT_EQ(dialog->childAt(3), dialog->close());
    EXPECT_EQ(dialog->padding, 10u);
}

TEST(MiniGameTheme, SplashAndHomeUseThePictureWhenSetElseTheColour) {
    ThemeWorld w;
    auto plainHome = w.theme.createHomeScreen();
    auto* quad = dynamic_cast<platform::Quad*>(plainHome->background());
    ASSERT_NE(quad, nullptr);
    // The second cast rules out a picture, which the check for a quad may not do by itself.
    EXPECT_EQ(dynamic_cast<platform::Image*>(plainHome->background()), nullptr);
    EXPECT_EQ(quad->color(), 0x333333u);
    auto plainSplash = w.theme.createSplashScreen(nullptr);
    EXPECT_EQ(dynamic_cast<platform::Image*>(plainSplash->background()), nullptr);

    // The field is read when a screen is created: the plain screens above were made without a
    // picture, and the ones created from here on use it. One bitmap serves both kinds of screen.
    w.theme.splashScreenBackgroundBitmapData = std::make_shared<platform::Bitmap>(64, 96, 0xFF00AA00);
    EXPECT_NE(dynamic_cast<platform::Image*>(w.theme.createHomeScreen()->background()), nullptr);
    EXPECT_NE(dynamic_cast<platform::Image*>(w.theme.createSplashScreen(nullptr)->background()), nullptr);
}
