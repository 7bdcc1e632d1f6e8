/*
 * Checks the reader that works out an MP3's sample rate, channels, frame count and playing length
 * from its bytes. The result is either an Mp3Info or an error string, so each test checks which
 * one it holds before reading values. Real game sounds give the expected lengths, and altered
 * copies of the short click cover tags, a removed Info frame and junk between frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/mp3_info.hpp"

using platform::Mp3Info;

namespace {
// A file that cannot be opened gives an empty vector rather than an error, which is why the length
// test checks for that first.
std::vector<std::uint8_t> soundFile(const std::string& name) {
    std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/sounds/" + name + ".mp3", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}

TEST(Mp3Info, LengthsOfTheGameSounds) {
    // The lengths the sound script synthesises; the encoder's gapless data trims MP3's padding.
    struct Case {
        const char* name;
        double lengthMs;
        int channels;
        int sampleRate;
    };
    const Case cases[] = {
        {"click", 60, 1, 44100}, {"goal_96kbps", 3600, 1, 44100}, {"bg_music_96kbps", 8000, 2, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = soundFile(c.name);
        ASSERT_FALSE(bytes.empty());
        auto info = Mp3Info::read(bytes);
        // The error text after << is evaluated only when the check fails, and then the variant
        // does hold a string.
        ASSERT_TRUE(std::holds_alternative<Mp3Info>(info)) << std::get<std::string>(info);
        EXPECT_EQ(std::get<Mp3Info>(info).sampleRate, c.sampleRate);
        EXPECT_EQ(std::get<Mp3Info>(info).channels, c.channels);
        EXPECT_NEAR(std::get<Mp3Info>(info).lengthMs(), c.lengthMs, 1.0);
    }
}

TEST(Mp3Info, RefusesWhatIsNotAnMp3AndSkipsTags) {
    auto click = soundFile("click");
    // A 10-byte header announces 5 bytes of tag body, so the audio starts at offset 15. A reader
    // that searched for a sync pattern without using that size would stop inside the tag.
    const std::uint8_t tag[] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 0xFF, 0xFB, 0x90, 0, 0};
    std::vector<std::uint8_t> tagged(sizeof tag + click.size());
    std::copy(std::begin(tag), std::end(tag), tagged.begin());
    std::copy(click.begin(), click.end(), tagged.begin() + sizeof tag);
    auto info = Mp3Info::read(tagged);
    ASSERT_TRUE(std::holds_alternative<Mp3Info>(info)) << "an ID3v2 tag, with sync-like bytes inside, is skipped";
    EXPECT_NEAR(std::get<Mp3Info>(info).lengthMs(), 60, 1.0);

    // No data, a tag cut off inside its header, plain text, and a long run in which every position
    // looks like a sync but no valid frame header follows.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {'I', 'D', '3'},
        {'<', 'h', 't', 'm', 'l', '>'},
        std::vector<std::uint8_t>(4000, 0xFF),
    };
    for (const auto& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        EXPECT_TRUE(std::holds_alternative<std::string>(Mp3Info::read(bytes)));
    }
}

TEST(Mp3Info, FrameCountWithoutEncoderTag) {
    // The same click without its Info frame: its length comes from counting frames.
    auto click = soundFile("click");
    auto info = std::get<Mp3Info>(Mp3Info::read(click));
    std::size_t firstFrame = 0;
    // Integer division gives 9216000 / 44100 = 208 bytes, the frame size without a padding byte.
    // The cut works only because the click file starts directly with its Info frame.
    const std::size_t tagFrameBytes = 144 * 64000 / 44100;  // one 64 kbps frame at 44.1 kHz
    std::vector<std::uint8_t> bare(click.begin() + static_cast<long>(firstFrame + tagFrameBytes), click.end());
    auto counted = Mp3Info::read(bare);
    ASSERT_TRUE(std::holds_alternative<Mp3Info>(counted)) << std::get<std::string>(counted);
    // Equal counts show that the Info frame is not counted as audio in the complete file either.
    EXPECT_EQ(std::get<Mp3Info>(counted).frames, info.frames);
    EXPECT_GT(std::get<Mp3Info>(counted).lengthMs(), info.lengthMs()) << "no gapless data: padding counts";
}

TEST(Mp3Info, CountsOnlyUpToTheFirstJunk) {
    // What follows junk is not counted, and a decoder is only given the frames before it, so a
    // file can never decode to more than its checked length.
    auto click = soundFile("click");
    std::vector<std::uint8_t> spliced(click);
    // Adds 100 zero bytes, which hold no frame sync, before a second complete click. Counting past
    // them would give about 120 ms instead of 60.
    spliced.resize(click.size() + 100, 0);
    spliced.insert(spliced.end(), click.begin(), click.end());
    auto info = Mp3Info::read(spliced);
    ASSERT_TRUE(std::holds_alternative<Mp3Info>(info));
    EXPECT_EQ(std::get<Mp3Info>(info).audioEnd, click.size());
    EXPECT_NEAR(std::get<Mp3Info>(info).lengthMs(), 60, 1.0);
}
