/*
 * Loads assets through a remote folder whose transfers are answered by a scripted fetcher. A load
 * becomes a numbered call on the fetcher; the test replies to it or fails it, then drains the loop
 * so that the promise settles. Timers move only when the loop is advanced, which makes time-outs
 * exact. Rejections carry either a plain text or an error record, and the tests read them
 * accordingly.
 */
#include "lib/loading/remote_folder.hpp"
#include "lib/promise/promise_group.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "support/fake_asset_fetcher.hpp"
#include "support/manual_loop.hpp"

using lib::Json;
using lib::Promise;
using lib::Value;

namespace {

class RemoteFolderTest : public ::testing::Test {
protected:
    // Every folder built here shares the fixture's fetcher, so call numbers count transfers over
    // the whole test.
    std::unique_ptr<lib::RemoteFolder> folder(std::uint32_t timeout = 0, unsigned maxConnections = 5) {
        lib::AssetFolderOptions options;
        options.url = "http://assets.test/";
        options.timeout = timeout;
        options.maxConnections = maxConnections;
        options.fetcher = fetcher;
        return std::make_unique<lib::RemoteFolder>(options);
    }
    // Reasons such as "cancelled" are plain text, while transfer failures are records with a
    // "type"; this reads both as one text.
    static std::string reasonType(const Promise& p) {
        const Value& r = p.result();
        return r.isString() ? r.str() : r.json().value("type", "?");
    }

    testing_support::ManualLoop loop;
    std::shared_ptr<testing_support::FakeAssetFetcher> fetcher = std::make_shared<testing_support::FakeAssetFetcher>();
};

TEST_F(RemoteFolderTest, OneTransferPerAddressUntilItSettles) {
    auto f = folder();
    Promise a = f->load("data/levels.json");
    // The second load joins the transfer already running, so both promises settle from the single
    // reply.
    Promise b = f->load("data/levels.json");
    loop.drain();
    ASSERT_EQ(fetcher->calls.size(), 1u);
    EXPECT_EQ(fetcher->calls[0]->address, "http://assets.test/data/levels.json");
    EXPECT_TRUE(f->isLoading("data/levels.json"));
    fetcher->reply(0, R"({"levels":[1]})");
    loop.drain();
    ASSERT_TRUE(a.isFulfilled() && b.isFulfilled());
    EXPECT_EQ(a.result().json(), b.result().json());
    EXPECT_FALSE(f->isLoading("data/levels.json"));
    // A settled load leaves nothing behind: the folder keeps no results, and asking again starts a
    // new transfer.
    f->load("data/levels.json");
    EXPECT_EQ(fetcher->calls.size(), 2u);
}

TEST_F(RemoteFolderTest, TheFirstCallersFormatServesEveryCaller) {
    auto f = folder();
    // The second argument picks the format by its table name, as "fnt" has no entry of its own.
    // The later request for "default" joins this load and so receives the XML document too.
    Promise xml = f->load("font.fnt", std::string("xml"));
    Promise bytes = f->load("font.fnt", std::string("default"));
    fetcher->reply(0, "<font/>");
    loop.drain();
    EXPECT_TRUE(xml.result().is<pugi::xml_document>());
    EXPECT_TRUE(bytes.result().is<pugi::xml_document>());
}

TEST_F(RemoteFolderTest, ExtensionsMatchExactly) {
    auto f = folder();
    Promise p = f->load("A.PNG");
    fetcher->reply(0, "raw");
    loop.drain();
    // "PNG" does not match the table's "png", so the default format applies and the raw bytes come
    // back instead of a failed picture.
    EXPECT_EQ(p.result().json(), Json::binary({'r', 'a', 'w'}));
}

TEST_F(RemoteFolderTest, ContentThatDecodesToNothingIsContentNull) {
    auto f = folder();
    Promise garbage = f->load("a.json");
    Promise empty = f->load("b.json");
    Promise null = f->load("c.json");
    // Three different causes, undecodable text, an empty reply and a valid JSON null, end in the
    // same reason. Callers cannot tell them apart.
    fetcher->reply(0, "<html>502</html>");
    fetcher->reply(1, "");
    fetcher->reply(2, "null");
    loop.drain();
    for (const Promise* p : {&garbage, &empty, &null}) {
        ASSERT_TRUE(p->isRejected());
        EXPECT_EQ(p->result().str(), "content_null");
    }
}

TEST_F(RemoteFolderTest, TimeOutFailsTheLoadAndTheNextLoadStartsAfresh) {
    auto f = folder(3000);
    Promise p = f->load("slow.json");
    loop.drain();
    EXPECT_EQ(fetcher->calls[0]->timeoutMs, 3000u);
    // The limit is tested to the millisecond: at 2999 the load is still pending, and one more
    // reaches 3000 and fails it.
    loop.advance(2999);
    EXPECT_TRUE(p.isPending());
    loop.advance(1);
    loop.drain();
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(p.result().json()["text"], "timeout");
    EXPECT_TRUE(fetcher->calls[0]->cancelled);
    // The late reply changes nothing, and no retry followed the time-out.
    fetcher->reply(0, "[1]");
    loop.drain();
    EXPECT_EQ(fetcher->calls.size(), 1u);
    // The timed-out load is no longer held as pending, so this one does not join it but makes a
    // second call.
    f->load("slow.json");
    EXPECT_EQ(fetcher->calls.size(), 2u);
}

TEST_F(RemoteFolderTest, AFailedTransferIsTriedOnceMoreAtTheSameAddress) {
    auto f = folder();
    Promise p = f->load("a.json");
    fetcher->fail(0, "ioError", 500);
    loop.drain();
    ASSERT_EQ(fetcher->calls.size(), 2u);
    EXPECT_EQ(fetcher->calls[1]->address, fetcher->calls[0]->address);
    // Between the attempts the caller sees nothing; the first failure stays inside the queue.
    EXPECT_TRUE(p.isPending());
    fetcher->fail(1, "ioError", 404);
    loop.drain();
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(reasonType(p), "ioError");
    // The status is that of the last attempt, 404, and not the 500 that led to the retry.
    EXPECT_EQ(p.result().json()["status"], 404);
    EXPECT_EQ(fetcher->calls.size(), 2u);
}

TEST_F(RemoteFolderTest, CancelRejectsEveryCallerAndDropsTheTransfer) {
    auto f = folder(1000);
    f->cancel("nothing.json");  // nothing pending: only its (absent) timer is stopped
    Promise a = f->load("a.json");
    Promise b = f->load("a.json");
    // Cancelling goes by uri, not by caller, so it ends the load for everyone who joined it.
    f->cancel("a.json");
    loop.drain();
    EXPECT_EQ(a.result().str(), "cancelled");
    EXPECT_EQ(b.result().str(), "cancelled");
    EXPECT_TRUE(fetcher->calls[0]->cancelled);
    loop.advance(2000);  // its timer was stopped too
    EXPECT_EQ(loop.loop.pendingTimers(), 0u);
}

TEST_F(RemoteFolderTest, AtMostMaxConnectionsRunAtOnceInQueueOrder) {
    auto f = folder(0, 2);
    Promise a = f->load("1.json"), b = f->load("2.json"), c = f->load("3.json");
    ASSERT_EQ(fetcher->calls.size(), 2u);
    // The second transfer finishes first. That frees one of the two places, and the third starts
    // while the first is still running.
    fetcher->reply(1, "[2]");
    loop.drain();
    ASSERT_EQ(fetcher->calls.size(), 3u);
    EXPECT_EQ(fetcher->calls[2]->address, "http://assets.test/3.json");
    EXPECT_TRUE(b.isFulfilled());
    EXPECT_TRUE(a.isPending() && c.isPending());
}

TEST_F(RemoteFolderTest, NamingAppliesFormatUriUrlSuffixAndFormatUrl) {
    lib::AssetFolderOptions options;
    options.url = "http://s/";
    options.suffix = "?v";
    options.formatUri = [](lib::AssetFolder&, const std::string& uri) { return "v2/" + uri; };
    options.formatUrl = [](lib::AssetFolder&, const std::string& a) { return a + "=1"; };
    options.fetcher = fetcher;
    lib::RemoteFolder f(options);
    f.load("a.json");
    // The steps in order: formatUri gives "v2/a.json", the url goes in front, the suffix "?v" is
    // added, and formatUrl sees the complete address and appends "=1".
    EXPECT_EQ(fetcher->calls.at(0)->address, "http://s/v2/a.json?v=1");
}

TEST(AssetFolder, TheBaseClassIsAbstract) {
    // The base can be built, so a folder type that leaves out one of these operations fails with
    // an exception when it is called, not at compile time.
    lib::AssetFolder base;
    EXPECT_THROW(base.load("a"), std::logic_error);
    EXPECT_THROW(base.isLoading("a"), std::logic_error);
    EXPECT_THROW(base.cancel("a"), std::logic_error);
}

TEST_F(RemoteFolderTest, LoadAllLoadsEachUriOnceKeyedByUri) {
    auto f = folder();
    Promise all = f->loadAll({"atlas.xml", "atlas.png", "atlas.xml"});
    // The repeated "atlas.xml" is merged before loading, leaving two transfers for three names.
    ASSERT_EQ(fetcher->calls.size(), 2u);
    fetcher->reply(0, "<TextureAtlas/>");
    fetcher->fail(1);
    loop.drain();
    fetcher->fail(2);  // the retry
    loop.drain();
    ASSERT_TRUE(all.isRejected());
    // The rejection carries the group itself, so what did load can still be read after another
    // member failed.
    auto group = all.result().as<lib::PromiseGroup>();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->result("atlas.xml").is<pugi::xml_document>());
    // One entry for each distinct uri, with the failed picture counted as well.
    EXPECT_EQ(group->results().size(), 2u);
}

}
