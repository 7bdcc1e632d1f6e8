/*
 * Sums frame figures into a sample and, once it is long enough, turns the sums into means, writes
 * them to the text and starts the next sample. Draw calls arrive as a running total, so each
 * sample keeps the total it began with and works with the difference.
 */
#include "lib/minigames/view/misc/v_mini_game_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lib/widgets/text/text.hpp"
#include "platform/display/quad.hpp"

namespace lib {

namespace {
constexpr float kWidth = 230, kHeight = 76, kMargin = 8;
constexpr float kFontSize = 18;
}

VMiniGameStats::VMiniGameStats(std::shared_ptr<platform::FontRegistry> fonts) {
    auto plate = std::make_unique<platform::Quad>(kWidth, kHeight, 0x000000);
    plate->setAlpha(0.6f);
    m_plate = addChild(std::move(plate));
    auto text = std::make_unique<Text>(std::move(fonts), kWidth - 2 * kMargin, kHeight - 2 * kMargin, "", "Arial",
                                       kFontSize, 0x00FF66);
    text->setHAlign(platform::HAlign::Left);
    text->setVAlign(platform::VAlign::Top);
    text->setPosition(kMargin, kMargin);
    m_text = addChild(std::move(text));
    // The overlay lies over everything, so it must not take touches meant for what is below.
    setTouchable(false);
}

VMiniGameStats::~VMiniGameStats() = default;

void VMiniGameStats::frame(double intervalMs, double workMs, std::uint64_t drawCallsSoFar) {
    if (!m_started) {
        // The first frame only starts the count: its interval belongs to no sample.
        m_started = true;
        m_sampleStartCalls = drawCallsSoFar;
        return;
    }
    m_sampleMs += std::max(0.0, intervalMs);
    m_sampleWorkMs += std::max(0.0, workMs);
    ++m_sampleFrames;
    // The empty text lets the second frame show figures at once; after that a sample must reach
    // kSampleMs.
    if (m_sampleMs < kSampleMs && !m_textValue.empty()) return;

    const double frames = m_sampleFrames;
    // 25 frames of 20 ms with 5 ms of work and 300 draw calls give 50 fps, 20.0 ms a frame (work
    // 5.0) and 12 draw calls. The checks cover a sample of zero length and a total that went down,
    // where the unsigned difference would wrap.
    const double fps = m_sampleMs > 0 ? frames * 1000 / m_sampleMs : 0;
    const double calls =
        drawCallsSoFar >= m_sampleStartCalls ? static_cast<double>(drawCallsSoFar - m_sampleStartCalls) / frames : 0;
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps\n%.1f ms a frame (work %.1f)\n%.0f draw calls", fps, m_sampleMs / frames,
                  m_sampleWorkMs / frames, calls);
    m_textValue = line;
    m_text->setText(m_textValue);
    m_sampleMs = 0;
    m_sampleWorkMs = 0;
    m_sampleFrames = 0;
    m_sampleStartCalls = drawCallsSoFar;
}

}
