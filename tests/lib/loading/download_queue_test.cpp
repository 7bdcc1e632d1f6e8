/*
 * Runs a download queue against a scripted fetcher and a loop turned by hand, so a test decides
 * when each transfer ends. Started transfers appear in the fetcher's calls in order, and reply or
 * fail is given the index of one of them. The loop must then be drained before the outcome is
 * reported and the next transfer starts. Outcomes collects the reports as short texts.
 */
#include "lib/loading/download_queue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_asset_fetcher.hpp"
#include "support/manual_loop.hpp"

namespace {

// The callbacks keep a pointer to this object, so it must not be moved or destroyed while one can
// still run.
struct Outcomes {
    std::vector<std::string> seen;
    lib::DownloadQueue::Done record(const std::string& name) {
        return [this, name](bool ok, const lib::Value&) { seen.push_back(name + (ok ? ":ok" : ":failed")); };
    }
};

TEST(DownloadQueue, WaitsForLoadWithoutAutoLoadAndDropsRemovedTransfers) {
    testing_support::ManualLoop loop;
    auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
    // One connection and no automatic start: append only lines transfers up, and load() then
    // starts "a" alone.
    lib::DownloadQueue queue("test", 1, false, fetcher);
    Outcomes outcomes;
    queue.append("a", "", 0, outcomes.record("a"));
    const auto b = queue.append("b", "", 0, outcomes.record("b"));
    queue.append("c", "", 0, outcomes.record("c"));
    EXPECT_TRUE(fetcher->calls.empty());
    queue.load();
    ASSERT_EQ(fetcher->calls.size(), 1u);
    EXPECT_TRUE(queue.remove(b));  // a waiting transfer leaves the line
    fetcher->reply(0, "x");
    loop.drain();
    ASSERT_EQ(fetcher->calls.size(), 2u);
    EXPECT_EQ(fetcher->calls[1]->address, "c");
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"a:ok"});
    // The handle of a transfer that has already left the queue is harmless and gives false.
    EXPECT_FALSE(queue.remove(b));
}

TEST(DownloadQueue, OnlyInputOutputFailuresAreRetried) {
    struct Case {
        const char* type;
        // Counts every attempt: 2 is the first try and one retry, 1 means the failure was final at
        // once.
        std::size_t transfers;
    } cases[] = {{"ioError", 2}, {"timeout", 1}, {"securityError", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        testing_support::ManualLoop loop;
        auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
        lib::DownloadQueue queue("test", 5, true, fetcher);
        Outcomes outcomes;
        queue.append("a", "a-again", 0, outcomes.record("a"));
        fetcher->fail(0, c.type);
        loop.drain();
        ASSERT_EQ(fetcher->calls.size(), c.transfers);
        if (c.transfers == 2) {
            // The second argument of append is the address used for the retry.
            EXPECT_EQ(fetcher->calls[1]->address, "a-again");
            fetcher->fail(1, c.type);
            loop.drain();
        }
        // The caller hears of the failure once, after the last attempt, not once per attempt.
        EXPECT_EQ(outcomes.seen, std::vector<std::string>{"a:failed"});
    }
}

TEST(DownloadQueue, ATransferOutlivingItsQueueReportsNothing) {
    testing_support::ManualLoop loop;
    auto fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
    Outcomes outcomes;
    {
        lib::DownloadQueue queue("test", 5, true, fetcher);
        queue.append("a", "", 0, outcomes.record("a"));
    }
    EXPECT_TRUE(fetcher->calls[0]->cancelled);
    // A reply arriving after the queue has gone must not reach the callback, even once the loop
    // has run.
    fetcher->reply(0, "late");
    loop.drain();
    EXPECT_TRUE(outcomes.seen.empty());
}

}
