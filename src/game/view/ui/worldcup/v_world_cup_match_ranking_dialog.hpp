#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace platform {
class Texture;
class Timeline;
}
namespace lib {
class InfiniteCarousel;
}

namespace game {

// The base of the match dialogs: a big picture and, along the bottom edge, a carousel of the
// friends' scores on the level (tiles 120 wide, 10 apart, 140 high), padded with invite tiles
// up to four. Each change of the carousel's selection asks friends (inviteFn); the selection
// is cleared whenever the entries are set. The buttons stand just above the carousel.
//
// Whatever a subclass animates stops with the dialog: killAnimations() runs when the dialog
// is taken off the stack (signalHide), at its cleanup (before a reuse and at dispose) and at
// its destruction, so no tween, delayed call or countdown outlives its showing.
class VWorldCupMatchRankingDialog : public lib::VMiniGameDialog {
public:
    static constexpr std::size_t kMinEntries = 4;
    ~VWorldCupMatchRankingDialog() override;

    void init() override;
    void cleanup() override;
    void resize(float width, float height) override;
    float innerB() const override;

    // Appends null entries to `ranking` itself until it holds kMinEntries, then shows it.
    void setupRanking(const std::shared_ptr<lib::FacebookRankingList>& ranking);
    // The dialog's animation, made anew at each call; none here.
    virtual std::shared_ptr<platform::Timeline> play() { return nullptr; }

    lib::Image* addImage(std::shared_ptr<const platform::Texture> texture);
    lib::Image* image() const { return m_image; }
    lib::InfiniteCarousel* ranking() const { return m_ranking; }

protected:
    // The common part of a subclass's setup: the ask callback, the empty carousel and the
    // hide hook that stops the animations.
    void setupBase(std::function<void()> inviteFn);
    virtual void killAnimations() {}

private:
    std::function<void()> m_inviteFn;
    lib::Image* m_image = nullptr;  // children
    lib::InfiniteCarousel* m_ranking = nullptr;
    platform::ScopedConnection m_change;
};

}
