/*
 * Binds the account's fields to their record names and looks up friends by social id. The
 * descriptor is a local static, so the bindings are made once, at the first call. The lookup
 * changes neither the account nor its friend list.
 */
#include "lib/portal/member.hpp"

#include "lib/localization/lang.hpp"
#include "lib/meta/meta_builder.hpp"

namespace lib {

const MetaDescriptor& Member::metaDescriptor() {
    static const MetaDescriptor meta = MetaDescriptor::make<Member>("zelmo.portal.Member", [](MetaBuilder<Member>& m) {
        // rights, source and facebookVerified are bound below but not listed here, so they are not
        // written out either.
        m.toJSON("c,memberId,pseudo,premium,isPayer,facebookId,actions,oldData,data,dataSaveDate,language");
        m.field("sid", &Member::sid);
        m.field("c", &Member::c);
        m.field("memberId", &Member::memberId);
        m.field("pseudo", &Member::pseudo);
        m.field("premium", &Member::premium);
        m.field("rights", &Member::rights);
        m.field("source", &Member::source);
        m.field("isPayer", &Member::isPayer);
        m.field("facebookId", &Member::facebookId);
        m.field("facebookAuth", &Member::facebookAuth);
        m.field("facebookVerified", &Member::facebookVerified);
        // Filled by the social client, never from a stored record or a reply.
        m.field("facebookFriends", &Member::facebookFriends);
        m.array("actions", &Member::actions);
        m.field("oldData", &Member::oldData);
        m.field("data", &Member::data);
        m.field("dataSaveDate", &Member::dataSaveDate);
        m.field("language", &Member::language);
    });
    return meta;
}

Member::Member() : language(Lang::deviceLanguage()) {}

std::shared_ptr<FacebookFriend> Member::getFacebookFriend(const std::string& fbId) const {
    // hasFacebookId() has to come first, as it guards the dereference for a guest.
    if (fbId == "me" || (hasFacebookId() && fbId == *facebookId)) {
        Json me = {{"uid", hasFacebookId() ? Json(*facebookId) : Json(nullptr)}, {"name", "me"}, {"is_app_user", true}};
        return std::make_shared<FacebookFriend>(me);
    }
    for (const auto& f : facebookFriends) {
        // Null entries and friends without an id are skipped. The match is shared with the list,
        // so a change made through it shows in the account.
        if (f && f->id && *f->id == fbId) return f;
    }
    return nullptr;
}

}
