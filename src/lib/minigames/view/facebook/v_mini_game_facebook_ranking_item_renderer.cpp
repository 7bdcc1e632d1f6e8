/*
 * Fills a ranking entry and arranges it as a tile when it is narrower than high, otherwise as a
 * row. The add calls just store the parts; setData, setW and setH each end in reposition, which
 * does the placing from the current size and content. Parts that were not added are skipped.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_ranking_item_renderer.hpp"

#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"

namespace lib {

platform::DisplayObject* VMiniGameFacebookRankingItemRenderer::addBackground(
    std::unique_ptr<platform::DisplayObject> background) {
    // Index 0 keeps the background beneath the other parts, even when it is added after them.
    m_background = addChildAt(std::move(background), 0);
    return m_background;
}

Text* VMiniGameFacebookRankingItemRenderer::addUsername(std::unique_ptr<Text> text) {
    m_username = addChild(std::move(text));
    return m_username;
}

VMiniGameFacebookPicture* VMiniGameFacebookRankingItemRenderer::addPicture(
    std::unique_ptr<VMiniGameFacebookPicture> picture) {
    m_picture = addChild(std::move(picture));
    return m_picture;
}

IconLabel* VMiniGameFacebookRankingItemRenderer::addScore(std::unique_ptr<IconLabel> score) {
    m_score = addChild(std::move(score));
    return m_score;
}

void VMiniGameFacebookRankingItemRenderer::setData(const Value& item) {
    auto entry = item.as<FacebookRankingItem>();
    // An item of another type, or an entry without a friend, turns the place into an invitation.
    if (entry && entry->friendRecord) {
        const FacebookFriend& who = *entry->friendRecord;
        // Position 3 and the name Ann read "3. Ann".
        if (m_username) m_username->setText(std::to_string(entry->position) + ". " + shownName(who.name));
        if (m_picture) m_picture->setFriend(entry->friendRecord);
        if (m_score) {
            m_score->setText(format ? format(entry->score) : numberToString(entry->score));
            // Needed on reuse, since an invitation shown here earlier has hidden the score.
            m_score->setVisible(true);
        }
    } else {
        // A null friend cancels a load still waiting and brings back the default picture.
        if (m_picture) m_picture->setFriend(nullptr);
        if (m_username) m_username->setText(inviteText);
        if (m_score) m_score->setVisible(false);
    }
    reposition();
}

void VMiniGameFacebookRankingItemRenderer::setW(float value) {
    InfiniteContainerItem::setW(value);
    reposition();
}

void VMiniGameFacebookRankingItemRenderer::setH(float value) {
    InfiniteContainerItem::setH(value);
    reposition();
}

void VMiniGameFacebookRankingItemRenderer::reposition() {
    const float width = w(), height = h();
    // A negative width or height leaves the parts where they are.
    if (width < 0 || height < 0) return;
    const float pad = static_cast<float>(padding);
    if (m_background) {
        m_background->setPosition(0, 0);
        m_background->setWidth(width);
        m_background->setHeight(height);
    }
    const float pictureW = m_picture ? m_picture->width() : 0;
    const float pictureH = m_picture ? m_picture->height() : 0;
    // Equal sides count as a row.
    if (width < height) {  // a tile
        if (m_username) {
            m_username->setPosition(pad, pad);
            m_username->setWidth(std::max(0.0f, width - 2 * pad));
        }
        if (m_picture) {
            // Centred on the whole tile, regardless of name and score: a picture of 50 in a 100 by
            // 140 tile goes to 25, 45.
            m_picture->setPosition(static_cast<float>(halfDown(width - pictureW)),
                                   static_cast<float>(halfDown(height - pictureH)));
        }
        if (m_score) {
            m_score->setW(std::max(0.0f, width - 2 * pad));
            // Rests on the bottom padding: height 140, padding 8 and a score 20 high give y 112.
            m_score->setPosition(pad, height - pad - m_score->h());
        }
        return;
    }
    // a row
    if (m_picture) m_picture->setPosition(pad, static_cast<float>(halfDown(height - pictureH)));
    // Padding 8 and a picture 50 wide give 66. Without a picture the text still starts two
    // paddings in.
    const float left = pad + pictureW + pad;
    const float nameH = m_username ? m_username->height() : 0;
    const float scoreH = m_score ? m_score->h() : 0;
    // Name, gap and score are centred as one block: in height 80, a name of 20, padding 8 and a
    // score of 16 leave 36, so the name goes to 18 and the score to 46. A hidden score is still
    // counted, as visibility is not checked.
    const float top = static_cast<float>(halfDown(height - nameH - pad - scoreH));
    // Width 300 with left 66 and padding 8 leaves 226 for the name and the score alike.
    const float nameW = std::max(0.0f, width - left - pad);
    if (m_username) {
        m_username->setPosition(left, top);
        m_username->setWidth(nameW);
    }
    if (m_score) {
        m_score->setW(nameW);
        m_score->setPosition(left, top + nameH + pad);
    }
}

}
