#pragma once
#include <string>
#include <string_view>

#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_settings.hpp"

namespace lib {
class Image;
class Text;
class VMiniGameFacebookPicture;
struct FacebookRankingItem;
}

namespace game {

// A row of a friends' ranking, drawn from a FacebookRankingItem: the friend's picture,
// "<position>. <name>" (plain text, cut to what a row holds) and, at the right, the entry's score
// as the ranking shows it, beside a score icon when the row has one. An empty entry (null or
// without a friend) shows the default picture and the invite text, with neither score nor icon.
// Made and recycled by the ranking's list.
//   | picture | name (left half) | score (right half) | [icon] |
class VFriendScoreRow : public lib::Button, public lib::IInfiniteContainerItem {
public:
    // `skin`: the row's button settings; `scoreIcon`: a picture name, or empty for none.
    VFriendScoreRow(const lib::ButtonSettings& skin, std::string_view scoreIcon);
    void setList(lib::InfiniteContainer* list) override { (void)list; }
    void setData(const lib::Value& item) override;
    void setW(float value) override;
    void setH(float value) override;

    lib::VMiniGameFacebookPicture* picture() const { return m_picture; }
    lib::Text* username() const { return m_username; }
    lib::Text* score() const { return m_score; }
    // Null for a row without an icon.
    lib::Image* scoreIcon() const { return m_scoreIcon; }

protected:
    // The score text of a filled entry.
    virtual std::string scoreText(const lib::FacebookRankingItem& entry) const = 0;

private:
    void place();
    lib::VMiniGameFacebookPicture* m_picture = nullptr;  // children
    lib::Text* m_username = nullptr;
    lib::Text* m_score = nullptr;
    lib::Image* m_scoreIcon = nullptr;
};

}
