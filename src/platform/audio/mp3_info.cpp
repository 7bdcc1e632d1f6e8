#include "platform/audio/mp3_info.hpp"

#include <algorithm>
#include <array>

namespace platform {

namespace {

struct FrameHeader {
    int version = 0;  // 1, 2, or 25 for MPEG 2.5
    int sampleRate = 0;
    int channels = 0;
    std::size_t bytes = 0;          // the whole frame, header included
    std::size_t sideInfoBytes = 0;  // where a Xing/Info tag would start after the header
    int samplesPerFrame = 0;
};

// One layer III frame header at `p`, or false.
bool readHeader(const std::uint8_t* p, FrameHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;    // 1: layer III
    if (versionBits == 1 || layerBits != 1) return false;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static constexpr std::array<int, 15> kRates1 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kRates2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> kSampleRates1 = {44100, 48000, 32000};
    const bool mpeg1 = versionBits == 3;
    h.version = mpeg1 ? 1 : versionBits == 2 ? 2 : 25;
    const int kbps = mpeg1 ? kRates1[bitrateIndex] : kRates2[bitrateIndex];
    h.sampleRate = kSampleRates1[rateIndex] / (mpeg1 ? 1 : versionBits == 2 ? 2 : 4);
    h.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    const int padding = (p[2] >> 1) & 1;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    h.bytes = static_cast<std::size_t>(h.samplesPerFrame / 8 * kbps * 1000 / h.sampleRate + padding);
    h.sideInfoBytes = mpeg1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    return h.bytes > 4;
}

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}

std::variant<Mp3Info, std::string> Mp3Info::read(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::string("empty sound file");
    std::size_t pos = 0;
    // ID3v2: "ID3", version, flags, then a 28-bit size in four 7-bit bytes (and a footer flag).
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        const std::size_t size = (std::size_t(bytes[6] & 0x7F) << 21) | (std::size_t(bytes[7] & 0x7F) << 14) |
                                 (std::size_t(bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
        pos = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
    }
    // The first frame: a header whose next frame also starts with a header (or ends the file),
    // so stray sync bytes in a tag or junk are not taken for audio.
    FrameHeader first;
    for (;; ++pos) {
        if (pos + 4 > bytes.size()) return std::string("not an MP3 file: no audio frame");
        if (!readHeader(&bytes[pos], first)) continue;
        const std::size_t next = pos + first.bytes;
        FrameHeader h2;
        if (next + 4 > bytes.size() || readHeader(&bytes[next], h2)) break;
    }
    Mp3Info info;
    info.sampleRate = first.sampleRate;
    info.channels = first.channels;

    // Xing/Info frame (written by encoders before the audio): LAME's encoder delay and padding
    // after the tag's optional fields. Its frame count is not trusted: the frames are counted.
    std::uint64_t delay = 0, paddingSamples = 0;
    const std::size_t tag = pos + 4 + first.sideInfoBytes;
    if (tag + 8 <= bytes.size() && tag + 8 <= pos + first.bytes) {
        const std::uint8_t* t = &bytes[tag];
        const bool xing = t[0] == 'X' && t[1] == 'i' && t[2] == 'n' && t[3] == 'g';
        const bool infoTag = t[0] == 'I' && t[1] == 'n' && t[2] == 'f' && t[3] == 'o';
        if (xing || infoTag) {
            const std::uint32_t flags = be32(t + 4);
            std::size_t at = tag + 8;
            if (flags & 1) at += 4;
            if (flags & 2) at += 4;
            if (flags & 4) at += 100;
            if (flags & 8) at += 4;
            // The LAME extension: 9-byte encoder name ... delay and padding at +21, 12 bits each.
            const std::size_t gapless = at + 21;
            if (gapless + 3 <= bytes.size() && bytes[at] == 'L' && bytes[at + 1] == 'A' && bytes[at + 2] == 'M') {
                delay = (std::uint64_t(bytes[gapless]) << 4) | (bytes[gapless + 1] >> 4);
                paddingSamples = (std::uint64_t(bytes[gapless + 1] & 0x0F) << 8) | bytes[gapless + 2];
            }
            pos += first.bytes;  // the tag frame holds no audio
        }
    }
    const auto maxFrames =
        static_cast<std::uint64_t>(kMaxLengthMs / 1000 * first.sampleRate / first.samplesPerFrame) + 1;
    for (FrameHeader h; pos + 4 <= bytes.size() && readHeader(&bytes[pos], h); pos += h.bytes) {
        if (h.sampleRate != first.sampleRate || ++info.frames > maxFrames) break;
    }
    info.audioEnd = std::min(pos, bytes.size());
    if (info.frames == 0) return std::string("not an MP3 file: no audio frame");
    const std::uint64_t total = info.frames * static_cast<std::uint64_t>(first.samplesPerFrame);
    // A gapless decoder drops the encoder's delay at the start and its padding at the end.
    const std::uint64_t trimmed = delay + paddingSamples;
    info.samples = total > trimmed ? total - trimmed : total;
    if (info.lengthMs() > kMaxLengthMs) return std::string("sound longer than ten minutes");
    return info;
}

}
