/*
 * Shows a default texture, asks the source for a friend's own and swaps it in when the promise
 * settles. Changing friend cancels the waiting load and takes a new request number, which both
 * callbacks compare with their own before they touch the picture. m_pending marks a load still
 * waiting, so that a settled one is not cancelled.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"

#include "lib/log/log.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "platform/display/texture.hpp"

namespace lib {

namespace {
Logger& logger() { return Log::use("VMiniGameFacebookPicture"); }
}

VMiniGameFacebookPicture::VMiniGameFacebookPicture(FacebookPictureSource* source, unsigned size,
                                                   std::shared_ptr<const platform::Texture> fallback, bool trilinear)
    : Image(fallback, trilinear), m_source(source), m_default(std::move(fallback)), m_size(size) {
    setWidth(static_cast<float>(size));
    setHeight(static_cast<float>(size));
}

VMiniGameFacebookPicture::~VMiniGameFacebookPicture() { *m_alive = false; }

void VMiniGameFacebookPicture::setFriend(std::shared_ptr<const FacebookFriend> who) {
    // Being given the same friend again keeps the texture or the running load. Two friends without
    // an id also compare equal.
    if (who && m_friend && who->id == m_friend->id) return;
    // Has to run before m_friend changes, because it cancels by the old friend's id and picture.
    cancelPending();
    setDefault();
    m_friend = std::move(who);
    const unsigned request = ++m_request;
    if (!m_friend || !m_friend->id || !m_source) return;
    m_pending = true;
    std::weak_ptr<bool> alive = m_alive;
    m_source->loadFacebookPicture(*m_friend->id, m_friend->picture, m_size)
        .then(
            [this, alive, request](const Value& value) -> Value {
                // The alive test comes first, as m_request may not be read once the object is
                // gone. If A was request 1 and B made it 2, A's answer stops here.
                if (alive.expired() || request != m_request) return Value();
                m_pending = false;
                setPicture(value.as<platform::Texture>());
                return Value();
            },
            [this, alive, request](const Value& reason) -> Value {
                if (alive.expired() || request != m_request) return Value();
                m_pending = false;
                setDefault(reason);
                return Value();
            });
}

void VMiniGameFacebookPicture::cancelPending() {
    if (m_pending && m_friend && m_friend->id && m_source) {
        m_source->cancelFacebookPicture(*m_friend->id, m_friend->picture, m_size);
    }
    m_pending = false;
}

void VMiniGameFacebookPicture::setDefault(const Value& error) {
    if (error.isSet()) logger().warn("load failed:", error);
    setPicture(m_default);
}

void VMiniGameFacebookPicture::setPicture(std::shared_ptr<const platform::Texture> texture) {
    if (!texture) texture = m_default;
    setTexture(std::move(texture));
    // The size is set again after each texture, keeping the square whatever the texture's own
    // dimensions.
    setWidth(static_cast<float>(m_size));
    setHeight(static_cast<float>(m_size));
}

void VMiniGameFacebookPicture::dispose() {
    cancelPending();
    // Makes an answer still on its way stale even though the object exists.
    ++m_request;
}

}
