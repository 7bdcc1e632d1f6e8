/*
 * Creates every header button up front and lets the header type decide which of them show. setup()
 * stores the callbacks and listens to two accounts, one for the token count and one for the
 * premium balance. setHeaderType() then picks the visible set and updatePositions() places all
 * buttons from the current width. Call setup() before setHeaderType(), because two of the menu
 * buttons depend on data it stores.
 */
#include "game/view/ui/main/v_header.hpp"

#include "game/model/member.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui_assets.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/localization/lang.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/widgets/animations/cycled_animation.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"

namespace game {

namespace ui = ui_assets;

namespace {
constexpr float kGap = 10;

// A button drawn by one picture, sized by it.
std::unique_ptr<lib::Button> pictureButton(Theme& theme, std::shared_ptr<const platform::Texture> up) {
    // Read before the picture is moved into the background.
    const float w = up->width(), h = up->height();
    auto button = std::make_unique<lib::Button>(theme.context().fonts);
    button->addBackground(std::make_unique<lib::ButtonBackgroundImage>(std::move(up)));
    button->setW(w);
    button->setH(h);
    return button;
}

std::string formatted(const Theme& theme, double value) {
    const lib::Lang* lang = theme.context().lang;
    // Without a language the number is written plainly.
    return lang ? lang->number(value) : lib::numberToString(value);
}
}

VHeader::VHeader(Theme& theme) : m_theme(theme) {
    tokens = addChild(std::make_unique<VPurchaseButton>(theme, "tokens"));
    premium = addChild(std::make_unique<VPurchaseButton>(theme, "bucks"));
    balls = addChild(std::make_unique<VPurchaseBallsButton>(theme));
    shop = addChild(std::make_unique<VPurchaseButton>(theme, "shop"));
    shop->setTextLabel(theme.t(std::string(ui_texts::kMenuShop)));
    options = addChild(pictureButton(theme, theme.picture(ui::headerIcon("options"))));
    facebook = addChild(pictureButton(theme, theme.picture(ui::headerIcon("messages"))));
    ranking = addChild(pictureButton(theme, theme.picture(ui::starBig(3), ui::kAtlasDialogs)));
    // The star comes from another atlas, so it takes the size of the options icon, which must
    // exist by now.
    ranking->setW(options->w());
    ranking->setH(options->h());
    achievements = addChild(pictureButton(theme, theme.picture(ui::headerIcon("gc"))));
    offerwall = addChild(pictureButton(theme, theme.picture(ui::headerIcon("bucks"))));

    auto free = theme.createTextChromeBig();
    // Taps on the word have to reach the button beneath it.
    free->setTouchable(false);
    free->setWidth(offerwall->w());
    free->setText(theme.t(std::string(ui_texts::kFree)));
    // Centred, then 20 lower: on a button 100 high a text 40 high starts at 30 + 20 = 50.
    free->setY(static_cast<float>(lib::halfDown(offerwall->h() - free->height())) + 20);
    offerwall->addChild(std::move(free));
    // With the pivot in the middle the pulse grows evenly to all sides. It also means the button's
    // position is its centre, which updatePositions() allows for.
    offerwall->setPivotX(static_cast<float>(lib::halfDown(offerwall->w())));
    offerwall->setPivotY(static_cast<float>(lib::halfDown(offerwall->h())));

    tokens->setVisible(false);
    premium->setVisible(false);
    achievements->setVisible(false);
    offerwall->setVisible(false);
    // The tween manager is dereferenced here, so a header can only be made with a theme whose
    // context has one.
    offerwallPulse = std::make_unique<lib::CycledAnimationScale>(*theme.context().tweens, offerwall, 1, 1.2, 1,
                                                                 platform::Ease::SineInOut);
}

// The listeners capture this and the pulse works on a child, so both end before the base class
// takes the children down.
VHeader::~VHeader() {
    disconnect();
    offerwallPulse.reset();
}

void VHeader::setup(const Setup& data) {
    // Must come before the new accounts are stored, as it reaches the old signals through the old
    // pointers.
    disconnect();
    lib::Json record = lib::Json::object();
    if (data.achievementsType) record["achievementsType"] = *data.achievementsType;
    lib::Container::setup(record);
    member = data.member;
    portalMember = data.portalMember;
    achievementsType = data.achievementsType;
    achievementsFn = data.achievementsFn;
    offerwallFn = data.offerwallFn;

    tokens->click = data.tokenFn;
    premium->click = data.premiumFn;
    balls->click = data.ballFn;
    shop->click = data.shopFn;
    options->click = data.optionsFn;
    facebook->click = data.requestsFn;
    ranking->click = data.rankingFn;
    offerwall->click = data.offerwallFn;
    if (achievementsType) {
        // The picture can be swapped only on an image background, which the cast checks. The
        // button shows at once, until setHeaderType() decides anew.
        if (auto* skin = dynamic_cast<lib::ButtonBackgroundImage*>(achievements->background()))
            skin->setSkin(lib::Button::STATE_UP, m_theme.picture(ui::headerIcon(*achievementsType)));
        achievements->setVisible(true);
        achievements->click = achievementsFn;
    }
    // Writes the current token count, since the signal reports later changes only; infoChanged()
    // at the end does the same for the premium balance.
    update();
    balls->setup(member);
    if (member) m_changedConnection = member->signalChanged.add([this] { update(); });
    if (portalMember) m_infoConnection = portalMember->signalInfoChanged.add([this] { infoChanged(); });
    infoChanged();
}

// Leaves both account pointers set; setup() and cleanup() replace them afterwards.
void VHeader::disconnect() {
    if (member) member->signalChanged.remove(m_changedConnection);
    if (portalMember) portalMember->signalInfoChanged.remove(m_infoConnection);
    m_changedConnection = m_infoConnection = 0;
}

void VHeader::cleanup() {
    lib::Container::cleanup();
    disconnect();
    member = nullptr;
    portalMember = nullptr;
    // Null once dispose() has run, which reaches this method through the base class.
    if (balls) balls->cleanup();
}

// The pulse and the lives button's pop and countdown end with the header.
void VHeader::dispose() {
    disconnect();
    offerwallPulse.reset();
    if (balls) balls->dispose();
    // Disposed already: the header's own cleanup, which dispose runs next, must not reach it.
    balls = nullptr;
    lib::Container::dispose();
    // The children are gone, so no pointer to them is kept. setHeaderType() and setW() use these
    // pointers unchecked and must not be called after this.
    tokens = premium = shop = nullptr;
    options = facebook = ranking = achievements = offerwall = nullptr;
}

void VHeader::update() {
    // Without an account the last label stays.
    if (member) tokens->setTextLabel(formatted(m_theme, member->tokens));
}

void VHeader::infoChanged() {
    if (portalMember) premium->setTextLabel(formatted(m_theme, portalMember->premium));
}

// Everything is hidden first, so a type that matches no branch leaves the header empty.
void VHeader::setHeaderType(const std::string& type) {
    for (lib::Button* b :
         {static_cast<lib::Button*>(tokens), static_cast<lib::Button*>(premium), static_cast<lib::Button*>(balls),
          static_cast<lib::Button*>(shop), options, facebook, ranking, achievements, offerwall}) {
        b->setVisible(false);
    }
    m_type = type;
    if (type == TYPE_MENU) {
        shop->setVisible(true);
        options->setVisible(true);
        facebook->setVisible(true);
        ranking->setVisible(true);
        // Shown only if setup() supplied a callback; achievements likewise need a type from there.
        offerwall->setVisible(static_cast<bool>(offerwallFn));
        achievements->setVisible(achievementsType.has_value());
    } else if (type == TYPE_WORLDCUP) {
        tokens->setVisible(true);
        balls->setVisible(true);
    } else if (type == TYPE_WORLDCUP_UNLOCK || type == TYPE_SHOP || type == TYPE_SHOP_DESIGNS) {
        tokens->setVisible(true);
        premium->setVisible(true);
    } else if (type == TYPE_ARCADE) {
        tokens->setVisible(true);
    } else if (type == TYPE_PURCHASE_BALLS) {
        balls->setVisible(true);
        premium->setVisible(true);
    }
    // Needed on a type change as well, because the premium button's side depends on m_type.
    updatePositions();
}

void VHeader::setW(float value) {
    // Most buttons are placed from the right edge, so a new width moves them.
    lib::Container::setW(value);
    updatePositions();
}

// Hidden buttons are placed too, and some share a spot: tokens and shop at the left, balls and
// options at the right. No header type shows two buttons on the same spot, a rule to keep when
// adding one.
void VHeader::updatePositions() {
    const float width = w();
    tokens->setPosition(0, 0);
    shop->setPosition(0, 0);
    balls->setPosition(width - balls->w(), 0);
    // The balls button takes the right side in this type, so premium moves to the left.
    premium->setPosition(m_type && *m_type == TYPE_PURCHASE_BALLS ? 0 : width - premium->w(), 0);
    options->setPosition(width - options->w(), 0);
    // Each position builds on the one before. At a width of 600 with icons 80 wide, options is at
    // 520, facebook at 430 and achievements at 340.
    facebook->setPosition(options->x() - kGap - facebook->w(), 0);
    achievements->setPosition(facebook->x() - kGap - achievements->w(), 0);
    ranking->setPosition(width - ranking->w(), options->h() + kGap);
    const float halfW = static_cast<float>(lib::halfDown(offerwall->w()));
    // The position is the button's centre. With a width of 600 and all icons 80 by 80, ranking is
    // at (520, 90) and this centre at (555, 220), so its top edge is at 180, 10 below ranking.
    offerwall->setPosition(width - 5 - halfW, ranking->y() + kGap + ranking->h() + halfW);
}

}
