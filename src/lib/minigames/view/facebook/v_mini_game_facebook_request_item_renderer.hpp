#pragma once
#include <functional>
#include <memory>
#include <string>

#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {

class Image;
class Lang;
class Text;
class VMiniGameFacebookPicture;

// A row of the requests dialog: a check, the sender's picture, the request's text with the
// sender's name, and a picture of the request kind. The request's data (from the network)
// picks a text only among the language's "fb.requests." keys; anything else shows the name.
class VMiniGameFacebookRequestItemRenderer : public Button, public IInfiniteContainerItem {
public:
    // The picture of a request kind.
    using RequestTexture = std::function<std::shared_ptr<const platform::Texture>(const std::string& data)>;

    VMiniGameFacebookRequestItemRenderer(std::shared_ptr<platform::FontRegistry> fonts, const Lang* lang,
                                         RequestTexture requestTexture);

    void setList(InfiniteContainer* value) override { m_list = value; }
    void setData(const Value& item) override;

    Button* addCheck(std::unique_ptr<Button> button);
    VMiniGameFacebookPicture* addPicture(std::unique_ptr<VMiniGameFacebookPicture> picture);
    Text* addUsername(std::unique_ptr<Text> text);
    Image* addImage(std::shared_ptr<const platform::Texture> texture);

    void setW(float value) override;
    void setH(float value) override;

    Button* check() const { return m_check; }
    VMiniGameFacebookPicture* picture() const { return m_picture; }
    Text* username() const { return m_username; }
    Image* image() const { return m_image; }

private:
    const Lang* m_lang;  // not owned
    RequestTexture m_requestTexture;
    InfiniteContainer* m_list = nullptr;
    Button* m_check = nullptr;  // children
    VMiniGameFacebookPicture* m_picture = nullptr;
    Text* m_username = nullptr;
    Image* m_image = nullptr;
};

}
