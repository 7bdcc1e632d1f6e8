#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "lib/widgets/containers/container.hpp"
#include "platform/signals/signal.hpp"

namespace lib {
class Button;
class InfiniteList;
class Text;
}

namespace game {

struct WorldCupItem;
struct WorldCupLevel;
class WorldCupEpisode;

// The World Cup screen: the title, the back button at the left of the title line and the
// list of matches and gates (rows VWorldCupItem, 10 apart). It decides only which click
// counts: an available match asks playFn to play it, the highlighted (still locked) gate asks
// workdcupGateFn to open it; anything else does nothing. Made once by the screen flow and set
// up again at each showing (which replaces the entries and clears the selection).
class VWorldCup : public lib::Container {
public:
    struct Setup {
        std::vector<std::shared_ptr<WorldCupItem>> matches;  // in the order shown
        std::function<void(const std::shared_ptr<WorldCupLevel>&)> playFn;
        std::function<void(const std::shared_ptr<WorldCupEpisode>&)> workdcupGateFn;
        std::function<void()> backFn;
    };

    VWorldCup();
    ~VWorldCup() override;

    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    // Redraws one row from its entry (when on screen); scrolls the row to the middle.
    void updateItemAt(int index);
    void centerAt(int index);

    lib::InfiniteList* list() const { return m_list; }
    lib::Text* title() const { return m_title; }
    lib::Button* back() const { return m_back; }
    const Setup& current() const { return m_setup; }

private:
    void onListClick();

    Setup m_setup;
    // Children, owned by the display tree.
    lib::Text* m_title = nullptr;
    lib::Button* m_back = nullptr;
    lib::InfiniteList* m_list = nullptr;
    platform::ScopedConnection m_clickConnection;
};

}
