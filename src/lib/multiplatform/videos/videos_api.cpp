/*
 * Looks for a video by asking the named providers in order, holds the first service that has one
 * and plays it on request. getVideos opens a numbered search, and askProvider walks the list by
 * calling itself with the next index. showVideo sends the result to completed or closedEarly.
 * m_serviceAvailable links these steps: a search sets it, later getVideos calls are answered from
 * it outside the cooldown, and a completed viewing clears it.
 */
#include "lib/multiplatform/videos/videos_api.hpp"

#include <exception>

#include "lib/log/log.hpp"
#include "lib/utils/time_utils.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("VideosAPI"); }
}

VideosAPI::VideosAPI() = default;
VideosAPI::~VideosAPI() {
    // A search still under way when the member goes is answered "no video".
    if (m_searchDeferred) m_searchDeferred->resolve(false);
}

void VideosAPI::addService(std::unique_ptr<VideosService> service) {
    if (!service) return;
    // The name also sets the place in the asking order. A name in providers without a matching
    // service is skipped with a warning.
    providers.push_back(service->name());
    m_services.push_back(std::move(service));
}

double VideosAPI::lastCompletion() const {
    const Json& d = m_shared.data.contains("lastCompletion") ? m_shared.data["lastCompletion"] : Json(nullptr);
    return d.is_number() ? d.get<double>() : 0;
}

// With a completion at 100,000 ms and a cooldown of 60,000, this is false until now exceeds
// 160,000.
bool VideosAPI::isReady() const { return lastCompletion() + cooldown < TimeUtils::now(); }

VideosService* VideosAPI::findService(const std::string& name) const {
    for (const auto& s : m_services) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

Promise VideosAPI::getVideos(const std::string& serverId, const std::string& memberId) {
    m_serverId = serverId;
    m_memberId = memberId;
    if (!isReady()) {
        log().info("getVideos: on cooldown (", cooldown,
                   ") time left:", lastCompletion() + cooldown - TimeUtils::now());
        return Promise::resolvedWith(false);
    }
    if (m_serviceAvailable) return Promise::resolvedWith(true);
    try {
        // A search that replaces one still running answers the earlier caller "no video";
        // what the earlier providers answer later is dropped.
        if (m_searchDeferred) m_searchDeferred->resolve(false);
        m_searchDeferred.emplace();
        // Raised before any provider is asked, so answers that belong to an earlier search no
        // longer match.
        ++m_searchNumber;
        m_serviceAvailable = nullptr;
        Promise answer = m_searchDeferred->promise();
        askProvider(0, m_searchNumber);
        return answer;
    } catch (const std::exception& e) {
        return Promise::rejectedWith(Error{e.what()});
    }
}

void VideosAPI::askProvider(std::size_t index, std::uint64_t searchNumber) {
    if (searchNumber != m_searchNumber || !m_searchDeferred) return;  // replaced
    // Copied so that the callbacks can still settle the search after this object is gone, when
    // they may not touch its members.
    Deferred search = *m_searchDeferred;
    // Past the end, every name has been tried. With two providers that both say no, the index goes
    // 0, 1, 2 and the search ends with false.
    if (index >= providers.size()) {
        search.resolve(false);
        return;
    }
    VideosService* service = findService(providers[index]);
    if (!service) {
        log().warn("searchVideos: service not found", providers[index]);
        askProvider(index + 1, searchNumber);
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    // Shared by the three ways a provider can fail: an exception, a rejection and an answer other
    // than true.
    auto next = [this, alive, index, search, searchNumber] {
        if (alive.expired()) return search.resolve(false);
        askProvider(index + 1, searchNumber);
    };
    std::optional<Promise> answer;
    try {
        answer = service->getVideos(userId());
    } catch (const std::exception& e) {
        log().warn("searchVideos: failed", providers[index], e.what());
        next();
        return;
    }
    answer->then(
        [this, alive, service, search, searchNumber, next](const Value& found) {
            if (alive.expired()) return search.resolve(false);
            // Nothing is left to settle here: getVideos answered the replaced search when it
            // started the new one.
            if (searchNumber != m_searchNumber) return;
            // Only a JSON boolean true counts as found; a text or a number moves on to the next
            // provider.
            if (found.isJson() && found.json().is_boolean() && found.json().get<bool>()) {
                m_serviceAvailable = service;
                search.resolve(true);
            } else {
                next();
            }
        },
        [next] { next(); });
}

void VideosAPI::showVideo() {
    m_showTime = TimeUtils::now();
    if (!m_serviceAvailable) return;
    std::weak_ptr<int> alive = m_alive;
    m_serviceAvailable->showVideo().then(
        [this, alive] {
            if (!alive.expired()) completed();
        },
        [this, alive](const Value& reason) {
            if (alive.expired()) return;
            if (reason.isString() && reason.str() == "cancelled") closedEarly();
            else log().info("errorVideo:", reason);
        });
}

void VideosAPI::completed() {
    m_serviceAvailable = nullptr;
    // The held service and the cooldown are updated before the dispatch, so listeners of the
    // signal already see the new state.
    m_shared.data["lastCompletion"] = TimeUtils::now();
    (void)m_shared.save();
    signalVideoCompleted.dispatch();
}

void VideosAPI::closedEarly() {
    if (m_showTime <= 0) return;  // already handled
    double watched = TimeUtils::now() - m_showTime;
    log().info("closeVideo: watched", watched, creditOnCloseMinTime);
    // Zero marks this viewing as handled, so a repeated close cannot credit it twice; showVideo
    // sets the time again.
    m_showTime = 0;
    if (!allowCreditOnClose) return;
    // With the minimum at 25,000, a video shown at 100,000 ms and closed at 124,000 is ignored,
    // and one closed at 126,000 is credited. An ignored close leaves the service held.
    if (watched >= creditOnCloseMinTime) {
        log().info("closeVideo: crediting");
        completed();
    } else {
        log().info("closeVideo: ignoring");
    }
}

void VideosAPI::dispose() {
    for (const auto& s : m_services) {
        // Each service has its own try, so one that fails does not keep the rest from being
        // disposed.
        try {
            s->dispose();
        } catch (const std::exception& e) {
            log().error("dispose: couldn't dispose service", s->name(), e.what());
        }
    }
    ExternalBaseAPI::dispose();
}

}
