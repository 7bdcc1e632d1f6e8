#pragma once
#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {
class Image;
class Text;
class VMiniGameFacebookPicture;
}

namespace game {

// A row of the friends' arcade high scores, drawn from a FacebookRankingItem: the friend's
// picture, "<position>. <name>" and, at the right, the score as it stands (0 shows "0") beside
// the score icon. An empty entry (null or without a friend) shows the default picture and the
// invite text, with neither score nor icon. Made by the arcade screen's list, which recycles it.
class VArcadeScoreItem : public lib::Button, public lib::IInfiniteContainerItem {
public:
    VArcadeScoreItem();
    void setList(lib::InfiniteContainer* list) override { (void)list; }
    void setData(const lib::Value& item) override;
    void setW(float value) override;
    void setH(float value) override;

    lib::VMiniGameFacebookPicture* picture() const { return m_picture; }
    lib::Text* username() const { return m_username; }
    lib::Text* score() const { return m_score; }
    lib::Image* scoreIcon() const { return m_scoreIcon; }

private:
    void place();
    lib::VMiniGameFacebookPicture* m_picture = nullptr;  // children
    lib::Text* m_username = nullptr;
    lib::Text* m_score = nullptr;
    lib::Image* m_scoreIcon = nullptr;
};

}  // namespace game
