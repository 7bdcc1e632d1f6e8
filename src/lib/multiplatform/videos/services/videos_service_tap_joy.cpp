/*
 * Turns the library's callbacks into the search and viewing promises of the base class. getVideos
 * creates a placement, hold attaches listeners to it, and its answer goes through searchComplete.
 * showVideo plays the held placement, but the outcome comes separately, as an instance event in
 * onEvent. m_directPlayEvent joins the two halves, so it has to stay held from the search until
 * the viewing completes.
 */
#include "lib/multiplatform/videos/services/videos_service_tap_joy.hpp"

#include <exception>
#include <stdexcept>

#include "lib/log/log.hpp"
#include "lib/multiplatform/videos/services/tap_joy.hpp"
#include "platform/vendor/tap_joy_sdk.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("VideosServiceTapJoy"); }
}

VideosServiceTapJoy::VideosServiceTapJoy(std::shared_ptr<TapJoy> tapJoy, std::string eventName)
    : m_tapJoy(std::move(tapJoy)), m_eventName(std::move(eventName)) {
    if (!m_tapJoy) return;
    // If the connection succeeded before this service was built, signalReady has already been
    // dispatched, so the service subscribes to the instance directly.
    if (m_tapJoy->instance()) listenToInstance();
    else m_onReady = m_tapJoy->signalReady.add([this] { listenToInstance(); });
}

VideosServiceTapJoy::~VideosServiceTapJoy() { detach(); }

void VideosServiceTapJoy::dispose() {
    detach();
    VideosService::dispose();
}

void VideosServiceTapJoy::detach() {
    drop();
    if (!m_tapJoy) return;
    m_tapJoy->signalReady.remove(m_onReady);
    if (m_tapJoy->instance() && m_onEvent) m_tapJoy->instance()->signalEvent.remove(m_onEvent);
    m_onReady = m_onEvent = 0;
    // Released last, because the removals above go through it. Once it is null, a second detach,
    // such as the destructor's after dispose, stops early.
    m_tapJoy.reset();
}

void VideosServiceTapJoy::listenToInstance() {
    // A non-zero id means the service already listens; a second listener would handle each event
    // twice.
    if (m_onEvent || !m_tapJoy->instance()) return;
    m_onEvent = m_tapJoy->instance()->signalEvent.add([this](const platform::TapJoyEvent& e) { onEvent(e); });
}

void VideosServiceTapJoy::onEvent(const platform::TapJoyEvent& event) {
    if (event.type == "TJ_VIDEO_START" || event.type == "TJ_VIDEO_ERROR") {
        log().info("onVideo:", event.type, event.value);
    } else if (event.type == "TJ_VIDEO_COMPLETE") {
        // The event comes from the shared instance and not from a placement, so it counts only
        // while this service holds one.
        if (!m_directPlayEvent) {
            log().info("onVideoComplete: no video");
            return;
        }
        // A placement serves one completed viewing; after this, showVideo answers "notReady" until
        // another search. A closed video keeps its placement, and isContentAvailable decides
        // whether it can be shown again.
        drop();
        videoComplete();
    } else if (event.type == "TJ_VIDEO_CLOSED") {
        videoCancelled();
    }
}

// Dropping the placement (a new search, a completion, destruction) removes every listener
// set on it, even when the library still holds the placement: an earlier placement's late
// answer never reaches this service.
void VideosServiceTapJoy::hold(std::shared_ptr<platform::TapJoyPlacement> placement) {
    drop();
    m_directPlayEvent = std::move(placement);
    platform::TapJoyPlacement& p = *m_directPlayEvent;
    // The order matters: drop() removes these ids by position, from ids[0] for the request's
    // success to ids[5] for action requests. A listener added here needs its own removal there and
    // a new size in the check. The lambdas hold p by reference, which works because drop() removes
    // them before it releases the placement.
    m_placementListeners = {
        p.signalRequestSucceeded.add([this, &p](bool available) {
            log().info("onRequestSuccess:", p.name(), available);
            if (p.name() == m_eventName) searchComplete(available);
        }),
        p.signalRequestFailed.add([this, &p](const std::string& error) {
            log().info("onRequestFailure:", p.name(), error);
            if (p.name() == m_eventName) searchComplete(false, error);
        }),
        p.signalContentReady.add([&p] { log().info("onContentReady:", p.name()); }),
        p.signalContentShow.add([&p] { log().info("onContentShow:", p.name()); }),
        p.signalContentDismiss.add([&p] { log().info("onContentDismiss:", p.name()); }),
        p.signalActionRequest.add([&p](const std::string& requestId) { p.completeActionRequest(requestId); }),
    };
}

void VideosServiceTapJoy::drop() {
    if (!m_directPlayEvent) return;
    platform::TapJoyPlacement& p = *m_directPlayEvent;
    const auto& ids = m_placementListeners;
    if (ids.size() == 6) {
        p.signalRequestSucceeded.remove(ids[0]);
        p.signalRequestFailed.remove(ids[1]);
        p.signalContentReady.remove(ids[2]);
        p.signalContentShow.remove(ids[3]);
        p.signalContentDismiss.remove(ids[4]);
        p.signalActionRequest.remove(ids[5]);
    }
    m_placementListeners.clear();
    m_directPlayEvent.reset();
}

Promise VideosServiceTapJoy::getVideos(const std::string& userId) {
    platform::TapJoySdk* instance = m_tapJoy ? m_tapJoy->instance() : nullptr;
    if (!instance) return Promise::rejectedWith("notReady");
    // Started before the library is used, so that an exception below ends the search with false
    // and the caller gets no rejection.
    Promise search = searchStart();
    try {
        instance->setUserId(userId);
        std::shared_ptr<platform::TapJoyPlacement> placement = instance->createPlacement(m_eventName);
        if (!placement) throw std::runtime_error("no placement");
        // Listeners are attached before send(), so even an immediate answer is heard.
        hold(placement);
        placement->setPreload(true);
        placement->send();
    } catch (const std::exception& e) {
        log().error("getVideos: failed", e.what());
        searchComplete(false, Value(std::string(e.what())));
    }
    return search;
}

Promise VideosServiceTapJoy::showVideo() {
    if (!m_directPlayEvent) {
        log().info("showVideo: no placement");
        return Promise::rejectedWith("notReady");
    }
    try {
        if (!m_directPlayEvent->isContentAvailable()) {
            log().info("showVideo: no content");
            return Promise::rejectedWith("notReady");
        }
        // The viewing exists before the content is shown, so an event raised during showContent()
        // has a promise to settle.
        Promise viewing = videoStart();
        m_directPlayEvent->showContent();
        return viewing;
    } catch (const std::exception& e) {
        log().error("showVideo: failed", e.what());
        return Promise::rejectedWith(Error{e.what()});
    }
}

}
