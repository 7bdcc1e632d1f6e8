/*
 * Works out which cells of a grid the viewport touches and keeps renderers on that range of
 * indices. Rows, content size, cell positions and hit tests all derive from columns(), which keeps
 * them in agreement. Scrolling and update() both end in updateViewport(), which clamps the
 * content, frees the cells out of range, then fills and places the others.
 */
#include "lib/widgets/containers/infinite_tiled_list.hpp"

#include <algorithm>
#include <cmath>

namespace lib {

InfiniteTiledList::InfiniteTiledList(platform::TweenManager& tweens, ItemRendererFactory itemFactory,
                                     unsigned itemWidth, unsigned itemHeight, unsigned itemSpacing)
    : InfiniteContainer(tweens, std::move(itemFactory), itemWidth, itemHeight, itemSpacing) {}

unsigned InfiniteTiledList::columns() const {
    float stride = static_cast<float>(m_itemRendererWidth + m_itemRendererSpacing);
    if (stride <= 0) return 0;
    // n columns need only n - 1 gaps, so one spacing is added first: width 320 with items of 100
    // and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
    float c = std::floor((w() + static_cast<float>(m_itemRendererSpacing)) / stride);
    return c > 0 ? static_cast<unsigned>(c) : 0;
}

unsigned InfiniteTiledList::rows() const {
    unsigned c = columns();
    if (c == 0) return 0;
    // Rounds up, so a part-filled last row counts: 7 items in 3 columns give 9 / 3 = 3.
    return static_cast<unsigned>((itemCount() + c - 1) / c);
}

float InfiniteTiledList::getContentWidth() const {
    float c = static_cast<float>(columns());
    // With no columns the sum comes to minus one spacing, which the max turns into 0.
    return std::max(0.0f,
                    c * static_cast<float>(m_itemRendererWidth) + (c - 1) * static_cast<float>(m_itemRendererSpacing));
}

float InfiniteTiledList::getContentHeight() const {
    float r = static_cast<float>(rows());
    return std::max(0.0f,
                    r * static_cast<float>(m_itemRendererHeight) + (r - 1) * static_cast<float>(m_itemRendererSpacing));
}

namespace {
// ⌊v ÷ stride⌋, 0 for a zero stride (a cell of no size along that axis).
long cellOf(float v, unsigned stride) {
    return stride == 0 ? 0 : static_cast<long>(std::floor(v / static_cast<float>(stride)));
}
}

void InfiniteTiledList::updateViewport() {
    // Must run first: it clamps the content and moves the viewport origin that the range below is
    // computed from.
    InfiniteContainer::updateViewport();
    long C = columns();
    if (!m_items || C == 0) return;
    long R = rows();
    unsigned colStride = m_itemRendererWidth + m_itemRendererSpacing;
    unsigned rowStride = m_itemRendererHeight + m_itemRendererSpacing;
    const platform::Rectangle& v = viewport();
    long firstCol = std::max(0L, cellOf(v.x, colStride));
    long firstRow = std::max(0L, cellOf(v.y, rowStride));
    long lastCol = std::min(C - 1, cellOf(v.x + v.width, colStride));
    long lastRow = std::min(R - 1, cellOf(v.y + v.height, rowStride));
    long first = C * firstRow + firstCol;
    long last = C * lastRow + lastCol;
    // Cells leaving the range give their renderers back before new cells take one, so a
    // jump across the list reuses them instead of calling the factory.
    for (long i = 0; i < static_cast<long>(itemCount()); ++i) {
        if (i < first || i > last) leaveCell(static_cast<std::size_t>(i));
    }
    for (long i = std::max(0L, first); i <= last && i < static_cast<long>(itemCount()); ++i) {
        auto index = static_cast<std::size_t>(i);
        Renderer& r = enterCell(index);
        // Placed on every pass, even when already live, because a new column count moves an index:
        // 5 is column 2 of row 1 with 3 columns, but column 1 with 4.
        r.view->setPosition(static_cast<float>((i % C) * colStride), static_cast<float>((i / C) * rowStride));
    }
}

int InfiniteTiledList::indexAt(platform::Point p) const {
    long C = columns();
    if (C == 0 || p.x < 0 || p.y < 0) return -1;
    long col = cellOf(p.x, m_itemRendererWidth + m_itemRendererSpacing);
    long row = cellOf(p.y, m_itemRendererHeight + m_itemRendererSpacing);
    // Without this check a point right of the last column would yield the first item of the next
    // row.
    if (col >= C) return -1;
    long index = C * row + col;
    return index < static_cast<long>(itemCount()) ? static_cast<int>(index) : -1;
}

void InfiniteTiledList::onClick() {
    platform::Point end = m_touchListener.stopPoint();
    // Going through global coordinates takes the content's scroll offset into account.
    platform::Point p = content().globalToLocal(localToGlobal(end));
    selectIndex(m_items ? indexAt(p) : -1);
    signalClick.dispatch();
}

}
