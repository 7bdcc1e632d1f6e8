#pragma once
#include <memory>
#include <vector>

#include "lib/widgets/containers/scroller.hpp"

namespace lib {

// A short scrolling column of real widgets, stacked with 10 points between them; every item
// is as wide as the list. The list owns its items (children of the content).
class FiniteList : public Scroller {
public:
    explicit FiniteList(platform::TweenManager& tweens);

    const std::vector<Container*>& items() const { return m_items; }
    // Null when the item is not new (the caller keeps it).
    Container* addItem(std::unique_ptr<Container> item);
    // Hands the item back, not disposed; null when it was never added.
    std::unique_ptr<Container> removeItem(Container* item);

    void update() override;
    void setW(float value) override;

private:
    std::vector<Container*> m_items;
};

}
