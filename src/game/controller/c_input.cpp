#include "game/controller/c_input.hpp"

#include <algorithm>

#include "game/controller/runner_input.hpp"
#include "game/g.hpp"

namespace game {

CInput::CInput() { m_sources = {&keys, &swipes}; }

void CInput::start() {
    m_started = true;
    for (auto* s : m_sources) s->start(*this);
}

void CInput::stop() {
    m_started = false;
    for (auto* s : m_sources) s->stop();
}

void CInput::triggerInput(const std::string& type) {
    if (m_handler) m_handler(type);
}

void CInput::setInput(const void* owner, Handler handler) {
    m_owner = owner;
    m_handler = std::move(handler);
}

void CInput::clearInput(const void* owner) {
    if (owner != m_owner) return;
    m_owner = nullptr;
    m_handler = nullptr;
}

void CInput::addSource(RunnerInput& source) {
    if (std::find(m_sources.begin(), m_sources.end(), &source) != m_sources.end()) return;
    m_sources.push_back(&source);
    if (m_started) source.start(*this);
}

void CInput::removeSource(RunnerInput& source) {
    auto it = std::find(m_sources.begin(), m_sources.end(), &source);
    if (it == m_sources.end()) return;
    source.stop();
    m_sources.erase(it);
}

namespace run_links {

void listenToMoves(const void* owner, std::function<void(const std::string&)> handler) {
    if (G::cinput) G::cinput->setInput(owner, std::move(handler));
}

void stopListeningToMoves(const void* owner) {
    if (G::cinput) G::cinput->clearInput(owner);
}

}  // namespace run_links

}  // namespace game
