#pragma once
#include "lib/widgets/containers/infinite_container.hpp"

namespace lib {

// A virtualised grid: as many columns as fit in the list's width, rows below. The live range
// is the range of indices from the first to the last visible cell (cells of the rows between
// that lie outside the viewport's columns are live too); a cell touching the far edge counts
// as visible. A tap in the spacing after a cell counts for that cell.
class InfiniteTiledList : public InfiniteContainer {
public:
    InfiniteTiledList(platform::TweenManager& tweens, ItemRendererFactory itemFactory, unsigned itemWidth,
                      unsigned itemHeight, unsigned itemSpacing = 0);

    float getContentWidth() const override;
    float getContentHeight() const override;
    // The item under a point in content coordinates, or −1.
    int indexAt(platform::Point contentPoint) const;

protected:
    virtual unsigned columns() const;
    unsigned rows() const;
    void updateViewport() override;
    void onClick() override;
};

}
