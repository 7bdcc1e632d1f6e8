#pragma once
#include <memory>

#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"

namespace lib {
class Image;
}

namespace game {

class Theme;
class VTutorialKeys;

// The game's tutorial overlay: the shell's overlay with a trainer at the right edge, and for
// the run lessons either a swipe gesture with a finger sliding along it (touch devices) or the
// arrow-key cluster with the awaited key pressed in turn (keyboards). Made by the theme, shown
// by the UI controller; the lessons switch the gesture and the key on and off.
//   addLabel: trainer, gesture, finger, keys, then the label
//   onFrame: the base's arrow pulse, then one sweep every 1.25 s
class VTutorial : public lib::VMiniGameTutorial {
public:
    VTutorial(platform::TweenManager& tweens, Theme& theme);
    ~VTutorial() override;

    void setKey(int key);
    void noKey();
    // `angle` in radians, clockwise on screen; the gesture picture points right unturned.
    void setGesture(float angle);
    void noGesture();

    void addLabel(std::unique_ptr<lib::Text> label) override;
    void resize(float width, float height) override;

    lib::Image* trainer() const { return m_trainer; }
    lib::Image* gesture() const { return m_gesture; }
    lib::Image* finger() const { return m_finger; }
    VTutorialKeys* keys() const { return m_keys; }

    double animationAngle = 0;
    bool showingGesture = false;
    bool showingKey = false;

protected:
    void onFrame(double elapsedSeconds) override;

private:
    void updatePositions();

    Theme& m_theme;                   // not owned
    lib::Image* m_trainer = nullptr;  // children, once the label is added
    lib::Image* m_gesture = nullptr;
    lib::Image* m_finger = nullptr;
    VTutorialKeys* m_keys = nullptr;
};

}
