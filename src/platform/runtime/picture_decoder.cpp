/*
 * Worker threads take jobs from one queue, decode them outside the lock and post the answers to
 * the loop, while read-aheads also sit in a second list until someone asks for them. Taking a
 * read-ahead removes it from m_ahead, so one result goes to one taker. m_mutex guards both lists,
 * the changing fields of the jobs and m_stopping. Each waiting caller holds one unit of background
 * work on the loop, begun in decodePrepared and ended in answer or close.
 */
#include "platform/runtime/picture_decoder.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/runtime/event_loop.hpp"

namespace platform {

namespace {

// The current loop's decoder: made on first use, closed with the loop.
struct DecoderSlot {
    std::unique_ptr<PictureDecoder> decoder;
};

// A read-ahead is reused only under equal bounds, since another budget could accept or refuse the
// same picture differently.
bool sameBudget(PictureBudget a, PictureBudget b) { return a.maxSide == b.maxSide && a.maxPixels == b.maxPixels; }

// Turns a standard exception into the error text of the result: one that left a worker's thread
// function would end the whole program.
BitmapResult decodeGuarded(const PictureDecoder::Bytes* bytes, PictureBudget budget) {
    try {
        if (!bytes) return decodeBitmap({}, budget);
        return decodeBitmap(std::span<const std::uint8_t>(*bytes), budget);
    } catch (const std::exception& e) {
        return std::string("cannot decode picture: ") + e.what();
    }
}

}

// The threads start here and use the mutex, conditions and lists at once, which is why m_workers
// is declared after them. The loop's close and the destructor both lead to close(), whose second
// call returns at once.
PictureDecoder::PictureDecoder(EventLoop& loop, unsigned workers) : m_loop(&loop) {
    for (unsigned i = 0; i < std::max(1u, workers); ++i) m_workers.emplace_back([this] { run(); });
    loop.atClose([this] { close(); });
}

PictureDecoder::~PictureDecoder() { close(); }

PictureDecoder& PictureDecoder::current() {
    EventLoop& loop = EventLoop::current();
    auto& slot = loop.attachments().get<DecoderSlot>();
    if (!slot.decoder) slot.decoder = std::make_unique<PictureDecoder>(loop);
    return *slot.decoder;
}

unsigned PictureDecoder::defaultWorkers() {
    // May be 0 when the count is unknown. 0, 1 and 2 cores give one worker, 4 give three, 16 give
    // four.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

PictureDecoder::JobPtr PictureDecoder::findPrefetch(const Bytes* bytes, const std::filesystem::path* file,
                                                    PictureBudget budget) const {
    for (const JobPtr& job : m_ahead) {
        if (!sameBudget(job->budget, budget)) continue;
        if (file && job->file == *file) return job;
        // The sizes are compared first, so memcmp stays inside both buffers and most mismatches
        // cost nothing.
        if (bytes && job->bytes->size() == bytes->size() &&
            std::memcmp(job->bytes->data(), bytes->data(), bytes->size()) == 0) {
            return job;
        }
    }
    return nullptr;
}

void PictureDecoder::decode(std::shared_ptr<const Bytes> bytes, PictureBudget budget, Done done) {
    decodePrepared(std::move(bytes), budget, nullptr,
                   [done = std::move(done)](BitmapResult result, std::shared_ptr<void>) { done(std::move(result)); });
}

void PictureDecoder::decodePrepared(std::shared_ptr<const Bytes> bytes, PictureBudget budget, Prepare prepare,
                                    PreparedDone done) {
    std::unique_lock lock(m_mutex);
    if (m_stopping) return;  // the loop is closing: nobody would run `done`
    // Counted under the same lock that checked m_stopping; the matching end comes from answer, or
    // from close if the job is never run.
    m_loop->beginBackgroundWork();
    auto job = std::make_shared<Job>();
    if (bytes && !bytes->empty()) {
        if (JobPtr ahead = findPrefetch(bytes.get(), nullptr, budget)) {
            // The job itself lives on: if it is unfinished, the queue or the worker decoding it
            // still holds a pointer.
            m_ahead.remove(ahead);
            if (!ahead->result) {
                // Still decoding: this caller is answered (and prepared for) when it ends.
                ahead->prepare = std::move(prepare);
                ahead->waiting.push_back(std::move(done));
                return;
            }
            // The finished picture needs no more work, so it skips the queue; answer still posts
            // it, and `done` is not called from inside this call.
            if (!prepare) {
                BitmapResult result = std::move(*ahead->result);
                lock.unlock();
                std::vector<PreparedDone> waiting;
                waiting.push_back(std::move(done));
                answer(std::move(waiting), std::move(result), nullptr);
                return;
            }
            // Decoded but not yet prepared: a new job carries the picture, and the worker goes
            // straight to `prepare`.
            job->decoded = std::move(ahead->result);
        }
    }
    job->bytes = std::move(bytes);
    job->budget = budget;
    job->prepare = std::move(prepare);
    job->waiting.push_back(std::move(done));
    m_queue.push_back(std::move(job));
    m_wake.notify_one();
}

void PictureDecoder::prefetch(const std::filesystem::path& path, PictureBudget budget) {
    // The file is read on the calling thread and before the lock is taken, so a slow disk does not
    // hold up the workers.
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    auto bytes = std::make_shared<Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return;
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    job->budget = budget;
    job->file = path;
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    // The same job goes into both lists: m_ahead lets later callers find it, m_queue gets it
    // decoded.
    m_ahead.push_back(job);
    m_queue.push_back(std::move(job));
    m_wake.notify_one();
}

BitmapResult PictureDecoder::takeFile(const std::filesystem::path& path, PictureBudget budget) {
    std::unique_lock lock(m_mutex);
    JobPtr ahead = findPrefetch(nullptr, &path, budget);
    if (!ahead) {
        // Unlocked first, as loading here can take long and the workers need the mutex.
        lock.unlock();
        return loadBitmapFile(path.string(), budget);
    }
    m_ahead.remove(ahead);
    // Stopping also ends the wait, because workers leave queued jobs undone when the decoder
    // closes; the picture is then loaded here.
    m_done.wait(lock, [&] { return ahead->result.has_value() || m_stopping; });
    if (!ahead->result) {
        lock.unlock();
        return loadBitmapFile(path.string(), budget);
    }
    return std::move(*ahead->result);
}

std::size_t PictureDecoder::prefetched() const {
    std::lock_guard lock(m_mutex);
    return m_ahead.size();
}

void PictureDecoder::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Checked before the queue, so jobs still queued at close are dropped and not decoded.
        if (m_stopping) return;
        JobPtr job = std::move(m_queue.front());
        m_queue.pop_front();
        std::optional<BitmapResult> decoded = std::move(job->decoded);
        lock.unlock();
        BitmapResult result = decoded ? std::move(*decoded) : decodeGuarded(job->bytes.get(), job->budget);
        lock.lock();
        // Read only after the lock is taken again, since decodePrepared may have added a caller
        // and its `prepare` during the decoding.
        std::vector<PreparedDone> waiting = std::move(job->waiting);
        job->waiting.clear();
        Prepare prepare = std::move(job->prepare);
        if (waiting.empty()) {
            // A read-ahead nobody asked for yet: kept for the caller to come.
            job->result = std::move(result);
            m_done.notify_all();
            continue;
        }
        lock.unlock();
        std::shared_ptr<void> prepared;
        if (const auto* bitmap = std::get_if<Bitmap>(&result); bitmap && prepare) {
            try {
                prepared = prepare(*bitmap);
            } catch (const std::exception&) {
                prepared = nullptr;  // the loop makes it then
            }
        }
        answer(std::move(waiting), std::move(result), prepared);
        lock.lock();
    }
}

void PictureDecoder::answer(std::vector<PreparedDone> waiting, BitmapResult result,
                            const std::shared_ptr<void>& prepared) {
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // The last caller gets the result by move and earlier ones a copy: of three, the first two
        // copy. The shared pointer keeps the posted function copyable while the picture can still
        // be moved out of it.
        auto shared = std::make_shared<BitmapResult>(i + 1 == waiting.size() ? std::move(result) : result);
        m_loop->post([done = std::move(waiting[i]), shared, prepared] { done(std::move(*shared), prepared); });
        // Ended after the post, so there is no moment when the answer is neither counted as work
        // nor posted.
        m_loop->endBackgroundWork();
    }
}

void PictureDecoder::close() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
    }
    // Idle workers sleep on m_wake and takeFile on m_done, so both need waking.
    m_wake.notify_all();
    m_done.notify_all();
    // Joined without the mutex, which a worker needs to finish. One in the middle of a decode
    // completes it and still posts its answers.
    for (std::thread& worker : m_workers) worker.join();
    // Callers still waiting when the loop closes are never answered: nobody would run them.
    std::lock_guard lock(m_mutex);
    // A read-ahead that gained a caller left m_ahead in decodePrepared, so no caller is counted in
    // both loops.
    for (const JobPtr& job : m_queue) {
        for (std::size_t i = 0; i < job->waiting.size(); ++i) m_loop->endBackgroundWork();
    }
    for (const JobPtr& job : m_ahead) {
        for (std::size_t i = 0; i < job->waiting.size(); ++i) m_loop->endBackgroundWork();
    }
    m_queue.clear();
    m_ahead.clear();
}

}
