/*
 * Covers the Facebook views built by the theme: the friends, requests and share dialogs, the
 * ranking entry and the picture. A fixture hands the theme a picture source whose answers the
 * tests give by hand, so they decide when a picture arrives and in what order. Promise results
 * reach the views when the loop is drained, and delayed work such as the search runs as frames
 * pass. Most checks concern reuse: views get new data, or are cleaned up, while an earlier request
 * is still open.
 */
#include <gtest/gtest.h>

#include "lib/localization/lang.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_friends_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_ranking_item_renderer.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_requests_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/minigames/view/theme/mini_game_theme.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/containers/infinite_tiled_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/input_text_field.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/texture.hpp"

using namespace lib;

namespace {
// Pictures answered by hand: one deferred per request, cancels counted.
struct ScriptedPictures : FacebookPictureSource {
    // Kept in request order, so loads[0] answers the first request made and loads[1] the second.
    std::vector<std::pair<std::string, Deferred>> loads;
    std::vector<std::string> cancels;
    Promise loadFacebookPicture(const std::string& id, const std::optional<std::string>&, unsigned) override {
        loads.emplace_back(id, Deferred());
        return loads.back().second.promise();
    }
    // The cancel is just recorded and the deferred stays open. A test can therefore still resolve
    // a cancelled load, as a late answer would.
    void cancelFacebookPicture(const std::string& id, const std::optional<std::string>&, unsigned) override {
        cancels.push_back(id);
    }
};

// lang and pictures are passed to the theme by address, so both are declared before it.
struct SocialWorld : testing_support::WidgetWorld {
    Lang lang{"en", Json{{"lib.fb.requests.send", "Send"},
                         {"lib.fb.invite", "Invite friends"},
                         {"fb.requests.send_lives", "{name} sent you a ball"}}};
    ScriptedPictures pictures;
    MiniGameTheme theme{{nullptr, fonts, &tweens, &lang, &pictures}};
    SocialWorld() { theme.init(); }

    // Builds friends with ids counted from "1" in the order of the names: Anna, Jean and Bob
    // become "1", "2" and "3".
    static VMiniGameFacebookFriendsDialog::Friends friends(std::initializer_list<const char*> names) {
        VMiniGameFacebookFriendsDialog::Friends out;
        int id = 1;
        for (const char* n : names) {
            auto f = std::make_shared<FacebookFriend>();
            f->id = std::to_string(id++);
            f->name = n;
            out.push_back(f);
        }
        return out;
    }
};
}

TEST(VMiniGameFacebookFriendsDialog, SendLabelCountsTheChosenAndDisablesAtNone) {
    SocialWorld w;
    auto dialog = w.theme.createFacebookFriendsDialog();
    auto all = SocialWorld::friends({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    // Setting up selects everyone. With all ten chosen the label has no count; it gets one when a
    // part of them is chosen.
    dialog->setupFriends(all, nullptr);
    EXPECT_EQ(dialog->submit()->label()->text(), "Send");
    EXPECT_TRUE(dialog->submit()->enabled());
    dialog->list()->setSelectedIndices({0, 1, 2});
    EXPECT_EQ(dialog->submit()->label()->text(), "Send (3)");
    dialog->list()->setSelectedIndices({});
    EXPECT_FALSE(dialog->submit()->enabled());

    // The test sets the toggle's state and then calls the handler itself, standing in for a tap.
    dialog->toggle()->setSelected(true);
    dialog->onToggle();
    EXPECT_EQ(dialog->submit()->label()->text(), "Send") << "the toggle selects everyone again";

    // With no friends at all, "everyone chosen" is also "none chosen", and the button has to be
    // disabled.
    auto empty = w.theme.createFacebookFriendsDialog();
    empty->setupFriends({}, nullptr);
    EXPECT_FALSE(empty->submit()->enabled());
}

TEST(VMiniGameFacebookFriendsDialog, SearchKeepsHiddenChoicesAndRunsAfterTheLastChange) {
    SocialWorld w;
    auto dialog = w.theme.createFacebookFriendsDialog();
    std::vector<std::string> sent;
    dialog->setupFriends(SocialWorld::friends({"Anna", "Jean", "Bob"}), [&](const auto& chosen) {
        for (auto& f : chosen) sent.push_back(*f->name);
    });
    dialog->input()->setText("a");
    dialog->onTextChange();
    // The search waits a little after a change. Here 0.1 s pass, and with the 0.15 s below the
    // first change is 0.25 s old when the list is checked.
    w.frame(0.1);
    dialog->input()->setText("an");
    dialog->onTextChange();
    w.frame(0.15);  // the first scheduled filtering runs now, with "an"
    ASSERT_TRUE(dialog->list()->items());
    // "an" is found at the start of Anna despite the capital and at the end of Jean, but not in
    // Bob, so the filter ignores case and matches inside names.
    EXPECT_EQ(dialog->list()->items()->size(), 2u);
    EXPECT_EQ(dialog->list()->selectedIndices().size(), 2u) << "shown friends keep their choice";
    dialog->onSubmit();
    EXPECT_EQ(sent, (std::vector<std::string>{"Anna", "Jean", "Bob"})) << "a chosen Bob, hidden, is still sent";

    // A new change schedules another search, and the dialog is disposed of while that is still
    // waiting.
    dialog->onTextChange();
    dialog->dispose();
    w.frames(5);  // a search timer after dispose finds nothing to touch
}

TEST(VMiniGameFacebookRequestsDialog, SubmitsTheSelectedInTheOrderChosen) {
    SocialWorld w;
    auto dialog = w.theme.createFacebookRequestsDialog();
    Json requests = Json::array();
    // The data value picks the text: "send_lives" belongs to the key fb.requests.send_lives in the
    // fixture's strings.
    for (const char* id : {"r1", "r2", "r3"}) requests.push_back({{"id", id}, {"data", "send_lives"}});
    Json got;
    dialog->setupRequests(requests, [&](const Json& chosen) { got = chosen; });
    dialog->list()->setSelectedIndices({0, 2});
    dialog->onSubmit();
    // The callback gets the request objects themselves, so the ids show that positions 0 and 2
    // were handed over.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["id"], "r1");
    EXPECT_EQ(got[1]["id"], "r3");
    // got still holds two requests from before, so finding it empty proves that the callback ran
    // again.
    dialog->list()->setSelectedIndices({});
    dialog->onSubmit();
    EXPECT_TRUE(got.empty()) << "accept stays enabled and gives an empty list";
}

TEST(VMiniGameFacebookRankingItemRenderer, EntryEmptySlotTileAndRow) {
    SocialWorld w;
    auto entry = w.theme.createFacebookRankingItemRenderer();
    auto ana = std::make_shared<FacebookFriend>();
    ana->id = "1";
    ana->name = "Ana";
    auto item = std::make_shared<FacebookRankingItem>(ana, 1234);
    item->position = 2;
    // The shape decides the layout: 300 × 80 is wider than high and is laid out as a row, while
    // 100 × 150 further down becomes a tile.
    entry->resize(300, 80);
    entry->setData(Value::object(item));
    EXPECT_EQ(entry->username()->text(), "2. Ana");
    EXPECT_TRUE(entry->score()->visible());
    EXPECT_FLOAT_EQ(entry->picture()->x(), 0) << "a row puts the picture at the left";
    // A null value stands for a free place in the ranking. The same view then drops the name and
    // score of the last entry and shows the invitation text.
    entry->setData(Value(nullptr));
    EXPECT_EQ(entry->username()->text(), "Invite friends");
    EXPECT_FALSE(entry->score()->visible());
    entry->resize(100, 150);
    // Centred in a width of 100, an x of 18 means a picture 64 wide: (100 - 64) / 2.
    EXPECT_FLOAT_EQ(entry->picture()->x(), 18) << "a tile centres the picture";
}

TEST(VMiniGameFacebookPicture, SameFriendTwiceLoadsOnceAndLateAnswersForAnotherFriendAreDropped) {
    SocialWorld w;
    auto picture = w.theme.createFacebookPicture();
    auto a = std::make_shared<FacebookFriend>();
    a->id = "1";
    auto b = std::make_shared<FacebookFriend>();
    b->id = "2";
    picture->setFriend(a);
    // Setting the same friend again must not start a second request, since list rows may be given
    // the same data repeatedly.
    picture->setFriend(a);
    EXPECT_EQ(w.pictures.loads.size(), 1u);
    picture->setFriend(b);  // recycled before a's picture arrived
    // Moving on to another friend cancels the open request of the previous one by its id.
    EXPECT_EQ(w.pictures.cancels, (std::vector<std::string>{"1"}));
    auto texture = platform::Texture::fromColor(64, 64, 0xFFFF0000);
    // Answers the cancelled request anyway. The view has to tell by itself that the answer is no
    // longer for the friend it shows.
    w.pictures.loads[0].second.resolve(Value::object(texture));
    w.loop.drain();
    EXPECT_EQ(picture->texture(), w.theme.facebookDefaultPictureTexture) << "a's picture never lands on b's row";
    w.pictures.loads[1].second.resolve(Value::object(texture));
    w.loop.drain();
    EXPECT_EQ(picture->texture(), texture);
    // Without a friend the view returns to the default picture at once, with no request and no
    // drain of the loop.
    picture->setFriend(nullptr);
    EXPECT_EQ(picture->texture(), w.theme.facebookDefaultPictureTexture);
}

TEST(VMiniGameFacebookShareDialog, ReusedDialogShowsOnlyTheNewImage) {
    SocialWorld w;
    auto dialog = w.theme.createFacebookShareDialog();
    Deferred first, second;
    dialog->addImageLoader(first.promise());
    // Cleaning up has to detach the dialog from the first promise, which is still open and gets
    // resolved later.
    dialog->cleanup();  // reused for another share before the first picture came
    dialog->addImageLoader(second.promise());
    first.resolve(Value::object(platform::Texture::fromColor(10, 10, 0xFF0000FF)));
    w.loop.drain();
    // The first answer has arrived but belongs to the earlier use, and the second is still open,
    // so there is no icon yet.
    EXPECT_EQ(dialog->icon(), nullptr);
    auto texture = platform::Texture::fromColor(20, 20, 0xFF00FF00);
    second.resolve(Value::object(texture));
    w.loop.drain();
    ASSERT_NE(dialog->icon(), nullptr);
    // Comparing the texture objects proves that the icon came from the second loader.
    EXPECT_EQ(dialog->icon()->texture(), texture);
}
