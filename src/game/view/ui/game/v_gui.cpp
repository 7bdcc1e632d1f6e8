/*
 * Creates all HUD widgets in the constructor, including one hidden icon per visible power-up, and
 * afterwards only changes their values and visibility. setup() takes the runner and resets the
 * icons; from then on the frame listener calls update(), which reads the runner directly. Two maps
 * with the same keys hold each icon and whether it is shown, so update() can tell a change from a
 * steady state. Without a runner, update() does nothing.
 */
#include "game/view/ui/game/v_gui.hpp"

#include <string_view>
#include <vector>

#include "game/controller/c_powerup.hpp"
#include "game/g.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/game/v_gui_event.hpp"
#include "game/view/ui/game/v_gui_score.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {

constexpr unsigned kColumnGap = 10;
constexpr float kTokensGap = 15;
constexpr float kColumnTop = 60;
constexpr float kColumnRight = 70;

// The names the column shows: the game's visible power-ups, or while the registry holds the
// null power-up controller, which lists none (a HUD made outside a boot), the packaged set.
std::vector<std::string> visiblePowerupNames() {
    std::vector<std::string> names;
    if (!G::cpowerup->list.empty()) {
        for (const Powerup* p : G::cpowerup->list) {
            if (p && !p->hidden) names.push_back(p->name);
        }
        // Returns even when every listed power-up is hidden: the packaged set stands in for an
        // empty list only.
        return names;
    }
    for (std::string_view name : ui_assets::visiblePowerups()) names.emplace_back(name);
    return names;
}

}

VGUI::VGUI() {
    Theme& theme = look::theme();
    auto pause = std::make_unique<lib::Button>(theme.context().fonts);
    auto up = look::picture(ui_assets::kButtonPause, ui_assets::kAtlasGame);
    // The size is read here because the picture is moved into the background on the next line.
    const float pauseW = up->width(), pauseH = up->height();
    pause->addBackground(std::make_unique<lib::ButtonBackgroundImage>(std::move(up)));
    pause->setW(pauseW);
    pause->setH(pauseH);
    pause->setPosition(static_cast<float>(padding), static_cast<float>(padding));
    m_pause = addChild(std::move(pause));
    // The callback is looked up at the tap, so a new setup() takes effect without rewiring the
    // button.
    m_pause->click = [this] {
        if (m_setup.pauseFn) m_setup.pauseFn();
    };

    m_event = addChild(std::make_unique<VGUIEvent>());
    m_score = addChild(std::make_unique<VGUIScore>("score"));
    m_tokens = addChild(std::make_unique<VGUIScore>("tokens"));

    auto column = std::make_unique<lib::Container>();
    column->setLayout(std::make_unique<lib::LayoutVertical>(*column, kColumnGap, "right"));
    m_powerups = addChild(std::move(column));
    for (const std::string& name : visiblePowerupNames()) {
        lib::Image* icon = m_powerups->addChild(look::image(ui_assets::powerupPicture(name), ui_assets::kAtlasGame));
        icon->setVisible(false);
        icon->centerPivot();
        m_powerupsImages[name] = icon;
        m_powerupsActive[name] = false;
    }

    m_frameListener.frame = [this](double seconds) { update(seconds); };
    m_frameListener.listen(this);
}

// The listener calls update() on this object, so it is ended before the members go.
VGUI::~VGUI() { m_frameListener.dispose(); }

lib::Image* VGUI::powerupImage(const std::string& name) const {
    auto it = m_powerupsImages.find(name);
    return it == m_powerupsImages.end() ? nullptr : it->second;
}

bool VGUI::powerupActive(const std::string& name) const {
    auto it = m_powerupsActive.find(name);
    return it != m_powerupsActive.end() && it->second;
}

// The icons and their flags have to be reset together: update() shows an icon only when its flag
// differs from the runner's state, so a flag left true would keep an active power-up hidden.
void VGUI::setup(Setup data) {
    m_setup = std::move(data);
    for (auto& [name, icon] : m_powerupsImages) {
        icon->setVisible(false);
        m_powerupsActive[name] = false;
    }
    m_blinkTime = 0;
    m_powerups->layout()->update();
    // Fills the counters before the first frame; 0 seconds leave the blink clock where it is.
    update(0);
}

void VGUI::cleanup() {
    // Drops the pointer to the runner, which turns any later update() into a no-op.
    m_setup = Setup();
    lib::Container::cleanup();
}

// Each row hangs on the one above, so the order matters. At a width of 1000 with counters 50 high,
// score sits at (970, 30), tokens at (970, 95) and the icon column at (930, 205).
void VGUI::resize(float width, float height) {
    lib::Container::resize(width, height);
    m_event->resize(w(), h());
    const float right = w() - static_cast<float>(padding);
    m_score->setPosition(right, static_cast<float>(padding));
    m_tokens->setPosition(right, m_score->y() + m_score->h() + kTokensGap);
    m_powerups->setPosition(w() - kColumnRight, m_tokens->y() + m_tokens->h() + kColumnTop);
}

void VGUI::update(double elapsed) {
    MainPlayer* player = m_setup.player;
    if (!player) return;
    m_score->setScore(player->score);
    m_score->setBonus(player->scoreMultiplier());
    m_score->multiplier()->setColor(player->hasPowerup(Powerup::BONUS) ? kBonusColor : VGUIScore::kMultiplierColor);
    m_tokens->setScore(player->coins);
    m_tokens->setBonus(0);

    // One clock for all icons keeps them blinking in step. It restarts from 0 and drops the
    // overshoot: 0.29 + 0.02 gives 0, not 0.01.
    m_blinkTime += elapsed;
    if (m_blinkTime >= kBlinkPeriod) m_blinkTime = 0;

    bool changed = false;
    for (const auto& [name, powerup] : player->powerups) {
        auto icon = m_powerupsImages.find(name);
        if (icon == m_powerupsImages.end()) continue;  // hidden power-ups have no icon
        const bool active = powerup.isActive();
        // A reference into the map, so the assignment below stores the new state for the next
        // frame.
        bool& shown = m_powerupsActive[name];
        if (active != shown) {
            // The newest power-up goes to the bottom of the column.
            if (active) m_powerups->setChildIndex(icon->second, m_powerups->numChildren() - 1);
            shown = active;
            icon->second->setVisible(active);
            changed = true;
        }
        if (active) {
            // With 0.5 s left the icon is nearly transparent while the clock is below 0.15 and
            // opaque from there to 0.3. Only alpha changes, so blinking needs no new layout, and a
            // power-up renewed to more than a second turns opaque at once.
            const bool blinkOff = powerup.activeTime <= kBlinkFromSeconds && m_blinkTime < kBlinkHidden;
            icon->second->setAlpha(blinkOff ? kBlinkAlpha : 1.0f);
        }
    }
    // One layout after the loop covers all icons that changed in this frame.
    if (changed) m_powerups->layout()->update();
}

}
