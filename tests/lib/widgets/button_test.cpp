/*
 * Covers buttons and the controls built from them: states, layout, skins, settings, toggles, tab
 * sets and progress bars. Input goes through the stage of a widget world as touches, so hit
 * testing and state changes run as they would for a user; the layout and skin tests work on loose
 * widgets. Expected positions are worked out from the sizes given in each test plus the default
 * padding and gap.
 */
#include <gtest/gtest.h>

#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/controls/button_settings.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/controls/progress_bar.hpp"
#include "lib/widgets/controls/tab_set.hpp"
#include "lib/widgets/display/sliced_image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;
using platform::Texture;

// With no background to swap, a state is shown by alpha alone. Selected outranks disabled, so a
// disabled button that gets selected reports "selected" and rises from 0.3 to 0.8, and enabling it
// again changes nothing in its state.
TEST(Button, StatesWithoutASkinShowAsAlpha) {
    Button b;
    EXPECT_EQ(b.state(), "up");
    EXPECT_EQ(b.alpha(), 1);
    b.setEnabled(false);
    EXPECT_EQ(b.state(), "disabled");
    EXPECT_FLOAT_EQ(b.alpha(), 0.3f);
    b.setSelected(true);
    EXPECT_EQ(b.state(), "selected");
    EXPECT_FLOAT_EQ(b.alpha(), 0.8f);
    b.setEnabled(true);
    EXPECT_EQ(b.state(), "selected");
}

TEST(Button, TapDragAndDisabled) {
    testing_support::WidgetWorld world;
    auto* b = world.stage.addChild(std::make_unique<Button>());
    // Gives the button something with an area that the touches at {10, 10} can hit.
    b->addChild(std::make_unique<platform::Quad>(100, 50));
    b->resize(100, 50);
    int clicks = 0;
    std::string stateAtClick;
    // Notes the state inside the callback, which shows that the button has left "down" before
    // click runs. A handler may therefore set a state without the release overwriting it with
    // "up".
    b->click = [&] {
        ++clicks;
        stateAtClick = b->state();
    };
    world.stage.touchBegan(1, {10, 10});
    EXPECT_EQ(b->state(), "down");
    EXPECT_FLOAT_EQ(b->alpha(), 0.6f);
    world.stage.touchEnded(1, {10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stateAtClick, "up");
    world.drag({10, 10}, {40, 0}, 2);
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    EXPECT_EQ(b->state(), "up");
    b->setEnabled(false);
    world.tap({10, 10});
    EXPECT_EQ(b->state(), "disabled");
    EXPECT_EQ(clicks, 1);
    b->setEnabled(true);
    // A press covers the selected look for as long as it lasts; the release brings back
    // "selected", not "up".
    b->setSelected(true);
    world.stage.touchBegan(1, {10, 10});
    EXPECT_EQ(b->state(), "down");
    world.stage.touchEnded(1, {10, 10});
    EXPECT_EQ(b->state(), "selected");
}

TEST(Button, PlacesIconLabelAndTag) {
    auto fonts = testing_support::testFonts();
    struct Case {
        const char* name;
        bool alignRight;
        bool iconInLayout;
        float iconX, labelX, labelW;
    };
    // With padding and gap of 6, a 200 wide button puts a left icon at 6 and the label at 6 + 20 +
    // 6 = 32, leaving 200 - 32 - 6 = 162. A right icon sits at 200 - 6 - 20 = 174. Out of the
    // layout the icon takes no room, so the label gets 200 - 12 = 188.
    const Case cases[] = {
        {"icon left", false, true, 6, 32, 162},
        {"icon right", true, true, 174, 6, 162},
        {"icon out of the layout", false, false, 6, 6, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button b(fonts);
        b.alignRight = c.alignRight;
        b.iconInLayout = c.iconInLayout;
        b.addIcon(std::make_unique<platform::Quad>(20, 31));
        b.addLabel(std::make_unique<Text>(fonts, 100, 24, "Play"));
        b.offsetY = -10;
        b.resize(200, 60);
        EXPECT_EQ(b.icon()->x(), c.iconX);
        EXPECT_EQ(b.label()->x(), c.labelX);
        EXPECT_EQ(b.label()->width(), c.labelW);
        // Centring gives (60 - 24) / 2 = 18, and offsetY moves the label up to 8. The icon ignores
        // the offset: (60 - 31) / 2 = 14.5, shown at the whole pixel 14.
        EXPECT_EQ(b.label()->y(), 8);
        EXPECT_EQ(b.icon()->y(), 14);
    }
    Button narrow;
    narrow.setW(10);
    // Two paddings of 6 would leave 10 - 12 = -2, so the inner width is held at 1.
    EXPECT_EQ(narrow.innerW(), 1);

    Button tagged(fonts);
    auto tag = std::make_unique<IconLabel>();
    tag->addLabel(std::make_unique<Text>(fonts, 50, 20, "10"));
    tag->setW(50);
    IconLabel* t = tagged.addTag(std::move(tag));
    tagged.resize(200, 60);
    // The tag ends at the right padding: 200 - 6 - 50 = 144.
    EXPECT_EQ(t->x(), 144);

    // A label beside a price stops `gap` before it, however wide the price grows.
    Text* label = tagged.addLabel(std::make_unique<Text>(fonts, 100, 24, "Refill 7 balls"));
    tagged.setW(200);
    EXPECT_EQ(label->x(), 6);
    EXPECT_EQ(label->width(), 144 - tagged.gap - 6);
    t->setW(80);
    tagged.setTextTag("1,000");
    // The width is read back from the tag instead of written as a number, since new text may
    // change it. 194 is the right edge inside the padding.
    EXPECT_EQ(t->x(), 194 - t->w());
    EXPECT_EQ(label->width(), t->x() - tagged.gap - 6);
}

TEST(ButtonBackground, StateRuleAndTints) {
    auto up = Texture::fromColor(4, 4, 0xFFFF0000);
    auto down = Texture::fromColor(4, 4, 0xFF00FF00);
    struct Case {
        const char* state;
        bool withDown;
        std::shared_ptr<Texture> shown;
        std::uint32_t tint;
    };
    // With a down texture, the states other than "up" show it, and only "disabled" tints it.
    // Without one they all fall back to the up texture with the tint 0x555555, so the state can
    // still be told apart.
    const Case cases[] = {
        {"up", true, up, 0xFFFFFF},         {"down", true, down, 0xFFFFFF},    {"down", false, up, 0x555555},
        {"selected", true, down, 0xFFFFFF}, {"selected", false, up, 0x555555}, {"disabled", true, down, 0x777777},
        {"disabled", false, up, 0x555555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.withDown ? " with down" : " up only"));
        ButtonBackgroundImage skin(up, c.withDown ? down : nullptr);
        skin.setState(c.state);
        EXPECT_EQ(skin.texture(), c.shown);
        EXPECT_EQ(skin.color(), c.tint);
        // Going back to "up" must undo both the texture and the tint, or a skin would stay dark
        // after its first press.
        skin.setState("up");
        EXPECT_EQ(skin.texture(), up);
        EXPECT_EQ(skin.color(), 0xFFFFFFu);
    }
    ButtonBackgroundImage skin(up, down);
    skin.setState("down");
    auto other = Texture::fromColor(4, 4, 0xFF0000FF);
    skin.setSkin("down", other);
    EXPECT_EQ(skin.texture(), other) << "a new skin for the state on show shows at once";
    skin.setState("up");
    // The colour is set in state "up", where no state tint applies, so the clone can be checked
    // for this very value.
    skin.setColor(0x00FF00);
    auto copy = skin.clone();
    EXPECT_EQ(static_cast<ButtonBackgroundImage&>(copy->displayObject()).color(), 0x00FF00u);
}

TEST(ButtonSettings, CloneCopiesSkinAndText) {
    ButtonSettings s;
    s.paddingL = 10;
    s.paddingR = 12;
    s.paddingT = 14;
    s.paddingB = 16;
    s.textSettings = TextSettings("Arial", 20);
    // The settings own their background through a unique pointer, so they cannot simply be copied;
    // clone() has to make a second background, as the pointer comparison below checks.
    s.background = std::make_unique<ButtonBackgroundImage>(Texture::fromColor(2, 2, 0xFFFFFFFF));
    ButtonSettings c = s.clone();
    EXPECT_EQ(c.paddingL + c.paddingR + c.paddingT + c.paddingB, 52);
    EXPECT_NE(c.background.get(), s.background.get());
    EXPECT_EQ(c.textSettings, s.textSettings);
}

TEST(ButtonToggle, TapFlipsAndSignalsInOrder) {
    testing_support::WidgetWorld world;
    auto unchecked = Texture::fromColor(20, 20, 0xFFFF0000);
    auto checked = Texture::fromColor(20, 20, 0xFF00FF00);
    auto* t = world.stage.addChild(std::make_unique<ButtonToggle>(unchecked, checked, world.fonts));
    t->resize(100, 40);
    std::vector<std::string> order;
    // The three callbacks write to one list, so the test sees their order and not just that each
    // one ran.
    t->signalChanged.add([&] { order.push_back("changed"); });
    t->signalToggled.add([&] { order.push_back("toggled"); });
    t->click = [&] { order.push_back("click"); };
    world.tap({10, 10});
    EXPECT_TRUE(t->selected());
    EXPECT_EQ(t->iconImage()->texture(), checked);
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "toggled", "click"}));
    order.clear();
    // The tap has already selected the toggle, so this sets the value it has and no signal goes
    // out.
    t->setSelected(true);
    EXPECT_TRUE(order.empty());
    // A change from code sends only "changed"; "toggled" and the click belong to a tap.
    t->setSelected(false);
    EXPECT_EQ(order, (std::vector<std::string>{"changed"}));
}

TEST(TabSet, ColumnAndSelection) {
    testing_support::WidgetWorld world;
    auto* tabs = world.stage.addChild(std::make_unique<TabSet>());
    // Three widths with the largest in the middle, so the width of the set must come from the
    // widest tab and not from the first or last.
    for (float w : {80.0f, 120.0f, 100.0f}) {
        auto tab = std::make_unique<Button>();
        tab->addChild(std::make_unique<platform::Quad>(w, 30));
        tabs->addTab(std::move(tab));
    }
    EXPECT_EQ(tabs->tabs()[1]->y(), 30);
    EXPECT_EQ(tabs->w(), 120);
    int changes = 0;
    tabs->signalTabChanged.add([&] { ++changes; });
    // Tabs are 30 high and stacked without a gap, so y = 45 falls in the second one, index 1.
    world.tap({10, 45});
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(changes, 1);
    world.tap({10, 45});
    EXPECT_EQ(changes, 2) << "a tap on the selected tab dispatches again";
    // An index beyond the three tabs clears the selection to -1, and that sends no signal: the
    // count stays at 2.
    tabs->setSelectedIndex(5);
    EXPECT_EQ(tabs->selectedIndex(), -1);
    EXPECT_EQ(changes, 2);
}

TEST(ProgressBar, ClampsAndClips) {
    struct Case {
        double progress;
        int barPadding;
        double stored;
        platform::Rectangle clip;
    };
    // The clip width is the progress times the width inside the padding: 300 * 0.25 = 75, or (300
    // - 8) * 0.25 = 73 starting at x = 4. The height is not padded. Progress is held between 0 and
    // 1, and NaN counts as 0.
    const Case cases[] = {
        {0.25, 0, 0.25, {0, 0, 75, 20}}, {0.25, 4, 0.25, {4, 0, 73, 20}},     {1.5, 0, 1, {0, 0, 300, 20}},
        {-0.2, 0, 0, {0, 0, 0, 20}},     {std::nan(""), 0, 0, {0, 0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        ProgressBar bar;
        bar.barPadding = c.barPadding;
        bar.addBar(std::make_unique<platform::Quad>(10, 10));
        bar.resize(300, 20);
        bar.setProgress(c.progress);
        EXPECT_EQ(bar.progress(), c.stored);
        ASSERT_TRUE(bar.clipHolder().clipRect());
        EXPECT_EQ(*bar.clipHolder().clipRect(), c.clip);
    }
    ProgressBar bare;
    bare.setProgress(0.5);
    // With no bar and no size, setting the progress creates no clip rectangle.
    EXPECT_FALSE(bare.clipHolder().clipRect());
}

TEST(ButtonBackground, SlicedSkinsTintTheirFallback) {
    auto t = Texture::fromColor(30, 30, 0xFFFFFFFF);
    // create() returns a variant; std::get throws if it holds something other than the textures,
    // which would end the test here.
    auto nineSet = std::get<std::shared_ptr<Scale9Textures>>(Scale9Textures::create(t, {10, 10, 10, 10}));
    auto threeSet = std::get<std::shared_ptr<Scale3Textures>>(Scale3Textures::create(t, 10, 10));
    ButtonBackgroundScale9Image nine(nineSet);
    ButtonBackgroundScale3Image three(threeSet);
    for (SlicedImage* skin : {static_cast<SlicedImage*>(&nine), static_cast<SlicedImage*>(&three)}) {
        // The loop sees the skins only as SlicedImage, so the state interface has to be reached by
        // a cast at run time.
        dynamic_cast<IButtonBackground*>(skin)->setState("disabled");
        EXPECT_EQ(skin->color(), 0x555555u) << "no down and no disabled skin: the up skin, down tint";
        platform::Painter painter;
        painter.begin(100, 100);
        skin->render(painter, {}, 1);
        ASSERT_FALSE(painter.list().vertices.empty());
        // Looks at the first vertex as drawn, since a stored colour alone would not show that the
        // tint reaches the slices.
        EXPECT_EQ(painter.list().vertices[0].rgba, platform::Painter::premultiplied(0x555555, 1));
    }
}

TEST(Button, SetupAssignsItsProperties) {
    auto fonts = testing_support::testFonts();
    Button b(fonts);
    b.addLabelText("Play");
    // "enabled" and "textLabel" act on the button itself, while "playFn" can be read back from
    // data() afterwards.
    b.setup(Json{{"enabled", false}, {"textLabel", "Shop"}, {"playFn", "kept"}});
    EXPECT_EQ(b.state(), "disabled");
    EXPECT_EQ(b.label()->text(), "Shop");
    EXPECT_EQ((*b.data())["playFn"], "kept");
}
