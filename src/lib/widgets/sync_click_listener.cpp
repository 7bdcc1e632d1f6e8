/*
 * Subscribes once to the stage's click and passes each click on to the registered handlers. An
 * entry runs only if its object passes the visibility check and then a hit test in its own
 * coordinates. Entries whose object is gone stay in the list, and in size(), until the next click
 * clears them out.
 */
#include "lib/widgets/sync_click_listener.hpp"

#include <algorithm>

#include "lib/log/log.hpp"
#include "lib/widgets/display_utils.hpp"
#include "platform/display/stage.hpp"

namespace lib {

SecureClicks& SecureClicks::of(platform::Stage& stage) { return stage.attachments().get<SecureClicks>(); }

SyncClickListener::SyncClickListener(platform::Stage& stage) : m_stage(stage.handle()) {
    m_connection = stage.signalClick.add([this](platform::Point p) { onClick(p); });
}

SyncClickListener::~SyncClickListener() {
    // The connection's callback captures this, so it must not outlive the listener. If the stage
    // is already gone there is nothing to disconnect.
    if (auto* stage = static_cast<platform::Stage*>(m_stage.get())) stage->signalClick.remove(m_connection);
}

void SyncClickListener::addListener(platform::DisplayObject* o, std::function<void()> handler) {
    if (!o) return;
    Log::use("SyncClickListener").debug("addListener:", o->name());
    for (auto& item : m_items) {
        if (item.object.get() == o) item.handler = handler;  // one handler per object
    }
    m_items.push_back({o->handle(), std::move(handler)});
}

void SyncClickListener::removeListener(platform::DisplayObject* o) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [o](const Item& i) { return i.object.get() == o; });
    // An object that is not registered is logged as -1 and leaves the list unchanged.
    Log::use("SyncClickListener")
        .debug("removeListener:", it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin()));
    if (it != m_items.end()) m_items.erase(it);
}

void SyncClickListener::onClick(platform::Point stagePosition) {
    std::erase_if(m_items, [](const Item& i) { return !i.object; });
    auto snapshot = m_items;  // a handler may register or unregister
    // Walking the copy means that an entry removed by an earlier handler still gets this click,
    // and one added now waits for the next.
    for (auto& item : snapshot) {
        // The handle is read at each step because an earlier handler may have destroyed this
        // object.
        platform::DisplayObject* o = item.object.get();
        if (!o || !DisplayUtils::hasVisibility(o)) continue;
        if (!o->hitTest(o->globalToLocal(stagePosition))) continue;
        Log::use("SyncClickListener").debug("stage_click: item found", o->name());
        if (item.handler) item.handler();
    }
}

}
