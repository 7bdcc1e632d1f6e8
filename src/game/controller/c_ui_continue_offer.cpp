// The continue offer after a fall: the run asks for it (CRun::offerContinue, c_run_end.cpp),
// its dialog is VGameOverDialog (game/view/ui/game/v_game_over_dialog.hpp), and it settles
// once: continued (paid in premium currency, or a rewarded video watched to its end) or
// refused (the countdown ran out, the dialog was closed, or the run ended with it open).
//
//   showContinueDialog ─ HUD pause off ─ dialog with its countdown ─ videos asked for
//     continue button ─ consumePremium ─ dialog hidden ─ settle(true)
//     video button ─ video watched ─ "/premium" action, dialog hidden, run paused ─ settle(true)
//     time over | closed | closeRunDialogs ─ settle(false)
//   settle ─ video listener gone, HUD pause on, the run's promise resolves or rejects
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/controller/c_run.hpp"
#include "game/controller/c_ui.hpp"
#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/videos/videos_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/controls/button.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CUI"); }

// One continue offer: it settles once, and its video listener goes with it.
struct ContinueOffer {
    lib::Deferred deferred;
    bool settled = false;
    platform::Signal<>* videoSignal = nullptr;
    platform::SignalConnection videoListener = 0;
    std::function<void()> onSettled;

    void detachVideo() {
        if (videoSignal && videoListener) videoSignal->remove(videoListener);
        videoListener = 0;
    }
    void settle(bool continued) {
        if (settled) return;
        settled = true;
        detachVideo();
        if (onSettled) std::exchange(onSettled, nullptr)();
        if (continued) deferred.resolve(true);
        else deferred.reject("cancelled");
    }
};
}

lib::Promise CUI::showContinueDialog() {
    auto offer = std::make_shared<ContinueOffer>();
    // While the offer counts down the run cannot be paused: the HUD's button says so.
    if (gui && gui->pause()) gui->pause()->setEnabled(false);
    offer->onSettled = [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired() && gui && gui->pause()) gui->pause()->setEnabled(true);
    };
    lib::MiniGame& owner = *game();
    auto* dialog = getDialog<VGameOverDialog>();
    dialog->resize(560, 380);
    const std::string continueText = t("lib.general.continue");

    VGameOverDialog::Setup setup;
    setup.time = G::tuning->gameOverTimerMs;
    setup.portalMember = &owner.account();
    setup.timeOverFn = [this, offer, dialog] {
        hideDialog(dialog);
        offer->settle(false);
    };
    setup.continueFn = [this, offer, dialog] {
        if (offer->settled) return;
        if (game()->payments &&
            game()->payments->consumePremium(static_cast<std::int64_t>(G::tuning->premium.continueRun), "continue")) {
            hideDialog(dialog);
            offer->settle(true);
        }
    };
    std::weak_ptr<bool> alive = m_alive;
    setup.continueVideoFn = [this, alive, offer, dialog] {
        lib::VideosAPI* videos = game()->external().videos.get();
        if (offer->settled || !videos) return;
        // The button stays on: a video closed early can be tried again. One listener serves
        // every try of the offer.
        if (!offer->videoListener) {
            offer->videoSignal = &videos->signalVideoCompleted;
            offer->videoListener = videos->signalVideoCompleted.add([this, alive, offer, dialog] {
                // A video that ends after the offer settled (the run is over) changes nothing.
                if (alive.expired() || offer->settled) return;
                lib::Json action = {{"type", "continue_video"},
                                    {"quantity", static_cast<std::int64_t>(G::tuning->premium.video)}};
                if (game()->server) game()->server->addAction("/premium", action);
                hideDialog(dialog);
                G::crun->pauseGame(true);
                offer->settle(true);
            });
        }
        videos->showVideo();
    };
    setup.premiumFn = [this] {
        if (game()->payments) game()->payments->showPayments();
    };
    dialog->setup(std::move(setup));
    dialog->signalClosed.addOnce([offer] { offer->settle(false); });
    m_refuseContinueOffer = [this, offer, dialog] {
        if (offer->settled) return;
        hideDialog(dialog);
        offer->settle(false);
    };
    showDialog(dialog, false);

    if (lib::VideosAPI* videos = owner.external().videos.get()) {
        videos->getVideos(owner.serverId(), std::to_string(static_cast<long long>(owner.account().memberId)))
            .then(
                [alive, offer, dialog, continueText](const lib::Value& found) {
                    if (alive.expired() || offer->settled) return;
                    const bool has = found.json().is_boolean() && found.json().get<bool>();
                    dialog->setVideoState(continueText + (has ? " (Video)" : " (No videos)"), has);
                },
                [alive, offer, dialog, continueText](const lib::Value& error) {
                    log().info("showContinueDialog: video error", error);
                    if (alive.expired() || offer->settled) return;
                    dialog->setVideoState(continueText + " (No videos)", false);
                })
            .silent();
    }
    return offer->deferred.promise();
}

}
