#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace platform {

// What the frame headers of an MP3 file say, read without decoding a sample: enough to
// refuse a file that is not MP3 and to know how long a sound lasts where nothing decodes it
// (the silent backend). Reads MPEG 1, 2 and 2.5 layer III; skips a leading ID3v2 tag and the
// encoder's Xing/Info frame, whose gapless delay and padding it takes off; counts the frames
// up to the first thing that is not one.
struct Mp3Info {
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;   // audio frames, the Xing/Info frame not counted
    std::uint64_t samples = 0;  // per channel, encoder delay and padding removed
    // Just past the last frame counted: what a decoder is given, so that nothing after junk
    // (where a decoder would search on) is decoded beyond the length checked here.
    std::size_t audioEnd = 0;
    double lengthMs() const { return sampleRate ? 1000.0 * static_cast<double>(samples) / sampleRate : 0; }

    // The longest sound the game accepts; a longer file is refused as not one of its sounds.
    static constexpr double kMaxLengthMs = 10 * 60 * 1000;

    // The file's facts, or why it is not a playable MP3 (empty, no frame, too long).
    static std::variant<Mp3Info, std::string> read(std::span<const std::uint8_t> bytes);
};

}
