#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/signals/signal.hpp"

namespace platform {

// An event of the offerwall and video network's connected instance: its type
// ("TJ_VIDEO_COMPLETE", "TJ_EARNED_TAP_POINTS", "TJ_VIEW_CLOSED", ...), the value text it
// carries (earned points) and, for a closed view, the view's type (0 offerwall,
// 1 full-screen ad, 3 video).
struct TapJoyEvent {
    std::string type;
    std::string value;
    int viewType = -1;
};

// One placement of the network (a named spot that may hold a video): sent to ask whether
// content is ready, preloaded, then shown. Its answers come as the signals below, on the loop
// thread, after send() has returned. Whoever holds it listens; dropping it drops the
// listeners, so no answer reaches a receiver that is gone.
class TapJoyPlacement {
public:
    virtual ~TapJoyPlacement() = default;

    virtual std::string name() const = 0;
    virtual void setPreload(bool preload) { (void)preload; }
    virtual void send() {}
    virtual bool isContentAvailable() const { return false; }
    virtual void showContent() {}
    // Acknowledges an action request of the content as done.
    virtual void completeActionRequest(const std::string& requestId) { (void)requestId; }

    Signal<bool> signalRequestSucceeded;  // whether content is available
    Signal<const std::string&> signalRequestFailed;
    Signal<> signalContentReady;
    Signal<> signalContentShow;
    Signal<> signalContentDismiss;
    Signal<const std::string&> signalActionRequest;  // the request's id
};

// The phone platform's offerwall and rewarded-video library (Tapjoy): one connection per
// application id and secret key, answered by signalConnectSucceeded or signalConnectFailed;
// once connected, the player's user id, the offerwall, placements and the instance's events.
// This base is a platform without it: the connection never answers and nothing is shown.
// Calls may throw where the library fails; the caller guards them. Owned by the start-up;
// it outlives every connection and service that listens to it.
class TapJoySdk {
public:
    virtual ~TapJoySdk() = default;

    // `flags`: the library's options record ({"enable_logging": true}).
    virtual void connect(const std::string& appId, const std::string& secretKey, const nlohmann::ordered_json& flags) {
        (void)appId, (void)secretKey, (void)flags;
    }
    virtual void setUserId(const std::string& userId) { (void)userId; }
    virtual void showOffers() {}
    // A new placement for the event name, without an event parameter; null when none can be made.
    virtual std::shared_ptr<TapJoyPlacement> createPlacement(const std::string& eventName) {
        (void)eventName;
        return nullptr;
    }

    Signal<> signalConnectSucceeded;
    Signal<> signalConnectFailed;
    Signal<const TapJoyEvent&> signalEvent;
};

}
