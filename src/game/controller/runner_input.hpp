#pragma once

namespace game {

class CInput;

// A source of run inputs: arrow keys, swipes or a recorded script. The input controller starts
// its sources when a run starts and stops them when it ends; a source only hands inputs to the
// controller (CInput::triggerInput) while started, so the runner never learns who plays.
class RunnerInput {
public:
    RunnerInput() = default;
    virtual ~RunnerInput() = default;
    RunnerInput(const RunnerInput&) = delete;
    RunnerInput& operator=(const RunnerInput&) = delete;

    virtual void start(CInput& input) { m_input = &input; }
    virtual void stop() { m_input = nullptr; }
    bool started() const { return m_input != nullptr; }

protected:
    CInput* m_input = nullptr;  // not owned; set while started
};

}
