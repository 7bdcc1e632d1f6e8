#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/display_object.hpp"

namespace platform {
class Stage;
}

namespace lib {

// Runs, from within the stage's own click (a press released), the handler of every
// registered object that is visible and under the click, in registration order. The route of
// the buttons' secure clicks. Objects are held by handle: a registration never keeps a
// destroyed object, it is skipped. The stage is held by handle too.
class SyncClickListener;

// A stage's secure-click route: the switch (off in this game: the route is kept for the buttons
// that name it) and the one dispatcher its buttons share, made by the first button that needs
// it. Owned by the stage (its attachments); a test turns the switch on its own stage.
struct SecureClicks {
    bool enabled = false;
    std::shared_ptr<SyncClickListener> listener;

    static SecureClicks& of(platform::Stage& stage);
};

class SyncClickListener {
public:
    explicit SyncClickListener(platform::Stage& stage);
    ~SyncClickListener();
    SyncClickListener(const SyncClickListener&) = delete;
    SyncClickListener& operator=(const SyncClickListener&) = delete;

    void addListener(platform::DisplayObject* o, std::function<void()> handler);
    void removeListener(platform::DisplayObject* o);
    std::size_t size() const { return m_items.size(); }
    platform::DisplayObject* stage() const { return m_stage.get(); }

private:
    void onClick(platform::Point stagePosition);

    struct Item {
        platform::DisplayHandle object;
        std::function<void()> handler;
    };
    platform::DisplayHandle m_stage;
    platform::SignalConnection m_connection;
    std::vector<Item> m_items;
};

}
