/*
 * Turns a centred spinner by elapsed frame time over a background stretched to the overlay, and
 * works with either part absent.
 */
#include "lib/minigames/view/misc/v_mini_game_loading.hpp"

#include <numbers>

#include "platform/display/quad.hpp"

namespace lib {

VMiniGameLoading::VMiniGameLoading() : m_frameListener(this) {
    m_frameListener.frame = [this](double elapsed) { update(elapsed); };
}

platform::DisplayObject* VMiniGameLoading::addQuadBackground(std::uint32_t color, float alpha) {
    auto quad = std::make_unique<platform::Quad>(100, 100, color);
    quad->setAlpha(alpha);
    m_background = addChild(std::move(quad));
    return m_background;
}

// The pivot at half the spinner's size makes it turn about its own centre and lets resize centre
// it by position alone. It is taken once, from the size the spinner has here.
platform::DisplayObject* VMiniGameLoading::addLoading(std::unique_ptr<platform::DisplayObject> spinner) {
    spinner->setPivotX(static_cast<float>(halfDown(spinner->width())));
    spinner->setPivotY(static_cast<float>(halfDown(spinner->height())));
    m_loading = addChild(std::move(spinner));
    return m_loading;
}

void VMiniGameLoading::resize(float width, float height) {
    Container::resize(width, height);
    if (m_background) {
        m_background->setWidth(width);
        m_background->setHeight(height);
    }
    if (m_loading) m_loading->setPosition(static_cast<float>(halfDown(width)), static_cast<float>(halfDown(height)));
}

// The step grows with the elapsed time, so the speed does not depend on the frame rate: 0.5 s adds
// pi / 4, or 45 degrees.
void VMiniGameLoading::update(double elapsedSeconds) {
    if (m_loading)
        m_loading->setRotation(m_loading->rotation() + static_cast<float>(std::numbers::pi * 0.5 * elapsedSeconds));
}

}
