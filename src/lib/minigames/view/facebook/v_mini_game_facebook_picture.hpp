#pragma once
#include <memory>

#include "lib/utils/value.hpp"
#include "lib/widgets/display/image.hpp"

namespace lib {

class FacebookFriend;
class FacebookPictureSource;

// A friend's picture at a fixed pixel size: the default texture until the friend's own
// arrives from the picture source. A picture recycled for another friend shows the default
// again, and a texture that arrives for a friend it no longer shows is dropped.
class VMiniGameFacebookPicture : public Image {
public:
    VMiniGameFacebookPicture(FacebookPictureSource* source, unsigned size,
                             std::shared_ptr<const platform::Texture> fallback, bool trilinear = false);
    ~VMiniGameFacebookPicture() override;

    void setFriend(std::shared_ptr<const FacebookFriend> who);
    const std::shared_ptr<const FacebookFriend>& shownFriend() const { return m_friend; }
    void dispose();

protected:
    void setDefault(const Value& error = Value());
    void setPicture(std::shared_ptr<const platform::Texture> texture);

private:
    void cancelPending();

    FacebookPictureSource* m_source;  // not owned
    std::shared_ptr<const platform::Texture> m_default;
    unsigned m_size;
    std::shared_ptr<const FacebookFriend> m_friend;
    // Bumped on every change of friend: an answer carrying an older number is stale.
    unsigned m_request = 0;
    bool m_pending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
