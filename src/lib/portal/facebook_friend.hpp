#pragma once
#include <optional>
#include <string>

#include "lib/meta/meta_descriptor.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// One of the player's friends on the social network, as the social client lists them: ranked
// by the friend rankings, shown in the friend pickers and request lists. The account record
// holds the list; rankings and the World Cup gate make short-lived ones from an id alone.
//
// A local store keeps friend records whole (JSONUtils::toJSONEveryProperty, read back with
// fromJSON) under the class name "FacebookFriend"; the record has no ToJSON list of its own.
class FacebookFriend : public RecordOf<FacebookFriend> {
public:
    static const MetaDescriptor& metaDescriptor();

    // Every field at its default.
    FacebookFriend() = default;
    // From the social network's entry: `uid`, `name`, `picture`, and `is_app_user` taken as a
    // truth value (so an entry without it is no app user). A source that is no record (null)
    // leaves the defaults.
    explicit FacebookFriend(const Json& source);

    // "[FacebookFriend id=12, name=null, isAppUser=false]", for log lines.
    std::string toString() const;

    std::optional<std::string> id;
    std::optional<std::string> name;
    // The picture's address when the social network gave one; otherwise pictures go by id.
    std::optional<std::string> picture;
    // Only app users are sent to the server at connection and can be ranked.
    bool isAppUser = true;
    Json data = nullptr;
    // Ticked in a friend picker.
    bool selected = false;
};

}
