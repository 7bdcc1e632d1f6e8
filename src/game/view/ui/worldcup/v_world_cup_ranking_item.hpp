#pragma once
#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {
class Text;
class VMiniGameFacebookPicture;
}

namespace game {

// A row of the friends' ranking by level reached, drawn from a FacebookRankingItem: the
// friend's picture, "<position>. <name>" and, at the right, "Level <score + 1>"; an empty
// entry (null or without a friend) shows the default picture and the invite text.
class VWorldCupRankingItem : public lib::Button, public lib::IInfiniteContainerItem {
public:
    VWorldCupRankingItem();
    void setList(lib::InfiniteContainer* list) override { (void)list; }
    void setData(const lib::Value& item) override;
    void setW(float value) override;
    void setH(float value) override;

    lib::VMiniGameFacebookPicture* picture() const { return m_picture; }
    lib::Text* username() const { return m_username; }
    lib::Text* score() const { return m_score; }

private:
    void place();
    lib::VMiniGameFacebookPicture* m_picture = nullptr;  // children
    lib::Text* m_username = nullptr;
    lib::Text* m_score = nullptr;
};

}  // namespace game
