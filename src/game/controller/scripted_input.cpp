/*
 * Sends recorded inputs by moving one index forward through the list, so entries must be added in
 * time order: a later one holds back those behind it.
 */
#include "game/controller/scripted_input.hpp"

#include "game/controller/c_input.hpp"

namespace game {

std::size_t ScriptedInput::poll(double nowMs) {
    std::size_t sent = 0;
    while (m_next < m_entries.size() && m_entries[m_next].atMs <= nowMs) {
        const Entry& e = m_entries[m_next++];
        if (!started()) continue;
        m_input->triggerInput(e.type);
        ++sent;
    }
    return sent;
}

}
