#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "lib/promise/promise.hpp"

namespace platform {
class Texture;
}

namespace lib {

// The share dialog: title, message, an optional picture of what is shared, and the share
// button. The picture arrives asynchronously; one that arrives after the dialog was cleaned
// up for another share is dropped.
class VMiniGameFacebookShareDialog : public VMiniGameDialog {
public:
    ~VMiniGameFacebookShareDialog() override;

    Button* addShare(std::unique_ptr<Button> button);
    void setupShare(std::function<void()> onShare);
    // Shows the texture the promise settles with (a shared platform::Texture); a rejection adds nothing.
    void addImageLoader(const Promise& texture);
    void addImageTexture(std::shared_ptr<const platform::Texture> texture);

    void resize(float width, float height) override;
    void cleanup() override;

    Button* share() const { return m_share; }
    std::function<void()> shareFn;

private:
    Button* m_share = nullptr;  // in the button row
    // Bumped by cleanup: an image loader from an earlier showing finds another number.
    unsigned m_showing = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
