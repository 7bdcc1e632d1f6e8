/*
 * Shows progress by clipping a bar of full width instead of resizing it. The bar lives in a holder
 * whose clip rectangle update() derives from the progress and the current size, so each change of
 * progress, size or bar ends there. Children are laid out in setW and setH, so the size is written
 * after they are added.
 */
#include "lib/widgets/controls/progress_bar.hpp"

#include <cmath>

#include "lib/widgets/text/text.hpp"

namespace lib {

// The holder exists from the start because addBar and update use it unchecked; the background
// later slips in below it at index 0.
ProgressBar::ProgressBar() { m_holder = addChild(std::make_unique<platform::DisplayObjectContainer>()); }

platform::DisplayObject* ProgressBar::addBackground(std::unique_ptr<platform::DisplayObject> background) {
    m_background = addChildAt(std::move(background), 0);
    return m_background;
}

platform::DisplayObject* ProgressBar::addBar(std::unique_ptr<platform::DisplayObject> bar) {
    m_bar = m_holder->addChild(std::move(bar));
    update();
    return m_bar;
}

Text* ProgressBar::addLabel(std::unique_ptr<Text> label) {
    m_label = addChild(std::move(label));
    return m_label;
}

void ProgressBar::setProgress(double value) {
    if (value != m_progress) {
        m_progress = value;
        // NaN fails every comparison, so the negated test catches it where a plain "less than 0"
        // would let it through.
        if (!(m_progress >= 0)) m_progress = 0;  // NaN too
        if (m_progress > 1) m_progress = 1;
    }
    update();
}

void ProgressBar::update() {
    if (!m_bar) {
        // Without a bar there is nothing to measure, so the clip is removed.
        m_holder->setClipRect(std::nullopt);
        return;
    }
    // At width 200, barPadding 5 and progress 0.25 the bar is 190 wide, and the clip starts at its
    // x of 5 and is 47.5 wide.
    float barWidth = w() - 2.0f * static_cast<float>(barPadding);
    m_holder->setClipRect(platform::Rectangle{m_bar->x(), 0, static_cast<float>(m_progress) * barWidth, h()});
}

void ProgressBar::setW(float value) {
    Container::setW(value);
    float width = w();
    if (m_background) m_background->setWidth(width);
    if (m_bar) {
        m_bar->setX(static_cast<float>(barPadding));
        m_bar->setWidth(width - 2.0f * static_cast<float>(barPadding));
    }
    if (m_label) {
        m_label->setX(static_cast<float>(padding));
        m_label->setWidth(width - 2.0f * static_cast<float>(padding));
    }
    // The clip starts at the bar's x, so it is renewed after the bar has moved.
    update();
}

void ProgressBar::setH(float value) {
    Container::setH(value);
    float height = h();
    if (m_background) m_background->setHeight(height);
    if (m_bar) {
        m_bar->setY(static_cast<float>(barPadding));
        m_bar->setHeight(height - 2.0f * static_cast<float>(barPadding));
    }
    if (m_label) m_label->setY(static_cast<float>(halfDown(height - m_label->height())));
    update();
}

}
