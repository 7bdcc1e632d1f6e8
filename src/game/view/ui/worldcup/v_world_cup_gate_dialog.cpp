/*
 * Presents a locked episode with three ways to open it and passes the chosen one to the matching
 * callback. init builds the column and wires the buttons once; setup supplies the episode, the
 * callbacks and both prices. The handlers read m_setup at the moment of the click and first ask
 * locked(), so what they do follows the current episode and not the one shown earlier. The dialog
 * never unlocks anything itself.
 */
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"

#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/services/game_object.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {

constexpr float kButtonW = 440;
constexpr float kButtonGap = 20;

std::unique_ptr<lib::Button> bigButton(std::string_view label, std::string_view icon, std::string_view tagType) {
    Theme& theme = look::theme();
    auto button = theme.createDialogButtonMainBig(std::string(label), look::picture(icon));
    // An empty tag type means a button without a price tag, as for asking friends. Buttons made
    // with a tag get their amount later, from setup.
    if (!tagType.empty()) button->addTag(theme.createIconLabelChrome(tagType));
    if (button->label()) button->label()->setHAlign(platform::HAlign::Left);
    button->setW(kButtonW);
    return button;
}

}

void VWorldCupGateDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    m_gate = addChild(look::image(ui_assets::kWorldCupGate, ui_assets::kAtlasDialogs));
    m_text = addChild(theme.createTextGrey());
    m_text->setHeight(120);
    m_bucks = addChild(bigButton(ui_texts::kPurchase, ui_assets::kIconBucks, "bucks"));
    m_tokens = addChild(bigButton(ui_texts::kPurchase, ui_assets::kIconTokens, "tokens"));
    m_ask = addChild(bigButton(ui_texts::kAskFriends, ui_assets::kIconFacebook, {}));
    m_bucks->click = [this] {
        // Checked at the click and not in setup: the episode is shared, so once it is unlocked
        // elsewhere the buttons of a dialog still open stop calling out.
        if (locked() && m_setup.buyBucksFn) m_setup.buyBucksFn();
    };
    m_tokens->click = [this] {
        if (locked() && m_setup.buyTokensFn) m_setup.buyTokensFn();
    };
    m_ask->click = [this] {
        if (locked() && m_setup.inviteFn) m_setup.inviteFn();
    };
}

// No episode counts as not locked, so the buttons are also silent before the first setup and after
// cleanup.
bool VWorldCupGateDialog::locked() const { return m_setup.episode && !m_setup.episode->unlocked; }

void VWorldCupGateDialog::setup(Setup data) {
    m_setup = std::move(data);
    const std::uint32_t year = m_setup.episode ? m_setup.episode->year : 0;
    title()->setText(look::text(ui_texts::kUnlockTitle, lib::Json{{"year", year}}));
    std::string message = look::text(ui_texts::kUnlockText);
    if (const auto at = message.find("\r\n"); at != std::string::npos) message.replace(at, 2, "\n");
    m_text->setText(message + ":");
    // The premium price comes from the tuning and is the same for any episode; the token price
    // below belongs to the episode and shows as 0 without one.
    m_bucks->setTextTag(look::number(G::tuning->premium.episode));
    m_tokens->setTextTag(look::number(m_setup.episode ? m_setup.episode->tokenPrice() : 0));
    if (w() > 0) resize(w(), h());
}

void VWorldCupGateDialog::cleanup() {
    m_setup = Setup();
    lib::VMiniGameDialog::cleanup();
}

void VWorldCupGateDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    // m_gate is null until init has run, and there is nothing to place before that.
    if (!m_gate) return;
    const float centre = static_cast<float>(lib::halfDown(width));
    // y runs down the column. With the inner top at 100, a gate 150 high and a text 120 high, the
    // text starts at 260 and the first button at 390; buttons 90 high then follow at 500 and 610.
    float y = innerT();
    m_gate->setPosition(centre - static_cast<float>(lib::halfDown(m_gate->width())), y);
    y += m_gate->height() + 10;
    m_text->setWidth(innerW());
    m_text->setPosition(innerL(), y);
    y += m_text->height() + 10;
    for (lib::Button* button : {m_bucks, m_tokens, m_ask}) {
        button->setPosition(centre - static_cast<float>(lib::halfDown(button->w())), y);
        y += button->h() + kButtonGap;
    }
}

}
