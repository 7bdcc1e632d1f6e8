#pragma once
#include "lib/utils/value.hpp"
#include "lib/widgets/containers/container.hpp"

namespace lib {

class InfiniteContainer;

// The item-view contract of the virtualised lists: setList then setData each time the view
// enters a cell, setData again whenever the list refreshes the cell (a renderer showing the
// selection asks the list isSelected there). Implemented by Containers.
class IInfiniteContainerItem {
public:
    virtual ~IInfiniteContainerItem() = default;
    virtual void setList(InfiniteContainer* list) = 0;
    virtual void setData(const Value& item) = 0;
};

// The plain renderer: remembers its list, draws nothing.
class InfiniteContainerItem : public Container, public IInfiniteContainerItem {
public:
    void setList(InfiniteContainer* value) override { list = value; }
    void setData(const Value&) override {}

    InfiniteContainer* list = nullptr;  // not owned: the list owns this renderer
};

}
