#pragma once
#include <memory>

#include "lib/widgets/containers/container.hpp"

namespace lib {

class Text;

// A background, a bar of which only the left part shows in proportion to the progress (0 to
// 1; NaN and out-of-range values are held inside), and a label on top. The bar sits in a
// clipping holder between the two.
class ProgressBar : public Container {
public:
    ProgressBar();

    platform::DisplayObject* addBackground(std::unique_ptr<platform::DisplayObject> background);
    platform::DisplayObject* addBar(std::unique_ptr<platform::DisplayObject> bar);
    Text* addLabel(std::unique_ptr<Text> label);
    platform::DisplayObject* background() const { return m_background; }
    platform::DisplayObject* bar() const { return m_bar; }
    Text* label() const { return m_label; }
    platform::DisplayObjectContainer& clipHolder() { return *m_holder; }

    double progress() const { return m_progress; }
    void setProgress(double value);
    // Renews the clip.
    void update();

    void setW(float value) override;
    void setH(float value) override;

    int padding = 10;
    int barPadding = 0;

private:
    double m_progress = 0;
    // Children, owned by the display tree.
    platform::DisplayObjectContainer* m_holder;
    platform::DisplayObject* m_background = nullptr;
    platform::DisplayObject* m_bar = nullptr;
    Text* m_label = nullptr;
};

}
