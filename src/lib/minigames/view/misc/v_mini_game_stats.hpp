#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/display_object_container.hpp"

namespace platform {
class FontRegistry;
class Quad;
}

namespace lib {

class Text;

// The display's statistics overlay (key F): frame rate, frame time and draw calls per frame,
// on a dark plate, drawn in device pixels over everything. Each frame reports its interval,
// the time its work took and the renderers' draw-call count so far; the figures are the means
// of the last half second, so they stay readable.
class VMiniGameStats : public platform::DisplayObjectContainer {
public:
    static constexpr double kSampleMs = 500;

    explicit VMiniGameStats(std::shared_ptr<platform::FontRegistry> fonts);
    ~VMiniGameStats() override;

    // One frame: ms since the last one, ms its work took, draw calls made since start.
    void frame(double intervalMs, double workMs, std::uint64_t drawCallsSoFar);
    const std::string& text() const { return m_textValue; }

private:
    platform::Quad* m_plate = nullptr;  // children
    Text* m_text = nullptr;
    std::string m_textValue;
    double m_sampleMs = 0;
    double m_sampleWorkMs = 0;
    unsigned m_sampleFrames = 0;
    std::uint64_t m_sampleStartCalls = 0;
    bool m_started = false;
};

}
