/*
 * Keeps the promise handling that video services share. searchStart and videoStart each create a
 * Deferred, and the completion helpers settle the current one, or nothing if none was started.
 */
#include "lib/multiplatform/videos/services/videos_service.hpp"

#include "lib/log/log.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("VideosService"); }
}

Promise VideosService::getVideos(const std::string& userId) {
    log().info("getVideos: abstract", userId);
    videosAvailable = false;
    return Promise::resolvedWith(false);
}

Promise VideosService::showVideo() {
    log().info("showVideo: abstract");
    return Promise::rejectedWith("notReady");
}

Promise VideosService::searchStart() {
    videosAvailable = false;
    // A search replaced while it runs is answered "no video", so its caller never waits for good.
    if (m_search) m_search->resolve(false);
    // Each search needs a new Deferred, since one already settled cannot carry a second answer.
    m_search.emplace();
    return m_search->promise();
}

void VideosService::searchComplete(bool available, const Value& error) {
    if (error.isSet()) log().info("searchComplete:", available, error);
    // Updated before the promise settles, so its handlers read the new state, and also when no
    // search was started.
    videosAvailable = available;
    if (m_search) m_search->resolve(available);
}

Promise VideosService::videoStart() {
    m_viewing.emplace();
    return m_viewing->promise();
}

void VideosService::videoComplete() {
    if (m_viewing) m_viewing->resolve(true);
}

void VideosService::videoCancelled() {
    if (m_viewing) m_viewing->reject("cancelled");
}

}
