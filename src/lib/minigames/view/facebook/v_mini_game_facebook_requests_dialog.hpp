#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace lib {

class ButtonToggle;
class InfiniteContainer;

// The pending requests with a check each, a select-all toggle and an accept button; accepting
// hands the selected requests (plain records: id, data, from) in the order they were chosen.
class VMiniGameFacebookRequestsDialog : public VMiniGameDialog {
public:
    void init() override;
    InfiniteContainer* addList(std::unique_ptr<InfiniteContainer> list);
    ButtonToggle* addToggle(std::unique_ptr<ButtonToggle> toggle);
    Button* addSubmit(std::unique_ptr<Button> button);

    void setupRequests(Json requests, std::function<void(const Json&)> onSelect);
    void resize(float width, float height) override;
    void cleanup() override;

    const Json& requests() const { return m_requests; }
    InfiniteContainer* list() const { return m_list; }
    ButtonToggle* toggle() const { return m_toggle; }
    Button* submit() const { return m_submit; }
    std::function<void(const Json&)> selectFn;

    void onSubmit();
    void onToggle();

protected:
    void selectAll(bool selected);

private:
    InfiniteContainer* m_list = nullptr;  // children
    ButtonToggle* m_toggle = nullptr;
    Button* m_submit = nullptr;
    Json m_requests = Json::array();
};

}
