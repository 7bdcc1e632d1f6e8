#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lib/multiplatform/videos/services/videos_service.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class TapJoyPlacement;
struct TapJoyEvent;
}

namespace lib {

class TapJoy;

// Rewarded videos of the Tapjoy network, on the shared connection. A search sends a new
// placement of `eventName` (preloaded) for the player; its answer ends the search. A viewing
// ends with the instance's "TJ_VIDEO_COMPLETE" (completed) or "TJ_VIDEO_CLOSED" (cancelled;
// nothing after a completion). The service listens to the instance only once the connection
// is ready, and every listener it set (connection, instance, placement) goes with it.
//   getVideos -> placement sent -> request succeeded/failed -> showVideo -> COMPLETE | CLOSED
class VideosServiceTapJoy : public VideosService {
public:
    VideosServiceTapJoy(std::shared_ptr<TapJoy> tapJoy, std::string eventName);
    ~VideosServiceTapJoy() override;

    std::string name() const override { return "TapJoy"; }
    // Rejects "notReady" before the connection has succeeded.
    Promise getVideos(const std::string& userId) override;
    Promise showVideo() override;
    // Stops listening to the library; no search or viewing can start afterwards.
    void dispose() override;

private:
    void detach();
    void listenToInstance();
    void onEvent(const platform::TapJoyEvent& event);
    void hold(std::shared_ptr<platform::TapJoyPlacement> placement);
    void drop();

    std::shared_ptr<TapJoy> m_tapJoy;
    std::string m_eventName;
    platform::SignalConnection m_onReady = 0;
    platform::SignalConnection m_onEvent = 0;
    std::shared_ptr<platform::TapJoyPlacement> m_directPlayEvent;  // the last search's placement
    std::vector<platform::SignalConnection> m_placementListeners;
};

}
