#pragma once
#include <functional>
#include <memory>
#include <string>

#include "lib/widgets/containers/infinite_container_item.hpp"

namespace lib {

class IconLabel;
class Text;
class VMiniGameFacebookPicture;

// A leaderboard entry, as a tile (narrower than tall) or a row: "<position>. <name>", the
// friend's picture and the score. An empty slot (no entry, or the null padding of ranking
// views) shows the default picture and the invite text, without a score.
class VMiniGameFacebookRankingItemRenderer : public InfiniteContainerItem {
public:
    void setData(const Value& item) override;

    platform::DisplayObject* addBackground(std::unique_ptr<platform::DisplayObject> background);
    Text* addUsername(std::unique_ptr<Text> text);
    VMiniGameFacebookPicture* addPicture(std::unique_ptr<VMiniGameFacebookPicture> picture);
    IconLabel* addScore(std::unique_ptr<IconLabel> score);

    void setW(float value) override;
    void setH(float value) override;

    platform::DisplayObject* background() const { return m_background; }
    Text* username() const { return m_username; }
    VMiniGameFacebookPicture* picture() const { return m_picture; }
    IconLabel* score() const { return m_score; }

    std::function<std::string(double)> format;
    unsigned padding = 0;
    std::string inviteText = "!Invite Friends";

protected:
    void reposition();

private:
    platform::DisplayObject* m_background = nullptr;  // children
    Text* m_username = nullptr;
    VMiniGameFacebookPicture* m_picture = nullptr;
    IconLabel* m_score = nullptr;
};

}
