#pragma once
#include <memory>
#include <vector>

#include "lib/widgets/containers/container.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

class Button;

// A group of buttons of which at most one is selected; a tap on a tab selects it and
// dispatches signalTabChanged (also when it was selected already). The tabs stand in a column
// unless the owner sets another layout before adding them. The set owns its tabs (children).
class TabSet : public Container {
public:
    TabSet();

    Button* addTab(std::unique_ptr<Button> tab);
    const std::vector<Button*>& tabs() const { return m_tabs; }
    int selectedIndex() const;
    // Out of range selects none; never dispatches.
    void setSelectedIndex(int index);
    Button* selectedTab() const { return m_selected; }

    platform::Signal<> signalTabChanged;

protected:
    void select(Button* tab, bool dispatch = true);

private:
    std::vector<Button*> m_tabs;  // children
    Button* m_selected = nullptr;
};

}
