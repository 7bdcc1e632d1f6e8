#pragma once
#include <string>

#include "lib/widgets/layouts/layout.hpp"

namespace lib {

// The row and the column share one algorithm with the axes exchanged. Hidden children keep
// their place and take no room; the gap follows every visible child but is not counted in the
// children's size.
class LayoutLinear : public Layout {
public:
    void update(bool resize = false) override;
    float childrenWidth() const override;
    float childrenHeight() const override;

    unsigned gap = 0;
    std::string hAlign = "left";
    std::string vAlign = "top";

protected:
    LayoutLinear(Container& target, bool vertical, unsigned gapPixels, std::string h, std::string v)
        : Layout(target), gap(gapPixels), hAlign(std::move(h)), vAlign(std::move(v)), m_vertical(vertical) {}

private:
    float mainSize() const;   // the bottom (column) or right (row) edge of the last visible child
    float crossSize() const;  // the widest (column) or tallest (row) child, hidden ones too

    bool m_vertical;
};

class LayoutVertical final : public LayoutLinear {
public:
    explicit LayoutVertical(Container& target, unsigned gap = 0, std::string hAlign = "left",
                            std::string vAlign = "top")
        : LayoutLinear(target, true, gap, std::move(hAlign), std::move(vAlign)) {}
};

class LayoutHorizontal final : public LayoutLinear {
public:
    explicit LayoutHorizontal(Container& target, unsigned gap = 0, std::string hAlign = "left",
                              std::string vAlign = "top")
        : LayoutLinear(target, false, gap, std::move(hAlign), std::move(vAlign)) {}
};

}
