#pragma once
#include "lib/widgets/containers/infinite_tiled_list.hpp"

namespace lib {

// A virtualised single column (vertical) or single row; the cross size of the items follows
// the list's width (column) or height (row). centerAt scrolls an item to the middle, clamped.
class InfiniteOrientedList : public InfiniteTiledList {
public:
    InfiniteOrientedList(platform::TweenManager& tweens, ItemRendererFactory itemFactory, unsigned itemWidth,
                         unsigned itemHeight, unsigned itemSpacing = 0, bool vertical = true);

    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    void centerAt(int index) override;
    void setW(float value) override;
    void setH(float value) override;

protected:
    unsigned columns() const override;
    // A column moves one row per notch of the wheel (ten points would take a dozen notches).
    float wheelStep() const override;

    bool m_vertical;
};

// A column of items as wide as the list; scrolls vertically only.
class InfiniteList final : public InfiniteOrientedList {
public:
    InfiniteList(platform::TweenManager& tweens, ItemRendererFactory itemFactory, unsigned itemHeight,
                 unsigned itemSpacing = 0)
        : InfiniteOrientedList(tweens, std::move(itemFactory), 0, itemHeight, itemSpacing, true) {
        scrollingX = false;
    }
};

// A row of items as high as the list; scrolls horizontally only.
class InfiniteCarousel final : public InfiniteOrientedList {
public:
    InfiniteCarousel(platform::TweenManager& tweens, ItemRendererFactory itemFactory, unsigned itemWidth,
                     unsigned itemSpacing = 0)
        : InfiniteOrientedList(tweens, std::move(itemFactory), itemWidth, 0, itemSpacing, false) {
        scrollingY = false;
    }
};

}
