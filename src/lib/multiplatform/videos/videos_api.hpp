#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/multiplatform/videos/services/videos_service.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// Rewarded videos: asks its providers one after the other for a video for the player,
// plays the one found and dispatches signalVideoCompleted for each completed (or, when
// allowed, long enough) viewing; whoever listens grants the reward. The store "videos"
// keeps `lastCompletion` for the cooldown. Without providers it never finds a video.
//   no provider held --getVideos--> searching --found--> held --showVideo--> viewing
class VideosAPI : public ExternalBaseAPI {
public:
    VideosAPI();
    ~VideosAPI() override;

    void addService(std::unique_ptr<VideosService> service);
    bool isReady() const;
    bool isAvailable() const { return m_serviceAvailable != nullptr; }
    std::string userId() const { return m_serverId + "-" + m_memberId; }

    // Whether a video is ready for the player serverId-memberId.
    Promise getVideos(const std::string& serverId, const std::string& memberId);
    // The outcome comes as signalVideoCompleted, or not at all.
    void showVideo();
    void dispose() override;

    platform::Signal<> signalVideoCompleted;
    std::vector<std::string> providers;  // asked in this order
    double cooldown = 0;                 // ms after a completed viewing
    bool allowCreditOnClose = false;
    std::uint32_t creditOnCloseMinTime = 25000;

private:
    double lastCompletion() const;
    void askProvider(std::size_t index, std::uint64_t searchNumber);
    void completed();
    void closedEarly();
    VideosService* findService(const std::string& name) const;

    LocalData m_shared{"videos"};
    std::vector<std::unique_ptr<VideosService>> m_services;
    VideosService* m_serviceAvailable = nullptr;  // one of m_services
    std::string m_serverId;
    std::string m_memberId;
    std::optional<Deferred> m_searchDeferred;  // the search under way, or the last one
    std::uint64_t m_searchNumber = 0;          // which search the providers' answers belong to
    double m_showTime = 0;
    // Handlers that outlive this object find it expired and do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}
