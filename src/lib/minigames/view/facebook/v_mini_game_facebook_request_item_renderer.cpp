/*
 * Fills and lays out one selectable row for a social request. The add methods attach the parts
 * from left to right, each placed after the one before it, so they belong in the order check,
 * picture, username. setData then turns a request record into a picture, a text and a check state,
 * and setW and setH place what depends on the row's size. Every part is optional, and the code
 * tests its pointer before use.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_request_item_renderer.hpp"

#include "lib/localization/lang.hpp"
#include "lib/minigames/social_request_data.hpp"
#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"

namespace lib {

namespace {
// Yields an empty string when the record is not an object, lacks the key or holds something other
// than a string there, so malformed request data never throws here.
std::string textOf(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}

VMiniGameFacebookRequestItemRenderer::VMiniGameFacebookRequestItemRenderer(
    std::shared_ptr<platform::FontRegistry> fonts, const Lang* lang, RequestTexture requestTexture)
    : Button(std::move(fonts)), m_lang(lang), m_requestTexture(std::move(requestTexture)) {}

// The check only mirrors the list's selection. It takes no touches itself, which leaves them to
// the row, a Button too.
Button* VMiniGameFacebookRequestItemRenderer::addCheck(std::unique_ptr<Button> button) {
    m_check = addChild(std::move(button));
    m_check->setTouchable(false);
    m_check->setX(innerL());
    return m_check;
}

// Reads the check's position and width at this moment: with innerL 10, a check 40 wide and a gap
// of 8, the picture starts at 58. A check added or resized later does not move it.
VMiniGameFacebookPicture* VMiniGameFacebookRequestItemRenderer::addPicture(
    std::unique_ptr<VMiniGameFacebookPicture> picture) {
    m_picture = addChild(std::move(picture));
    m_picture->setX(m_check ? m_check->x() + m_check->w() + static_cast<float>(gap) : innerL());
    return m_picture;
}

// Starts after the picture, or at innerL without one, even if a check is there.
Text* VMiniGameFacebookRequestItemRenderer::addUsername(std::unique_ptr<Text> text) {
    m_username = addChild(std::move(text));
    m_username->setX(m_picture ? m_picture->x() + m_picture->width() + static_cast<float>(gap) : innerL());
    return m_username;
}

// Sets no position: setW pins the image to the right edge and setH centres it.
Image* VMiniGameFacebookRequestItemRenderer::addImage(std::shared_ptr<const platform::Texture> texture) {
    m_image = addChild(std::make_unique<Image>(std::move(texture)));
    return m_image;
}

// Needs setList first, because the selection is read from the list; without a list, or for an item
// that is not a JSON object, the row keeps its former content.
void VMiniGameFacebookRequestItemRenderer::setData(const Value& item) {
    if (!item.isJson() || !item.json().is_object() || !m_list) return;
    const Json& request = item.json();
    // Texts and pictures follow the request's data without its detail.
    const std::string data = requestBaseData(textOf(request, "data"));
    // The key is tested first because operator[] on a const Json must not be used with a missing
    // key.
    const Json from = request.contains("from") ? request["from"] : Json();
    auto sender = std::make_shared<FacebookFriend>();
    if (const std::string id = textOf(from, "id"); !id.empty()) sender->id = id;
    const std::string name = shownName(textOf(from, "name"));
    if (m_picture) m_picture->setFriend(sender);
    if (m_username) {
        const std::string key = "fb.requests." + data;
        // Unknown or empty data falls back to the bare name, so a raw key is not shown as text.
        const bool known = !data.empty() && m_lang && m_lang->has(key);
        m_username->setText(known ? m_lang->t(key, Json{{"name", name}}) : name);
    }
    if (m_check) m_check->setSelected(m_list->isSelected(item));
    if (m_image && m_requestTexture) {
        if (auto texture = m_requestTexture(data)) {
            m_image->setTexture(texture);
            m_image->readjustSize();
        }
    }
    // A new texture can change the image's width, so the image and the text beside it are laid out
    // again. Skipped while the width is negative.
    if (w() >= 0) setW(w());
}

// Works from the right edge inwards: with innerR 400, an image 60 wide, a gap of 10 and the
// username at 120, the image goes to 340 and the text gets 340 - 10 - 120 = 210. The text width is
// held at 0 when the row is too narrow.
void VMiniGameFacebookRequestItemRenderer::setW(float value) {
    Button::setW(value);
    float right = innerR();
    if (m_image) {
        m_image->setX(right - m_image->width());
        right = m_image->x();
    }
    if (m_username) m_username->setWidth(std::max(0.0f, right - static_cast<float>(gap) - m_username->x()));
}

void VMiniGameFacebookRequestItemRenderer::setH(float value) {
    Button::setH(value);
    auto centre = [value](platform::DisplayObject* o, float height) {
        if (o) o->setY(static_cast<float>(halfDown(value - height)));
    };
    if (m_check) centre(m_check, m_check->h());
    if (m_picture) centre(m_picture, m_picture->height());
    if (m_image) centre(m_image, m_image->height());
    // The text box takes the picture's top and height, so it must follow the picture's centring
    // above.
    if (m_username && m_picture) {
        m_username->setY(m_picture->y());
        m_username->setHeight(m_picture->height());
    }
}

}
