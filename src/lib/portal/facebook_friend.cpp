/*
 * Reads one friend record from the social network's JSON into optional texts and a flag, and
 * describes the type's fields for the meta system. Input that is not an object leaves the fields
 * at their defaults.
 */
#include "lib/portal/facebook_friend.hpp"

#include "lib/meta/meta_builder.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/value.hpp"

namespace lib {

namespace {

// The social network sends ids as texts or as numbers; both become text.
std::optional<std::string> textAt(const Json& source, const char* key) {
    auto it = source.find(key);
    // A missing key and an explicit null give the same empty result.
    if (it == source.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return numberToString(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    // Objects and arrays are kept as their JSON text, so a structured "picture" is not lost.
    return it->dump();
}

std::string shown(const std::optional<std::string>& text) { return text ? *text : "null"; }

}

const MetaDescriptor& FacebookFriend::metaDescriptor() {
    // Built on the first call and shared by later ones.
    static const MetaDescriptor meta =
        MetaDescriptor::make<FacebookFriend>("FacebookFriend", [](MetaBuilder<FacebookFriend>& m) {
            m.field("id", &FacebookFriend::id);
            m.field("name", &FacebookFriend::name);
            m.field("picture", &FacebookFriend::picture);
            m.field("isAppUser", &FacebookFriend::isAppUser);
            m.field("data", &FacebookFriend::data);
            m.field("selected", &FacebookFriend::selected);
        });
    return meta;
}

FacebookFriend::FacebookFriend(const Json& source) {
    if (!source.is_object()) return;
    // The incoming keys differ from the names in metaDescriptor(): "uid" fills id and
    // "is_app_user" fills isAppUser.
    id = textAt(source, "uid");
    name = textAt(source, "name");
    picture = textAt(source, "picture");
    auto appUser = source.find("is_app_user");
    isAppUser = appUser != source.end() && !Value(*appUser).isFalseLike();
}

std::string FacebookFriend::toString() const {
    const char* appUser = isAppUser ? "true" : "false";
    return "[FacebookFriend id=" + shown(id) + ", name=" + shown(name) + ", isAppUser=" + appUser + "]";
}

}
