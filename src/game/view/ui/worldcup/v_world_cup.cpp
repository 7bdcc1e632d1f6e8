/*
 * Shows the matches and gates as a scrolling list and turns a click on a row into one of the
 * callbacks given to setup. The constructor builds the title, back button and list and connects
 * the list's click signal; setup then fills the list from the matches, in their order. That shared
 * order matters, because a click arrives as a list index and is looked up in m_setup.matches.
 * cleanup drops the entries and callbacks held here, after which a click finds no callback and
 * does nothing.
 */
#include "game/view/ui/worldcup/v_world_cup.hpp"

#include "game/model/worldcup/world_cup_item.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui/worldcup/v_world_cup_item.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {

constexpr unsigned kRowSpacing = 10;
constexpr float kTitleLineH = 100;
constexpr unsigned kFallbackRowH = 140;

// Rows are as high as the up skin of the theme's World Cup row style.
unsigned rowHeight() {
    const auto& settings = look::theme().worldCupItemButtonSettings;
    if (!settings.background) return kFallbackRowH;
    // The list needs its row height before it has a row to measure, so a copy of the skin is
    // measured instead. Without a background, or with a height of 0, the fallback of 140 is used.
    auto skin = settings.background->clone();
    const float h = skin->displayObject().height();
    return h > 0 ? static_cast<unsigned>(h) : kFallbackRowH;
}

}

VWorldCup::VWorldCup() {
    Theme& theme = look::theme();
    m_title = addChild(theme.createTextChromeBig());
    m_title->setText(look::text(ui_texts::kWorldCupTitle));
    m_back = addChild(std::make_unique<VBackButton>(theme));
    m_list = addChild(std::make_unique<lib::InfiniteList>(
        *theme.context().tweens, [] { return std::make_unique<VWorldCupItem>(); }, rowHeight(), kRowSpacing));
    m_clickConnection =
        platform::ScopedConnection(m_list->signalClick, m_list->signalClick.add([this] { onListClick(); }));
}

VWorldCup::~VWorldCup() = default;

void VWorldCup::setup(Setup data) {
    m_setup = std::move(data);
    m_back->click = m_setup.backFn;
    std::vector<lib::Value> entries;
    entries.reserve(m_setup.matches.size());
    for (const auto& item : m_setup.matches) entries.push_back(lib::Value::object(item));
    m_list->setItems(std::move(entries));
}

void VWorldCup::cleanup() {
    m_setup = Setup();
    // The button was given its own copy of backFn, so clearing m_setup does not clear this one.
    if (m_back) m_back->click = nullptr;
    lib::Container::cleanup();
}

void VWorldCup::resize(float width, float height) {
    lib::Container::resize(width, height);
    m_back->setPosition(10, static_cast<float>(lib::halfDown(kTitleLineH - m_back->h())));
    m_title->setWidth(width);
    m_title->setPosition(0, static_cast<float>(lib::halfDown(kTitleLineH - m_title->height())));
    m_list->setPosition(20, kTitleLineH);
    // Leaves 20 at either side and 10 at the bottom: a 640 x 960 screen gives a list of 600 x 850.
    // The clamp keeps a very small screen from producing a negative size.
    m_list->resize(std::max(0.0f, width - 40), std::max(0.0f, height - kTitleLineH - 10));
}

void VWorldCup::updateItemAt(int index) { m_list->updateItemAt(index); }

void VWorldCup::centerAt(int index) { m_list->centerAt(index); }

void VWorldCup::onListClick() {
    // Both callbacks must be set before a click counts, even though a click uses just one of them.
    if (!m_setup.playFn || !m_setup.workdcupGateFn) return;
    const int index = m_list->selectedIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_setup.matches.size()) return;
    const auto& item = m_setup.matches[static_cast<std::size_t>(index)];
    if (!item || !item->available) return;
    // An entry with a level is treated as a match, whatever its episode holds.
    if (item->level) {
        m_setup.playFn(item->level);
    } else if (item->episode && item->highlighted) {
        // Only a gate still locked is highlighted; an open gate has nothing to sell.
        m_setup.workdcupGateFn(item->episode);
    }
}

}
