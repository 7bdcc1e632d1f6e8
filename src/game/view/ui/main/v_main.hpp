#pragma once
#include <string>

#include "lib/widgets/containers/container.hpp"

namespace lib {
class Image;
class ViewStack;
}

namespace game {

class Theme;
class VHeader;

// The frame behind every menu screen: the full-screen "background" picture, the header along
// the top and, below it, the view stack in which the screen flow shows one screen at a time.
// Made once per boot by the screen flow; setType() follows each screen with the header's mode.
//   children: background, header (20, 20), views (20, 100) sized to what is left less 20
class VMain : public lib::Container {
public:
    static constexpr unsigned padding = 20;
    static constexpr unsigned kHeaderBand = 100;

    explicit VMain(Theme& theme);

    // The background shows unless the mode lets the 3D scene show ("menu", "shopDesigns");
    // then the header takes the mode.
    void setType(const std::string& type);
    void resize(float width, float height) override;

    lib::Image* background = nullptr;  // children
    VHeader* header = nullptr;
    lib::ViewStack* views = nullptr;
};

}
