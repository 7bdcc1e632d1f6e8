/*
 * Shows a list of requests, lets the user pick some and passes the picked records to a callback.
 * setupRequests fills the list and selects everything, the toggle selects or clears all rows, and
 * the submit button reads the list's selection at the moment of the click. The list has to be
 * added before setupRequests, since items are handed over only there.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_requests_dialog.hpp"

#include "lib/widgets/containers/infinite_container.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"

namespace lib {

namespace {
constexpr float kControlWidth = 200;
}

void VMiniGameFacebookRequestsDialog::init() {
    VMiniGameDialog::init();
    // The cast yields null for any other kind of layout, and the alignment is then left alone.
    if (auto* row = dynamic_cast<LayoutLinear*>(buttons()->layout())) row->hAlign = "right";
}

InfiniteContainer* VMiniGameFacebookRequestsDialog::addList(std::unique_ptr<InfiniteContainer> list) {
    m_list = addChild(std::move(list));
    m_list->multipleSelection = true;
    m_list->setPosition(innerL(), innerT());
    return m_list;
}

// The toggle is a child of the dialog and not of the button row, so resize has to place it.
ButtonToggle* VMiniGameFacebookRequestsDialog::addToggle(std::unique_ptr<ButtonToggle> toggle) {
    toggle->setW(kControlWidth);
    m_toggle = addChild(std::move(toggle));
    m_toggle->signalToggled.add([this] { onToggle(); });
    return m_toggle;
}

Button* VMiniGameFacebookRequestsDialog::addSubmit(std::unique_ptr<Button> button) {
    button->setW(kControlWidth);
    button->click = [this] { onSubmit(); };
    m_submit = addButton(std::move(button));
    return m_submit;
}

// Anything but an array counts as no requests. The list's items are built in the order of
// m_requests, which lets selectAll address rows by index.
void VMiniGameFacebookRequestsDialog::setupRequests(Json requests, std::function<void(const Json&)> onSelect) {
    m_requests = requests.is_array() ? std::move(requests) : Json::array();
    selectFn = std::move(onSelect);
    if (m_list) {
        std::vector<Value> values;
        for (const Json& r : m_requests) values.emplace_back(r);
        m_list->setItems(std::move(values));
    }
    selectAll(true);
}

// Sets the toggle and the list together so that they agree. For three requests the positions are
// 0, 1 and 2; clearing passes an empty vector.
void VMiniGameFacebookRequestsDialog::selectAll(bool selected) {
    if (m_toggle) m_toggle->setSelected(selected);
    if (!m_list) return;
    std::vector<int> positions;
    if (selected) {
        for (std::size_t i = 0; i < m_requests.size(); ++i) positions.push_back(static_cast<int>(i));
    }
    m_list->setSelectedIndices(positions);
}

// With nothing selected the callback still runs and gets an empty array. The dialog does not close
// itself here.
void VMiniGameFacebookRequestsDialog::onSubmit() {
    if (!selectFn) return;
    Json chosen = Json::array();
    if (m_list) {
        for (const Value& v : m_list->selectedItems()) chosen.push_back(v.json());
    }
    selectFn(chosen);
}

void VMiniGameFacebookRequestsDialog::onToggle() {
    if (m_toggle) selectAll(m_toggle->selected());
}

void VMiniGameFacebookRequestsDialog::resize(float width, float height) {
    VMiniGameDialog::resize(width, height);
    if (m_list) {
        m_list->setPosition(innerL(), innerT());
        // The height is held at 0 when the dialog is too low for its content area.
        m_list->resize(innerW(), std::max(0.0f, innerB() - innerT()));
    }
    // Reads the button row's y, so the base resize has to run first; the toggle then sits at the
    // left on the same line as the buttons.
    if (m_toggle) m_toggle->setPosition(innerL(), buttons()->y());
}

void VMiniGameFacebookRequestsDialog::cleanup() {
    VMiniGameDialog::cleanup();
    // Releases what the callback captured, and onSubmit does nothing until setupRequests sets a
    // new one.
    selectFn = nullptr;
}

}
