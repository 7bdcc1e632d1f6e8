#pragma once
#include <cstddef>
#include <vector>

#include "game/controller/runner_input.hpp"
#include "game/model/runner_command.hpp"

namespace game {

// A recorded list of timed inputs, for replays, bots and end-to-end tests. The driver calls
// `poll` with the real clock before each tick; every entry due by then is sent in order.
class ScriptedInput final : public RunnerInput {
public:
    struct Entry {
        double atMs;  // on the runtime's millisecond clock
        RunnerCommand type;
    };

    explicit ScriptedInput(std::vector<Entry> entries = {}) : m_entries(std::move(entries)) {}

    // Sends the entries due by `nowMs`; answers how many. Entries due while stopped are dropped,
    // as keys pressed outside a run would be.
    std::size_t poll(double nowMs);
    void add(double atMs, RunnerCommand type) { m_entries.push_back({atMs, type}); }
    bool finished() const { return m_next >= m_entries.size(); }

private:
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};

}
