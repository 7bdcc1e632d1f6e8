// The game's requests: types, gifts of accepted answers, the ask flows and the free-lives offer.
// Stories, shares and share pictures are in c_facebook_stories.cpp.
#include "game/controller/c_facebook.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/view/ui/dialog_sizes.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/time_utils.hpp"
#include "lib/widgets/text/timer.hpp"

namespace game {

namespace {

lib::Logger& log() { return lib::Log::use("CFacebook"); }

// The configuration's social numbers, as the set-up read them.
const RunTuning::SocialLives& social() { return G::tuning->socialLives; }
std::uint32_t count(double n) { return lib::MathUtils::toUInt32(n); }

// Gives an empty string for a non-object, a missing key or a value that is not text, so callers
// handle malformed answers like absent ones.
std::string textOf(const lib::Json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The separator is written only once there is text before it: "a" and "b" give "a,b", and no ids
// give an empty string. Callers drop empty ids beforehand.
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

// The ids the picker settled with.
std::vector<std::string> chosenIds(const lib::Value& chosen) {
    std::vector<std::string> ids;
    // A value of another type yields no list here, and so no ids.
    if (auto list = chosen.as<lib::MiniGameFacebook::Friends>()) {
        for (const auto& f : *list) {
            if (f && f->id && !f->id->empty()) ids.push_back(*f->id);
        }
    }
    return ids;
}

// A tournament year as the ask wrote it: digits only, 2014 or later.
std::optional<std::uint32_t> yearOf(const std::string& detail) {
    // Nine digits at most keep the sum below at 999999999 or less, which fits 32 bits without
    // wrapping.
    if (detail.empty() || detail.size() > 9) return std::nullopt;
    std::uint32_t year = 0;
    for (char c : detail) {
        if (c < '0' || c > '9') return std::nullopt;
        year = year * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // "2018" gives 2018, while "2013" and "20a8" give nothing.
    return year >= 2014 ? std::optional<std::uint32_t>(year) : std::nullopt;
}

}

CFacebook::CFacebook(lib::MiniGame& game) : lib::MiniGameFacebook(game) {}

// Pending callbacks hold a weak_ptr to m_life and test whether it has expired before touching this
// object. No callback may keep a shared_ptr to it, or that test would stop working.
CFacebook::~CFacebook() { *m_life = false; }

std::optional<std::string> CFacebook::playerId() const {
    return m_game.account().hasFacebookId() ? m_game.account().facebookId : std::nullopt;
}

bool CFacebook::isFriend(const std::string& id) const {
    if (id.empty()) return false;
    for (const auto& f : friends()) {
        if (f && f->id && *f->id == id) return true;
    }
    return false;
}

lib::Json CFacebook::getRequestTypes() const {
    // The number put into the send text is the same setting that giveLives pays out, so text and
    // gift agree.
    const lib::Json balls{{"balls", count(social().perRequest)}};
    const lib::Json lives = lib::Json::array({t("fb.sendRequest.ask_lives"), t("fb.sendRequest.send_lives", balls)});
    return lib::Json{
        {"lives", lives},
        {"lives2", lives},
        {"episode", lib::Json::array({t("fb.sendRequest.ask_episode"), t("fb.sendRequest.send_episode")})}};
}

// ---- gifts ----

lib::Promise CFacebook::acceptRequests(const lib::Json& requests) {
    std::weak_ptr<bool> alive = m_life;
    // The accepted list is handed on unchanged, whatever gifts it brought. There is no rejection
    // handler, so a refused acceptance skips the gifts and reaches the caller as it is.
    return lib::MiniGameFacebook::acceptRequests(requests).then(
        [this, alive](const lib::Value& accepted) -> lib::Value {
            if (alive.expired() || !accepted.isJson() || !accepted.json().is_array()) return accepted;
            for (const lib::Json& request : accepted.json()) giveGift(request);
            return accepted;
        });
}

void CFacebook::giveGift(const lib::Json& request) {
    if (!request.is_object() || !request.contains("from")) return;
    const std::string data = textOf(request, "data");
    const std::string from = textOf(request["from"], "id");
    // Answers may carry a detail after the base: "send_episode:2018" is matched as "send_episode",
    // with "2018" passed on as the year. Any other base brings no gift.
    const std::string base = lib::requestBaseData(data);
    if (base == "send_lives" || base == "send_lives2") {
        giveLives(from);
    } else if (base == "send_episode") {
        giveEpisodeHelp(from, lib::requestDetail(data));
    }
}

void CFacebook::giveLives(const std::string& from) {
    Member* member = G::member;
    if (!member || from.empty()) return;
    const double now = lib::TimeUtils::now();
    lib::Json& times = member->receivededRequest;
    // Maps each sender's id to the time in milliseconds of the last gift taken from them. A
    // profile without a usable record starts with an empty one.
    if (!times.is_object()) times = lib::Json::object();
    auto last = times.find(from);
    // The delay must be exceeded, not just reached: with a delay of 1000, a gift taken at 5000
    // blocks the next one up to and including 6000. Other senders are not affected.
    if (last != times.end() && last->is_number() && !(now - last->get<double>() > G::tuning->livesRequestDelayMs)) {
        log().info("giveLives: a gift from", from, "was taken less than livesRequestDelay ago");
        return;
    }
    // The time goes in first: addLife saves the profile.
    times[from] = now;
    member->addLife(count(social().perRequest), true);
}

// Used both when asking and when counting help, so the year written into an ask and the year an
// answer is checked against come from the same choice. Both callers handle a null result.
std::shared_ptr<WorldCupEpisode> CFacebook::helpWantedEpisode() const {
    if (G::member->episode && !G::member->episode->unlocked) return G::member->episode;
    return G::cworldcup->generateEpisode();
}

void CFacebook::giveEpisodeHelp(const std::string& from, const std::string& detail) {
    // An empty sender id already fails the friend test, so the comparison with the empty fallback
    // of a player without an id cannot let one through.
    if (!isFriend(from) || from == playerId().value_or(std::string())) {
        log().warn("giveEpisodeHelp: help from someone who is no friend, not counted");
        return;
    }
    // A year that is not a tournament's narrows to nothing.
    const std::optional<std::uint32_t> year = detail.empty() ? std::nullopt : yearOf(detail);
    // An empty detail and an unreadable one both leave year unset, so the text itself is tested
    // too. No detail counts for the current episode, "abc" is refused here, and "2018" goes on to
    // the comparison below.
    if (!detail.empty() && !year) {
        log().warn("giveEpisodeHelp: help for no tournament year, not counted");
        return;
    }
    std::shared_ptr<WorldCupEpisode> episode = helpWantedEpisode();
    if (!episode) {
        log().info("giveEpisodeHelp: every episode is open");
        return;
    }
    if (year && *year != episode->year) {
        log().info("giveEpisodeHelp: help for", *year, "while the player collects help for", episode->year);
        return;
    }
    episode->addFriend(from);
}

// ---- asks ----

lib::Promise CFacebook::sendRequestAskLives() {
    std::weak_ptr<bool> alive = m_life;
    // The share opens only after the request is fulfilled, and the caller still gets the request's
    // own reply.
    return showSendRequest("ask_lives").then([this, alive](const lib::Value& reply) -> lib::Value {
        if (!alive.expired()) shareAskBalls();
        return reply;
    });
}

lib::Promise CFacebook::sendRequestAskEpisode() {
    const auto episode = helpWantedEpisode();
    if (!episode) {
        log().info("sendRequestAskEpisode: every episode is open");
        return lib::Promise::resolvedWith();
    }
    // The year is copied now because the picker may stay open for a while; the ask keeps naming
    // the episode that was wanted when it began.
    const std::uint32_t year = episode->year;
    // Index 0 is the ask text of the pair, index 1 the send text.
    const std::string message = getRequestTypes()["episode"][0].get<std::string>();
    std::weak_ptr<bool> alive = m_life;
    return showSelectFriends()
        .then([this, alive, year, message](const lib::Value& chosen) -> lib::Value {
            if (alive.expired()) return lib::Value();
            std::vector<std::string> ids = chosenIds(chosen);
            const std::string data =
                "ask_episode" + std::string(1, lib::kRequestDetailSeparator) + lib::numberToString(year);
            return lib::Value(sendRequest(data, message, joined(ids)));
        })
        .then([](const lib::Value&) -> lib::Value { return lib::Value(); },
              [](const lib::Value&) -> lib::Value { return lib::Value(); });
}

// ---- free lives ----

bool CFacebook::canHaveFreeLives() const {
    const lib::ExternalAPI& hub = m_game.external();
    if (!hub.network || !hub.network->isConnected()) return false;
    const Member* member = G::member;
    if (!member || member->lives != 0) return false;
    const double last = member->freeLivesDate;
    // A NaN date means no free lives were taken yet. It needs its own test, because any comparison
    // with NaN is false and the negation would then refuse the first offer.
    if (!std::isnan(last) && !(lib::TimeUtils::now() - last > social().freeLivesDelayMs)) return false;
    return friends().size() >= count(social().freeLivesMinFriends);
}

// The promise is fulfilled once the invitation went out and the lives were added. It is rejected
// when there is no UI or profile, when the request fails, or when the dialog is closed without an
// invitation.
lib::Promise CFacebook::showInvitePopupFreeLives() {
    lib::MiniGameUI* ui = m_game.ui;
    Member* member = G::member;
    if (!ui || !member) return lib::Promise::rejectedWith(true);
    auto* dialog = ui->getDialog<VWorldCupBallsDialog>();
    lib::Deferred result;
    // Shared between copies of the callback, so a second press cannot send another request or add
    // the lives twice. It is not reset, because both outcomes hide the dialog.
    auto sending = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = m_life;
    auto invite = [this, alive, dialog, member, result, sending] {
        // The dialog keeps this callback and may call it after the controller is gone.
        if (alive.expired() || *sending) return;
        *sending = true;
        // Every loaded friend with an id is invited; there is no picker in this flow.
        std::vector<std::string> ids;
        for (const auto& f : friends()) {
            if (f && f->id && !f->id->empty()) ids.push_back(*f->id);
        }
        sendRequest("ask_lives2", t("fb.sendRequest.ask_lives"), joined(ids))
            .then(
                [this, alive, dialog, member, result](const lib::Value&) -> lib::Value {
                    if (alive.expired()) return lib::Value();
                    // The date and the lives are both set before the save, so the stored profile
                    // holds them together and the delay in canHaveFreeLives starts from here.
                    member->freeLivesDate = lib::TimeUtils::now();
                    member->addLife(count(social().freeLives));
                    member->save(true);
                    m_game.ui->hideDialog(dialog);
                    result.resolve(true);
                    return lib::Value();
                },
                [this, alive, dialog, result](const lib::Value& reason) -> lib::Value {
                    if (alive.expired()) return lib::Value();
                    log().info("showInvitePopupFreeLives: the invitation failed:", reason);
                    m_game.ui->hideDialog(dialog);
                    result.reject(true);
                    return lib::Value();
                });
    };
    dialog->setup({member, true, count(social().freeLives), invite, nullptr});
    dialog->resize(static_cast<float>(kDefaultDialogW), static_cast<float>(kDefaultDialogMediumH));
    dialog->modal = false;
    // Settles the promise for a player who just closes the dialog, so the caller is not left
    // waiting.
    dialog->signalClosed.addOnce([result] { result.reject(true); });
    ui->showDialog(dialog, false);
    return result.promise();
}

}
