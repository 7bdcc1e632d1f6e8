#pragma once
#include <optional>
#include <string>

#include "lib/promise/promise.hpp"

namespace lib {

// Where friends' pictures come from: the asset manager downloads and caches them as textures
// under "fb:<id>:<size>". `load` settles with a shared platform::Texture; `cancel` drops a
// pending download nobody waits for any more. Not owned by the pictures that use it.
class FacebookPictureSource {
public:
    virtual ~FacebookPictureSource() = default;
    virtual Promise loadFacebookPicture(const std::string& id, const std::optional<std::string>& picture,
                                        unsigned size) = 0;
    virtual void cancelFacebookPicture(const std::string& id, const std::optional<std::string>& picture,
                                       unsigned size) = 0;
};

// Names from the social network are shown as plain text and cut to this many characters.
constexpr int kMaxShownNameLength = 40;
std::string shownName(const std::optional<std::string>& name);

}
