/*
 * Lets the user search and choose friends. m_items holds everyone given to setupFriends and
 * m_current the matches of the search, in the order of the list's rows, so a row index is also an
 * index into m_current. Selection changes go from the list to the friends' flags in onSelect,
 * while the count and the submitted choice are read from m_items. init must precede addSubmit,
 * which needs the button row, and the search field must precede the list, which is placed below
 * it.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_friends_dialog.hpp"

#include <algorithm>

#include "lib/localization/lang.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/utils/string_utils.hpp"
#include "lib/widgets/containers/infinite_tiled_list.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"
#include "lib/widgets/text/input_text_field.hpp"
#include "platform/tween/tween_manager.hpp"

namespace lib {

namespace {
constexpr double kSearchDelaySeconds = 0.2;
constexpr float kControlWidth = 200;

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values other than EOF.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}

VMiniGameFacebookFriendsDialog::~VMiniGameFacebookFriendsDialog() {
    *m_alive = false;
    cancelDelay();
}

void VMiniGameFacebookFriendsDialog::init() {
    VMiniGameDialog::init();
    // Moves the buttons from the base's centre alignment to the right, leaving the left end of the
    // same line for the toggle.
    if (auto* row = dynamic_cast<LayoutLinear*>(buttons()->layout())) row->hAlign = "right";
}

Input* VMiniGameFacebookFriendsDialog::addSearch(std::unique_ptr<Input> input) {
    m_input = addChild(std::move(input));
    m_input->setPosition(innerL(), innerT());
    m_input->signalChange().add([this] { onTextChange(); });
    m_input->signalClear.add([this] { onTextChange(); });
    return m_input;
}

Button* VMiniGameFacebookFriendsDialog::addSubmit(std::unique_ptr<Button> button) {
    // The width is set first because addButton lays out the row at once.
    button->setW(kControlWidth);
    button->click = [this] { onSubmit(); };
    m_submit = addButton(std::move(button));
    return m_submit;
}

ButtonToggle* VMiniGameFacebookFriendsDialog::addToggle(std::unique_ptr<ButtonToggle> toggle) {
    toggle->setW(kControlWidth);
    // A child of the dialog and not of the row, so it does not count in hasButtons or
    // buttonRowHeight.
    m_toggle = addChild(std::move(toggle));
    m_toggle->signalToggled.add([this] { onToggle(); });
    return m_toggle;
}

InfiniteTiledList* VMiniGameFacebookFriendsDialog::addList(std::unique_ptr<InfiniteTiledList> list) {
    m_list = addChild(std::move(list));
    m_list->multipleSelection = true;
    const float top = m_input ? m_input->y() + m_input->h() + static_cast<float>(padding) : innerT();
    m_list->setPosition(innerL(), top);
    m_list->signalChange.add([this] { onSelect(); });
    return m_list;
}

// The parameter onSelect hides the method of that name here; it is the callback that onSubmit
// calls later. The rows must be in the list before selectAll, which selects them by index. Any
// text in the search field is not applied at this point.
void VMiniGameFacebookFriendsDialog::setupFriends(Friends friends, std::function<void(const Friends&)> onSelect) {
    m_items = std::move(friends);
    selectFn = std::move(onSelect);
    m_current = m_items;
    showFriends(m_current);
    selectAll(true);
}

void VMiniGameFacebookFriendsDialog::showFriends(const Friends& shown) {
    if (!m_list) return;
    std::vector<Value> values;
    values.reserve(shown.size());
    for (const auto& f : shown) values.push_back(Value::object(f));
    m_list->setItems(std::move(values));
}

void VMiniGameFacebookFriendsDialog::resize(float width, float height) {
    VMiniGameDialog::resize(width, height);
    if (m_input) {
        m_input->setPosition(innerL(), innerT());
        m_input->setW(innerW());
    }
    if (m_list) {
        // With innerT 50, a field 40 high and padding 10 the list starts at 100, and innerB 330
        // leaves it 230.
        const float top = m_input ? m_input->y() + m_input->h() + static_cast<float>(padding) : innerT();
        m_list->setPosition(innerL(), top);
        m_list->resize(innerW(), std::max(0.0f, innerB() - top));
    }
    if (m_toggle) m_toggle->setPosition(innerL(), buttons()->y());
}

void VMiniGameFacebookFriendsDialog::selectAll(bool selected) {
    if (m_toggle) m_toggle->setSelected(selected);
    // Friends filtered out by the search get the flag as well, whereas the positions below can
    // name shown rows only.
    for (const auto& f : m_items) f->selected = selected;
    if (!m_list) return;
    std::vector<int> positions;
    if (selected) {
        for (std::size_t i = 0; i < m_current.size(); ++i) positions.push_back(static_cast<int>(i));
    }
    m_list->setSelectedIndices(positions);  // fires signalChange, hence onSelect
}

void VMiniGameFacebookFriendsDialog::onSelect() {
    if (m_list && m_list->items()) {
        // Only friends now in the list are updated; those filtered out keep their flags and still
        // count below.
        for (const Value& v : *m_list->items()) {
            if (auto f = v.as<FacebookFriend>()) f->selected = m_list->isSelected(v);
        }
    }
    const auto chosen = static_cast<std::size_t>(
        std::count_if(m_items.begin(), m_items.end(), [](const auto& f) { return f->selected; }));
    if (!m_submit) return;
    std::string label = lang ? lang->t("lib.fb.requests.send") : "Send";
    // Three of ten chosen gives "Send (3)", and all ten plain "Send". None gives "Send (0)" on a
    // disabled button.
    if (chosen < m_items.size()) label += " (" + std::to_string(chosen) + ")";
    m_submit->setTextLabel(label);
    m_submit->setEnabled(chosen > 0);
}

void VMiniGameFacebookFriendsDialog::onTextChange() {
    // Without a tween manager there is no timer to wait on, so the filter runs at once.
    if (!tweens) {
        filterFriends();
        return;
    }
    // Earlier scheduled calls stay: whichever runs first filters with the text of that moment
    // and cancels the latest, so the filtering runs at least once after the last change.
    std::weak_ptr<bool> alive = m_alive;
    // The weak pointer expires with the dialog, so a call that outlives it returns before touching
    // any member.
    m_delay = tweens->delayedCall(kSearchDelaySeconds, [this, alive] {
        if (!alive.expired()) filterFriends();
    });
}

void VMiniGameFacebookFriendsDialog::cancelDelay() {
    if (m_delay) m_delay->kill();
    // With the handle dropped, a repeated call has nothing left to kill.
    m_delay.reset();
}

void VMiniGameFacebookFriendsDialog::filterFriends() {
    cancelDelay();
    const std::string search = m_input ? lowered(m_input->text()) : std::string();
    m_current.clear();
    for (const auto& f : m_items) {
        // A friend without a name is compared as an empty string, so it shows while the search is
        // empty and disappears with the first typed character.
        if (search.empty() || lowered(f->name.value_or("")).find(search) != std::string::npos) m_current.push_back(f);
    }
    showFriends(m_current);
    if (!m_list) return;
    // The new rows have new indices, so the selection is rebuilt from the flags. If B and C match
    // and B is flagged, position 0 is selected.
    std::vector<int> positions;
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        if (m_current[i]->selected) positions.push_back(static_cast<int>(i));
    }
    m_list->setSelectedIndices(positions);
}

// Collects in the order of m_items, including chosen friends the search hides. It does not test
// for an empty choice; onSelect disables the button for that.
void VMiniGameFacebookFriendsDialog::onSubmit() {
    if (!selectFn) return;
    Friends chosen;
    for (const auto& f : m_items) {
        if (f->selected) chosen.push_back(f);
    }
    selectFn(chosen);
}

void VMiniGameFacebookFriendsDialog::onToggle() {
    if (m_toggle) selectAll(m_toggle->selected());
}

void VMiniGameFacebookFriendsDialog::cleanup() {
    VMiniGameDialog::cleanup();
    cancelDelay();
    // Releases whatever the callback captured and turns a later onSubmit into a no-op.
    selectFn = nullptr;
}

void VMiniGameFacebookFriendsDialog::dispose() {
    *m_alive = false;
    cancelDelay();
    VMiniGameDialog::dispose();
}

}
