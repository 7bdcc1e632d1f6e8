#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/event_loop.hpp"
#include "platform/vendor/tap_joy_sdk.hpp"

namespace platform {

// A placement whose answer to send() is scripted: content available, none, a failure text,
// or no answer at all (it stays pending). The answer comes on the loop's next zero-delay
// tick, as the library's would, and never after the placement is dropped.
class TapJoyPlacementFake final : public TapJoyPlacement {
public:
    struct Answer {
        bool ok = true;
        bool available = true;
        std::string error;
    };

    explicit TapJoyPlacementFake(std::string name, std::optional<Answer> answer)
        : m_name(std::move(name)), m_answer(std::move(answer)) {}

    std::string name() const override { return m_name; }
    void setPreload(bool preload) override { preloaded = preload; }
    void send() override {
        ++sends;
        if (!m_answer) return;
        Answer answer = *m_answer;
        std::weak_ptr<int> alive = m_alive;
        EventLoop::current().callLater([this, alive, answer] {
            if (alive.expired()) return;
            contentAvailable = answer.ok && answer.available;
            if (answer.ok) signalRequestSucceeded.dispatch(answer.available);
            else signalRequestFailed.dispatch(answer.error);
        });
    }
    bool isContentAvailable() const override { return contentAvailable; }
    void showContent() override {
        if (showFails) throw std::runtime_error("content could not be shown");
        ++shows;
    }
    void completeActionRequest(const std::string& requestId) override { completedRequests.push_back(requestId); }

    bool preloaded = false;
    bool contentAvailable = false;
    bool showFails = false;
    int sends = 0;
    int shows = 0;
    std::vector<std::string> completedRequests;

private:
    std::string m_name;
    std::optional<Answer> m_answer;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// A network library whose answers are scripted: the test ends the connection with
// succeedConnection() or failConnection(), sends instance events with event(), and lists
// the answers of the placements to come in `placementAnswers` (an empty entry: no answer).
// It records the connection request, user ids and offerwall openings, and keeps a weak
// handle on every placement it made.
class TapJoySdkFake final : public TapJoySdk {
public:
    struct Connection {
        std::string appId;
        std::string secretKey;
        nlohmann::ordered_json flags;
    };

    std::vector<Connection> connections;
    std::vector<std::string> userIds;
    int offerwallsShown = 0;
    bool showOffersFails = false;
    bool placementsFail = false;
    std::deque<std::optional<TapJoyPlacementFake::Answer>> placementAnswers;
    std::vector<std::weak_ptr<TapJoyPlacementFake>> placements;

    void connect(const std::string& appId, const std::string& secretKey, const nlohmann::ordered_json& flags) override {
        connections.push_back({appId, secretKey, flags});
    }
    void setUserId(const std::string& userId) override { userIds.push_back(userId); }
    void showOffers() override {
        if (showOffersFails) throw std::runtime_error("offerwall could not open");
        ++offerwallsShown;
    }
    std::shared_ptr<TapJoyPlacement> createPlacement(const std::string& eventName) override {
        if (placementsFail) throw std::runtime_error("placement could not be made");
        std::optional<TapJoyPlacementFake::Answer> answer;
        if (!placementAnswers.empty()) {
            answer = placementAnswers.front();
            placementAnswers.pop_front();
        }
        auto placement = std::make_shared<TapJoyPlacementFake>(eventName, answer);
        placements.push_back(placement);
        return placement;
    }

    void succeedConnection() { signalConnectSucceeded.dispatch(); }
    void failConnection() { signalConnectFailed.dispatch(); }
    void event(const TapJoyEvent& e) { signalEvent.dispatch(e); }
    // The last placement made, while someone still holds it.
    std::shared_ptr<TapJoyPlacementFake> lastPlacement() const {
        return placements.empty() ? nullptr : placements.back().lock();
    }
    std::size_t listeners() const {
        return signalConnectSucceeded.numListeners() + signalConnectFailed.numListeners() + signalEvent.numListeners();
    }
};

}
