/*
 * Routes each tab's click to select(), which moves the single selection and reports it by signal.
 */
#include "lib/widgets/controls/tab_set.hpp"

#include <algorithm>

#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"

namespace lib {

TabSet::TabSet() { setLayout(std::make_unique<LayoutVertical>(*this, 0)); }

Button* TabSet::addTab(std::unique_ptr<Button> tab) {
    Button* raw = tab.get();
    // This replaces any click callback the tab already had.
    raw->click = [this, raw] { select(raw); };
    addChild(std::move(tab));
    m_tabs.push_back(raw);
    if (layout()) layout()->update(true);
    return raw;
}

int TabSet::selectedIndex() const {
    auto it = std::find(m_tabs.begin(), m_tabs.end(), m_selected);
    // With nothing selected the search is for null, which is not among the tabs, so the result is
    // -1.
    return it == m_tabs.end() ? -1 : static_cast<int>(it - m_tabs.begin());
}

void TabSet::setSelectedIndex(int index) {
    bool inRange = index >= 0 && index < static_cast<int>(m_tabs.size());
    select(inRange ? m_tabs[static_cast<std::size_t>(index)] : nullptr, false);
}

void TabSet::select(Button* tab, bool dispatch) {
    // The old tab is cleared before the new one is set, so reselecting the same tab turns it off
    // and on and leaves it selected.
    if (m_selected) m_selected->setSelected(false);
    m_selected = tab;
    if (m_selected) m_selected->setSelected(true);
    if (dispatch) signalTabChanged.dispatch();
}

}
