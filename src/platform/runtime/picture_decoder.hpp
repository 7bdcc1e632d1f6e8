#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/runtime/bitmap_codec.hpp"

namespace platform {

class EventLoop;

// Decodes pictures on a few worker threads, so that the loop thread never spends a frame in
// PNG or JPEG decoding: only the bytes go out and only the decoded bitmap comes back, through
// the loop's inbox; the game's logic stays on the loop. Pictures the start-up knows it will
// need can be read ahead (`prefetch`) while the window and its GL context are still being
// made; a later decode of the same bytes, or a `takeFile` of the same file, gets that result
// instead of decoding the picture a second time. The current loop's decoder lives with the
// loop and stops (its workers joined) when the loop closes.
class PictureDecoder {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Done = std::function<void(BitmapResult)>;
    // Work on a decoded picture that would otherwise fall to the loop thread (the pixels a GL
    // backend uploads); its result comes back beside the picture.
    using Prepare = std::function<std::shared_ptr<void>(const Bitmap&)>;
    using PreparedDone = std::function<void(BitmapResult, std::shared_ptr<void>)>;

    explicit PictureDecoder(EventLoop& loop, unsigned workers = defaultWorkers());
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The current loop's decoder, made on first use.
    static PictureDecoder& current();
    // One worker per spare core, at most four.
    static unsigned defaultWorkers();

    // Decodes `bytes` off the loop; `done` runs on the loop with the picture or the reason it
    // could not be decoded. Null or empty bytes fail as decodeBitmap fails on them.
    void decode(std::shared_ptr<const Bytes> bytes, PictureBudget budget, Done done);
    // As decode, with `prepare` run on the worker on a decoded picture (not on a failure).
    void decodePrepared(std::shared_ptr<const Bytes> bytes, PictureBudget budget, Prepare prepare, PreparedDone done);

    // Reads the file now and starts decoding it; a file that cannot be read is skipped (the
    // later load reports it). A result nobody takes is kept until the loop closes.
    void prefetch(const std::filesystem::path& path, PictureBudget budget = kPackagedPicture);

    // The picture in the file, decoded here, or the prefetched result (waited for).
    BitmapResult takeFile(const std::filesystem::path& path, PictureBudget budget = kPackagedPicture);

    // Read-ahead results not taken yet (tests).
    std::size_t prefetched() const;

private:
    struct Job {
        std::shared_ptr<const Bytes> bytes;
        PictureBudget budget;
        std::optional<std::filesystem::path> file;  // a read-ahead
        std::optional<BitmapResult> decoded;        // set when the job is only to prepare
        Prepare prepare;
        std::optional<BitmapResult> result;
        std::vector<PreparedDone> waiting;  // callers on the loop, answered when the result is there
    };
    using JobPtr = std::shared_ptr<Job>;

    void run();
    void answer(std::vector<PreparedDone> waiting, BitmapResult result, const std::shared_ptr<void>& prepared);
    void close();
    // A read-ahead that matches, or null; under m_mutex.
    JobPtr findPrefetch(const Bytes* bytes, const std::filesystem::path* file, PictureBudget budget) const;

    EventLoop* m_loop;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<JobPtr> m_queue;
    std::list<JobPtr> m_ahead;  // read-aheads until taken
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

}
