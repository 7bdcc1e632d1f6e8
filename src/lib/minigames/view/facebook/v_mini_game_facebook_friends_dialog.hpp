#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace platform {
class Tween;
}

namespace lib {

class ButtonToggle;
class FacebookFriend;
class InfiniteTiledList;
class Input;

// The friend picker: a search field, a grid of friends with multiple selection, a select-all
// toggle and a send button labelled with the count when not everyone is chosen. The choice
// lives on the friend records (`selected`), so a friend hidden by the search stays chosen.
// Searching is debounced by 0.2 s and always reads the text of the moment it runs.
class VMiniGameFacebookFriendsDialog : public VMiniGameDialog {
public:
    using Friends = std::vector<std::shared_ptr<FacebookFriend>>;
    ~VMiniGameFacebookFriendsDialog() override;

    void init() override;
    Input* addSearch(std::unique_ptr<Input> input);
    Button* addSubmit(std::unique_ptr<Button> button);
    ButtonToggle* addToggle(std::unique_ptr<ButtonToggle> toggle);
    InfiniteTiledList* addList(std::unique_ptr<InfiniteTiledList> list);

    // Shows every friend of `items`, all chosen.
    void setupFriends(Friends friends, std::function<void(const Friends&)> onSelect);
    void resize(float width, float height) override;
    void cleanup() override;
    void dispose() override;

    const Friends& items() const { return m_items; }
    Input* input() const { return m_input; }
    InfiniteTiledList* list() const { return m_list; }
    Button* submit() const { return m_submit; }
    ButtonToggle* toggle() const { return m_toggle; }
    std::function<void(const Friends&)> selectFn;

    void onTextChange();
    void onSubmit();
    void onToggle();
    void onSelect();

protected:
    void filterFriends();
    void selectAll(bool selected);

private:
    void showFriends(const Friends& shown);
    void cancelDelay();

    Input* m_input = nullptr;  // children
    InfiniteTiledList* m_list = nullptr;
    Button* m_submit = nullptr;
    ButtonToggle* m_toggle = nullptr;
    Friends m_items;
    Friends m_current;
    std::shared_ptr<platform::Tween> m_delay;
    // Dropped on dispose: a search timer that fires later finds the dialog gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
