#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace game {

// A move the runner knows. Inputs become one at their edge (a key, a swipe, a script line) and
// stay one down to the behaviour. `None` is never sent: as the tutorial's wanted move it
// accepts nothing.
enum class RunnerCommand { None, Up, Down, Left, Right };

// The moves' names in recorded ways and logs: "none", "up", "down", "left", "right".
constexpr std::string_view runnerCommandName(RunnerCommand command) {
    constexpr std::array<std::string_view, 5> kNames = {"none", "up", "down", "left", "right"};
    return kNames[static_cast<std::size_t>(command)];
}

// The move of that name; nothing for a name the run does not know.
constexpr std::optional<RunnerCommand> runnerCommandNamed(std::string_view name) {
    for (RunnerCommand c :
         {RunnerCommand::None, RunnerCommand::Up, RunnerCommand::Down, RunnerCommand::Left, RunnerCommand::Right}) {
        if (runnerCommandName(c) == name) return c;
    }
    return std::nullopt;
}

}
