#pragma once
#include <memory>
#include <optional>
#include <string>

#include "lib/widgets/controls/button.hpp"

namespace lib {
class Image;
class VMiniGameFacebookPicture;
}

namespace game {

// One friend slot of the gate's friends dialog: 160 x 160 on the theme's tab skin, the
// friend's picture at twice its 64-pixel size and the key "friend_key" in the lower right
// corner, bright for a friend who helped, tinted black at 0.7 opacity for an empty slot.
class VFriend : public lib::Button {
public:
    static constexpr float kSide = 160;
    VFriend();
    // The slot's friend (a social id), or none.
    void setUser(const std::optional<std::string>& id);
    bool filled() const { return m_filled; }
    lib::Image* key() const { return m_key; }
    lib::VMiniGameFacebookPicture* picture() const { return m_picture; }

private:
    lib::VMiniGameFacebookPicture* m_picture = nullptr;  // children
    lib::Image* m_key = nullptr;
    bool m_filled = false;
};

}
