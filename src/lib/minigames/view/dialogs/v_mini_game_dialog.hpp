#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "lib/widgets/containers/container.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class TweenManager;
}

namespace lib {

class Button;
class Image;
class Lang;
class MiniGame;
class Scale9Image;
class Scale9Textures;
class Text;

// The base of every dialog: a nine-slice frame drawn beyond the box, a title line, a close
// button overhanging the top-right corner (always the topmost child), an optional centred
// icon and message, and a centred button row at the bottom. The inner area left between them
// is what subclasses lay their content into. The theme builds each dialog (parts added, then
// init()), the UI controller shows it on its dialog stack or above everything as an alert.
//
// Subclasses extend init (base first, then their parts), setup, resize (base first, then
// their parts in the inner area), cleanup, and innerT/innerB to reserve room.
class VMiniGameDialog : public Container {
public:
    VMiniGameDialog();
    ~VMiniGameDialog() override;

    // Fired by the UI controller when the dialog is closed through its close button.
    platform::Signal<> signalClosed;
    // Fired whenever the UI controller takes the dialog off its stack, closed or merely hidden.
    platform::Signal<> signalHide;

    MiniGame* game = nullptr;  // not owned; set by the theme's factory
    // The language and the tweens the dialog's texts and timers use; set by the theme.
    const Lang* lang = nullptr;
    platform::TweenManager* tweens = nullptr;
    bool modal = false;
    std::function<void()> closeFn;
    unsigned padding = 0;

    virtual void init();
    void cleanup() override;
    void resize(float width, float height) override;

    Scale9Image* addBackground(std::shared_ptr<const Scale9Textures> textures, int marginH = 0, int marginV = 0);
    Text* addTitle(std::unique_ptr<Text> text);
    Button* addClose(std::unique_ptr<Button> button);
    Image* addIcon(std::unique_ptr<Image> image);
    Text* addMessage(std::unique_ptr<Text> text);
    Button* addButton(std::unique_ptr<Button> button);

    // Adds the child, then lifts the close button back to the top.
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        T* raw = Container::addChild(std::move(child));
        raiseClose();
        return raw;
    }

    // The inner area, worked out at each read (through any override of a subclass).
    virtual float innerW() const { return innerR() - innerL(); }
    virtual float innerH() const { return innerB() - innerT(); }
    virtual float innerL() const;
    virtual float innerR() const;
    virtual float innerT() const;
    virtual float innerB() const;

    Scale9Image* background() const { return m_background; }
    int backgroundMarginH() const { return m_backgroundMarginH; }
    int backgroundMarginV() const { return m_backgroundMarginV; }
    Text* title() const { return m_title; }
    Button* close() const { return m_close; }
    Image* icon() const { return m_icon; }
    Text* message() const { return m_message; }
    Container* buttons() const { return m_buttons; }

protected:
    virtual void onClose();
    // Takes the icon off the dialog and destroys it.
    void removeIcon();
    // Height of the button row's tallest child, 0 without buttons.
    float buttonRowHeight() const;
    bool hasButtons() const;

private:
    void raiseClose();

    // Children, owned by the display tree.
    Scale9Image* m_background = nullptr;
    Text* m_title = nullptr;
    Button* m_close = nullptr;
    Image* m_icon = nullptr;
    Text* m_message = nullptr;
    Container* m_buttons = nullptr;
    int m_backgroundMarginH = 0;
    int m_backgroundMarginV = 0;
};

}
