#pragma once
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_service.hpp"
#include "lib/promise/promise.hpp"

namespace lib {

// One rewarded-video network. getVideos() says whether a video is ready for a player;
// showVideo() plays it: true when watched to the end, "cancelled" when closed early,
// "notReady" with nothing to show. This base has no network and finds nothing. Subclasses
// answer through the search and viewing helpers; a late second answer changes nothing.
// Owned by VideosAPI.
class VideosService : public ExternalBaseService {
public:
    // The class name without "VideosService" ("TapJoy"); the provider lists use it.
    virtual std::string name() const { return ""; }
    virtual Promise getVideos(const std::string& userId);
    virtual Promise showVideo();

    bool videosAvailable = false;

protected:
    Promise searchStart();
    void searchComplete(bool available, const Value& error = Value());
    Promise videoStart();
    void videoComplete();
    void videoCancelled();

private:
    std::optional<Deferred> m_search;
    std::optional<Deferred> m_viewing;
};

}
