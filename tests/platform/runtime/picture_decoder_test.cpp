/*
 * Checks the path from PNG bytes to an answer: decode() leaves the work to a worker, and the loop
 * delivers either a Bitmap or an error text once drain() runs it. The tests reach the decoder
 * through current() after making a ManualLoop. prefetch() starts on a file early; a later decode
 * of equal bytes, or takeFile() with its path, uses that result up, and prefetched() counts those
 * not yet used.
 */
#include "platform/runtime/picture_decoder.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::BitmapResult;
using platform::PictureDecoder;
using Bytes = PictureDecoder::Bytes;

// A w x h PNG whose pixel (x, y) is (x, y, seed, 255).
std::shared_ptr<const Bytes> png(int w, int h, std::uint8_t seed) {
    // Pixels carry their own coordinates, so reading a far corner reveals swapped axes or a wrong
    // row length. A coordinate is stored in one byte, so sides above 256 would repeat values.
    Bytes pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), seed, 255});
    auto out = std::make_shared<Bytes>();
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Each call appends, so the result is right however many pieces the encoder delivers.
            // The vector has to travel through the untyped context pointer because the lambda is
            // passed as a plain C function and cannot capture.
            auto* bytes = static_cast<Bytes*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        out.get(), w, h, 4, pixels.data(), w * 4);
    return out;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before a test reads it ahead.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Outcome {
    int calls = 0;
    std::thread::id thread;
    // Starts as an error text, so an Outcome whose callback never ran cannot pass for a decoded
    // picture.
    BitmapResult result = std::string("not called");
};

// The callback writes through a reference, so the Outcome must live until the loop has delivered
// the answer. Counting the calls shows a missing answer as well as a repeated one.
PictureDecoder::Done record(Outcome& outcome) {
    return [&outcome](BitmapResult result) {
        ++outcome.calls;
        outcome.thread = std::this_thread::get_id();
        outcome.result = std::move(result);
    };
}

TEST(PictureDecoder, DecodesOffTheLoopAndAnswersOnIt) {
    testing_support::ManualLoop loop;
    PictureDecoder& decoder = PictureDecoder::current();
    Outcome good, bad, empty, tooLarge;
    decoder.decode(png(7, 5, 9), platform::kPackagedPicture, record(good));
    decoder.decode(std::make_shared<Bytes>(Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}), platform::kPackagedPicture,
                   record(bad));
    decoder.decode(nullptr, platform::kPackagedPicture, record(empty));
    // A valid PNG, but its width of 40 is over the 32 that this budget allows.
    decoder.decode(png(40, 2, 0), platform::PictureBudget{32, 1024}, record(tooLarge));
    EXPECT_EQ(good.calls, 0) << "answers come through the loop, never from inside decode()";
    loop.drain();

    ASSERT_EQ(good.calls, 1);
    // The answer ran on the thread that drains the loop, not on a worker.
    EXPECT_EQ(good.thread, std::this_thread::get_id());
    const auto* bitmap = std::get_if<platform::Bitmap>(&good.result);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 7);
    EXPECT_EQ(bitmap->height, 5);
    // The value reads as alpha, red, green, blue, so pixel (6, 4) with seed 9 is FF 06 04 09.
    EXPECT_EQ(bitmap->pixel(6, 4), 0xFF060409u);
    for (Outcome* failed : {&bad, &empty, &tooLarge}) {
        EXPECT_EQ(failed->calls, 1);
        EXPECT_TRUE(std::holds_alternative<std::string>(failed->result));
    }
}

TEST(PictureDecoder, APictureReadAheadIsDecodedOnceAndHandedToItsFirstUse) {
    testing_support::ManualLoop loop;
    testing_support::TempDir dir{"decoder"};
    PictureDecoder& decoder = PictureDecoder::current();
    // Different seeds and sizes keep the two files' bytes apart, so the wrong read-ahead would
    // show in the pixels.
    const auto atlas = png(16, 8, 1), splash = png(4, 4, 2);
    writeFile(dir.path / "atlas.png", *atlas);
    writeFile(dir.path / "splash.png", *splash);
    decoder.prefetch(dir.path / "atlas.png");
    decoder.prefetch(dir.path / "splash.png");
    decoder.prefetch(dir.path / "missing.png");  // skipped: its load reports it
    EXPECT_EQ(decoder.prefetched(), 2u);

    // The same bytes, read again by the asset loader: the read-ahead's result.
    Outcome first, second;
    // A copy at another address, so the read-ahead has to be found by the content of the bytes and
    // not by the pointer.
    decoder.decode(std::make_shared<Bytes>(*atlas), platform::kPackagedPicture, record(first));
    // The read-ahead is claimed inside decode() itself, before the loop has run.
    EXPECT_EQ(decoder.prefetched(), 1u);
    // Taken by its file, waited for on the calling thread.
    BitmapResult taken = decoder.takeFile(dir.path / "splash.png");
    EXPECT_EQ(decoder.prefetched(), 0u);
    ASSERT_TRUE(std::holds_alternative<platform::Bitmap>(taken));
    EXPECT_EQ(std::get<platform::Bitmap>(taken).pixel(3, 3), 0xFF030302u);
    // Once taken, the bytes are decoded anew.
    decoder.decode(std::make_shared<Bytes>(*atlas), platform::kPackagedPicture, record(second));
    loop.drain();
    for (Outcome* outcome : {&first, &second}) {
        ASSERT_EQ(outcome->calls, 1);
        ASSERT_TRUE(std::holds_alternative<platform::Bitmap>(outcome->result));
        EXPECT_EQ(std::get<platform::Bitmap>(outcome->result).pixel(15, 7), 0xFF0F0701u);
    }
    // A file nobody read ahead is decoded where it is asked for; a missing one is an error.
    EXPECT_TRUE(std::holds_alternative<platform::Bitmap>(decoder.takeFile(dir.path / "atlas.png")));
    EXPECT_TRUE(std::holds_alternative<std::string>(decoder.takeFile(dir.path / "missing.png")));
}

TEST(PictureDecoder, WorkOnTheDecodedPictureRunsOnTheWorkerAlsoForAReadAhead) {
    testing_support::ManualLoop loop;
    testing_support::TempDir dir{"decoder_prepare"};
    PictureDecoder& decoder = PictureDecoder::current();
    const auto ahead = png(8, 8, 4);
    writeFile(dir.path / "ahead.png", *ahead);
    decoder.prefetch(dir.path / "ahead.png");  // decoding or decoded when asked for: prepared either way
    const std::thread::id loopThread = std::this_thread::get_id();
    struct Seen {
        int calls = 0;
        bool preparedOffTheLoop = false;
        int preparedWidth = -1;
    };
    Seen fresh, fromAhead, failed;
    // Returns what it saw, the thread and the width, as an untyped pointer. note() has to cast it
    // back to this same pair type, since static_pointer_cast does not check.
    auto prepareOn = [loopThread](const platform::Bitmap& bitmap) -> std::shared_ptr<void> {
        return std::make_shared<std::pair<bool, int>>(std::this_thread::get_id() != loopThread, bitmap.width);
    };
    auto note = [](Seen& seen) {
        return [&seen](BitmapResult result, std::shared_ptr<void> prepared) {
            ++seen.calls;
            // A picture that did not decode is counted and leaves the other fields at their
            // starting values, which the -1 checked below relies on.
            if (!prepared || !std::holds_alternative<platform::Bitmap>(result)) return;
            auto made = std::static_pointer_cast<std::pair<bool, int>>(prepared);
            seen.preparedOffTheLoop = made->first;
            seen.preparedWidth = made->second;
        };
    };
    decoder.decodePrepared(png(5, 3, 0), platform::kPackagedPicture, prepareOn, note(fresh));
    // These bytes equal the file read ahead, whose decoding began before any prepare step was
    // known; the step must still run for it, and off the loop.
    decoder.decodePrepared(std::make_shared<Bytes>(*ahead), platform::kPackagedPicture, prepareOn, note(fromAhead));
    decoder.decodePrepared(std::make_shared<Bytes>(Bytes{1, 2, 3}), platform::kPackagedPicture, prepareOn,
                           note(failed));
    EXPECT_EQ(decoder.prefetched(), 0u);
    loop.drain();
    EXPECT_EQ(fresh.calls, 1);
    EXPECT_TRUE(fresh.preparedOffTheLoop);
    EXPECT_EQ(fresh.preparedWidth, 5);
    EXPECT_EQ(fromAhead.calls, 1);
    EXPECT_TRUE(fromAhead.preparedOffTheLoop);
    EXPECT_EQ(fromAhead.preparedWidth, 8);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(failed.preparedWidth, -1) << "nothing is prepared for a picture that did not decode";
}

TEST(PictureDecoder, ALoopClosingWithDecodesStillQueuedEndsCleanly) {
    testing_support::TempDir dir{"decoder_close"};
    const auto picture = png(256, 256, 3);
    writeFile(dir.path / "ahead.png", *picture);
    // Lives outside the block because the callbacks refer to it until the loop has dropped them.
    int answered = 0;
    {
        testing_support::ManualLoop loop;
        PictureDecoder::current().prefetch(dir.path / "ahead.png");
        // Forty requests share one picture, which makes it likely that some are still waiting or
        // running when the loop closes.
        for (int i = 0; i < 40; ++i)
            PictureDecoder::current().decode(picture, platform::kPackagedPicture,
                                             [&answered](BitmapResult) { ++answered; });
    }  // no drain: the workers stop with the loop, the callers are dropped
    // Answers go only through the loop, and this one was never drained, so none may have run, not
    // even for decodes that had finished.
    EXPECT_EQ(answered, 0);
}

}
