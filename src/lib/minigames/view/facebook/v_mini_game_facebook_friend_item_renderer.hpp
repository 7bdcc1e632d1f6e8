#pragma once
#include <memory>

#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {

class FacebookFriend;
class Text;
class VMiniGameFacebookPicture;

// A tile of the friend picker: the friend's picture, name and a check showing whether the
// list has the friend selected. Recycled by the list, which calls setData with each friend.
class VMiniGameFacebookFriendItemRenderer : public Button, public IInfiniteContainerItem {
public:
    using Button::Button;

    void setList(InfiniteContainer* value) override { m_list = value; }
    void setData(const Value& item) override;

    VMiniGameFacebookPicture* addPicture(std::unique_ptr<VMiniGameFacebookPicture> picture);
    Text* addUsername(std::unique_ptr<Text> text);
    Button* addCheck(std::unique_ptr<Button> button);

    void setW(float value) override;
    void setH(float value) override;

    VMiniGameFacebookPicture* picture() const { return m_picture; }
    Text* username() const { return m_username; }
    Button* check() const { return m_check; }
    const std::shared_ptr<FacebookFriend>& shownFriend() const { return m_friend; }

private:
    InfiniteContainer* m_list = nullptr;            // not owned: the list owns this row
    VMiniGameFacebookPicture* m_picture = nullptr;  // children
    Text* m_username = nullptr;
    Button* m_check = nullptr;
    std::shared_ptr<FacebookFriend> m_friend;
};

}
