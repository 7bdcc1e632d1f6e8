/*
 * Drives the client through the harness against a scripted server, which records the path and form
 * of each request and takes its faults from a queue, one per request. A change made to the
 * member's data goes out as a difference from oldData, the last state the server acknowledged, and
 * queued actions travel with it until a reply confirms them. Time moves only when a test advances
 * the loop's clock. Draining the loop runs the client's work and leaves a sent request unanswered,
 * while settling also lets the replies in; tests use the gap between the two to act during a
 * request.
 */
#include "lib/minigames/mini_game_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client_harness.hpp"
#include "lib/log/log.hpp"
#include "lib/portal/member.hpp"
#include "platform/runtime/storage.hpp"
#include "support/log_capture.hpp"

using lib::Json;
using lib::Promise;
using testing_support::ClientHarness;
using testing_support::Fault;

namespace {

using Paths = std::vector<std::string>;

// A missing field gives null and malformed text gives a discarded value, neither of which throws,
// so a wrong form shows up as a failed comparison.
Json parsed(const std::map<std::string, std::string>& form, const std::string& key) {
    auto it = form.find(key);
    return it == form.end() ? Json() : Json::parse(it->second, nullptr, false);
}

class MiniGameServerTest : public ::testing::Test {
protected:
    // Gives the test a connected client. The records are then cleared so that paths and forms
    // start with the test's own requests; the server keeps the account.
    void connect() {
        Promise p = h.client->connection();
        h.settle();
        ASSERT_TRUE(p.isFulfilled());
        h.net.server.paths.clear();
        h.net.server.forms.clear();
    }
    ClientHarness h;
};

}

// The dropped save ends by timeout, which is why the timeouts must be run too. The client connects
// again and repeats the save, and the caller's promise only sees the good outcome.
TEST_F(MiniGameServerTest, FirstFailureReconnectsAndSendsAgain) {
    connect();
    h.net.server.faults = {Fault::Drop};
    Promise saved = h.client->save();
    h.settleWithTimeouts();
    EXPECT_TRUE(saved.isFulfilled());
    EXPECT_EQ(h.net.server.paths, (Paths{"/save", "/connect", "/save"}));
}

TEST_F(MiniGameServerTest, SecondFailureRejectsWithTheSecondError) {
    connect();
    // One fault per request: the first save is dropped, the /connect succeeds and the repeated
    // save gets the error code. The caller receives that last error, not the timeout, and there is
    // no third try.
    h.net.server.faults = {Fault::Drop, Fault::None, Fault::ErrorCode};
    Promise saved = h.client->save();
    h.settleWithTimeouts();
    ASSERT_TRUE(saved.isRejected());
    EXPECT_EQ(saved.result().json(), Json({{"message", "server.busy"}}));
    EXPECT_EQ(h.net.server.paths, (Paths{"/save", "/connect", "/save"}));
}

// After a request has failed for good, the next one starts with a /connect instead of trying its
// own path first. That connection uses up the one recovery, so an error on the save that follows
// rejects at once.
TEST_F(MiniGameServerTest, RequestMadeWhileAFailureIsPendingIsSentOnceAfterAConnect) {
    connect();
    h.net.server.faults = {Fault::ErrorCode, Fault::None, Fault::ErrorCode};
    Promise first = h.client->save();
    h.settle();
    ASSERT_TRUE(first.isRejected());
    h.net.server.paths.clear();
    // The None is for the /connect, the error code for the save after it.
    h.net.server.faults = {Fault::None, Fault::ErrorCode};
    Promise second = h.client->save();
    h.settle();
    EXPECT_TRUE(second.isRejected());
    EXPECT_EQ(h.net.server.paths, (Paths{"/connect", "/save"}));
}

// Without a network nothing is sent and the save is rejected at once. Being offline does not set
// connectError, and the action and the changed data stay with the member, so the first save after
// the network returns carries both.
TEST_F(MiniGameServerTest, OfflineFailsAtOnceAndKeepsEverythingLocal) {
    connect();
    h.game.network->connected = false;
    ASSERT_TRUE(h.client->addAction("/level/start", Json{{"level", 3}}));
    h.member().data["coins"] = 7;
    Promise saved = h.client->save();
    h.settle();
    ASSERT_TRUE(saved.isRejected());
    EXPECT_EQ(saved.result().json(), Json({{"message", "network.notConnected"}}));
    EXPECT_TRUE(h.net.server.paths.empty());
    EXPECT_TRUE(h.client->connectError.isUndefined());
    h.game.network->connected = true;
    h.client->save();
    h.settle();
    EXPECT_EQ(parsed(h.lastForm(), "data"), Json({{"coins", 7}}));
    EXPECT_EQ(parsed(h.lastForm(), "actions").size(), 1u);
}

TEST_F(MiniGameServerTest, ActionsFieldOnlyWithAQueueAndEachActionHasItsAge) {
    connect();
    h.client->save();
    h.settle();
    // With nothing queued the field is left out altogether, not sent as an empty list.
    EXPECT_EQ(h.lastForm().count("actions"), 0u);

    // The member "action" given by the caller is overwritten by the path, as the check on
    // actions[0] shows.
    ASSERT_TRUE(h.client->addAction("/level/start", Json{{"level", 1}, {"action", "mine"}}));
    h.loop.advance(250);
    ASSERT_TRUE(h.client->addAction("/log", Json{{"type", "skin"}, {"quantity", 2}, {"opt", "s1"}}));
    h.loop.advance(100);
    h.client->save();
    h.settle();
    Json actions = parsed(h.lastForm(), "actions");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]["action"], "/level/start");
    // The age runs from addAction to the sending: 250 + 100 = 350 ms for the first action and 100
    // ms for the second.
    EXPECT_EQ(actions[0]["time"], 350);
    EXPECT_EQ(actions[1]["action"], "/log");
    EXPECT_EQ(actions[1]["time"], 100);
    EXPECT_NE(actions[0]["actionId"], actions[1]["actionId"]);
    // Whole numbers go out as JavaScript writes them.
    EXPECT_NE(h.lastForm().at("actions").find("\"time\":350}"), std::string::npos);
    EXPECT_TRUE(h.member().actions.empty());
}

// A clock with fractions of a millisecond still sends whole milliseconds: "date", each
// action's "time" and "dataTime".
TEST_F(MiniGameServerTest, TimesGoOutAsWholeMilliseconds) {
    connect();
    // Leaves the clock between two milliseconds when the action is dated, and again when the form
    // is sent.
    h.loop.advance(0.75);
    ASSERT_TRUE(h.client->addAction("/level/start", Json{{"level", 1}}));
    h.loop.advance(250.5);
    h.client->save();
    h.settle();
    for (const char* field : {"actions", "dataTime", "time"}) {
        SCOPED_TRACE(field);
        ASSERT_EQ(h.lastForm().count(field), 1u);
        EXPECT_EQ(h.lastForm().at(field).find('.'), std::string::npos) << h.lastForm().at(field);
    }
    Json actions = parsed(h.lastForm(), "actions");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["date"].get<double>(), std::floor(actions[0]["date"].get<double>()));
    // Both times are cut to whole milliseconds before they are subtracted. From a whole start T,
    // the action is dated T + 0.75, cut to T, and the form goes out at T + 251.25, cut to T + 251:
    // the age is 251, although 250.5 ms have passed.
    EXPECT_EQ(actions[0]["time"], 251);
}

// A reply may remove only the actions its own request carried. Clearing the whole queue would lose
// "/level/success", which was added after the form had been built.
TEST_F(MiniGameServerTest, ActionQueuedDuringARequestStaysForTheNextOne) {
    connect();
    ASSERT_TRUE(h.client->addAction("/level/start", Json{{"level", 1}}));
    Promise saved = h.client->save();
    h.loop.drain();  // the request is out, not yet answered
    ASSERT_TRUE(h.client->addAction("/level/success", Json{{"level", 1}, {"stars", 3}, {"score", 900}}));
    h.settle();
    ASSERT_TRUE(saved.isFulfilled());
    ASSERT_EQ(h.member().actions.size(), 1u);
    EXPECT_EQ(h.member().actions[0]["action"], "/level/success");
    h.client->save();
    h.settle();
    EXPECT_EQ(parsed(h.lastForm(), "actions")[0]["action"], "/level/success");
    // Two entries after two saves: the first action was not sent again with the second.
    EXPECT_EQ(h.net.server.actionLog.size(), 2u);
}

// Follows the two fields from a new account on: dataTime is 0 before the first save and then the
// age of the last one, and data is present only when something differs from oldData.
TEST_F(MiniGameServerTest, DataTimeAndTheDifference) {
    Promise first = h.client->connection();
    h.settle();
    ASSERT_TRUE(first.isFulfilled());
    EXPECT_EQ(h.net.server.forms[0].at("dataTime"), "0");
    EXPECT_EQ(h.net.server.forms[0].count("data"), 0u);

    h.loop.advance(1500);
    h.client->save();
    h.settle();
    EXPECT_EQ(h.lastForm().at("dataTime"), "1500");
    EXPECT_EQ(h.lastForm().count("data"), 0u);

    h.member().data = Json{{"profile", {{"lives", 5}, {"tokens", 10}}}, {"old", true}};
    h.client->save();
    h.settle();
    h.member().data.erase("old");
    // A whole number held as a double must go out as 12, not 12.0.
    h.member().data["profile"]["tokens"] = 12.0;
    h.member().data["skins"] = Json::array({1, 2});
    h.client->save();
    h.settle();
    // Only the changed part is sent: "lives" is unchanged and left out of "profile", the removed
    // "old" is marked "--delete", and the new list goes out whole. The text is compared as it is,
    // so the order of the members counts too.
    EXPECT_EQ(h.lastForm().at("data"), R"({"profile":{"tokens":12},"old":"--delete","skins":[1,2]})");
    // The server has applied the difference to its copy, and the client has moved oldData forward
    // to match.
    EXPECT_EQ(h.net.server.accounts.begin()->second.data, h.member().data);
    EXPECT_EQ(h.member().oldData, h.member().data);
}

// Empty data are taken as a loss, not as an order to delete everything. The client puts back the
// acknowledged copy, sends no data field and makes one report.
TEST_F(MiniGameServerTest, DataEmptiedLocallyAreRestoredAndReported) {
    connect();
    h.member().data = Json{{"lives", 5}};
    h.client->save();
    h.settle();
    h.member().data = Json::object();
    h.client->save();
    h.settle();
    EXPECT_EQ(h.member().data, Json({{"lives", 5}}));
    EXPECT_EQ(h.lastForm().count("data"), 0u);
    EXPECT_EQ(h.game.reports, std::vector<bool>{false});
}

// Each kind of bad reply must reject with its own code and leave data, oldData and the queue
// untouched, so that the next good save can send the same things again.
TEST_F(MiniGameServerTest, MalformedRepliesFailAndLoseNothing) {
    struct Case {
        const char* name;
        Fault fault;
        const char* code;
    } cases[] = {
        {"empty body", Fault::EmptyBody, "request.failed"},
        {"bad AMF3", Fault::BadAmf, "request.failed"},
        {"{}", Fault::EmptyRecord, "request.nodata.noerror"},
        {"data not a record", Fault::NonObjectData, "request.failed"},
        {"error code", Fault::ErrorCode, "server.busy"},
    };
    connect();
    h.net.server.sendDataBack = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.member().data = Json{{"lives", 4}, {"case", c.name}};
        // A good save starts each round, so that afterwards only "more" and one action are
        // waiting.
        h.client->save();
        h.settle();
        Json acknowledged = h.member().oldData;
        ASSERT_TRUE(h.client->addAction("/log", Json{{"type", c.name}}));
        h.member().data["more"] = 1;
        Json data = h.member().data;
        h.net.server.faults = {c.fault, c.fault};  // the reconnection fails too
        Promise saved = h.client->save();
        h.settle();
        ASSERT_TRUE(saved.isRejected());
        EXPECT_EQ(saved.result().json(), Json({{"message", c.code}}));
        EXPECT_EQ(h.member().data, data);
        EXPECT_EQ(h.member().oldData, acknowledged);
        EXPECT_EQ(h.member().actions.size(), 1u);
        // The next request puts everything right, and the action is applied once.
        h.client->save();
        h.settle();
        EXPECT_TRUE(h.member().actions.empty());
        EXPECT_EQ(h.net.server.accounts.begin()->second.data, h.member().data);
    }
    std::set<std::string> ids;
    for (const Json& a : h.net.server.actionLog) ids.insert(a["actionId"].get<std::string>());
    // Five different ids and five log entries together show that each action arrived and none was
    // applied twice; either check alone would not.
    EXPECT_EQ(ids.size(), std::size(cases));
    EXPECT_EQ(h.net.server.actionLog.size(), std::size(cases));
}

// The reply brings back the data as they were sent, with tokens 1. It may move oldData there, but
// must not undo the edits made since; these are then exactly the next difference.
TEST_F(MiniGameServerTest, EditsMadeDuringARequestSurviveTheDataItsReplyBrings) {
    connect();
    h.net.server.sendDataBack = true;
    h.member().data = Json{{"lives", 5}, {"tokens", 1}};
    Promise saved = h.client->save();
    h.loop.drain();
    h.member().data["tokens"] = 2;
    h.member().data["shirt"] = "red";
    h.settle();
    ASSERT_TRUE(saved.isFulfilled());
    EXPECT_EQ(h.member().data, Json({{"lives", 5}, {"tokens", 2}, {"shirt", "red"}}));
    EXPECT_EQ(h.member().oldData, Json({{"lives", 5}, {"tokens", 1}}));
    h.client->save();
    h.settle();
    EXPECT_EQ(parsed(h.lastForm(), "data"), Json({{"tokens", 2}, {"shirt", "red"}}));
}

// The stored account is memberId 1 and the reply names 1001. The client takes the new account,
// stores it and asks for one reboot. Until then the connection and later requests stay pending,
// neither fulfilled nor rejected, so that nothing is sent in between.
TEST_F(MiniGameServerTest, AnotherAccountInTheConnectReplyRebootsAndHoldsEveryRequest) {
    connect();
    h.restart();  // a stored account (memberId 1)
    h.net.server.faults = {Fault::OtherMember};
    Promise connected = h.client->connection();
    h.settle();
    EXPECT_TRUE(connected.isPending());
    EXPECT_EQ(h.game.reboots, 1);
    EXPECT_TRUE(h.client->changeAccount());
    EXPECT_EQ(h.member().memberId, 1001);
    Promise later = h.client->save();
    h.settleWithTimeouts();
    EXPECT_TRUE(later.isPending());
    EXPECT_EQ(h.net.server.paths, (Paths{"/connect"}));
    // The new account was stored for the reboot.
    h.restart();
    EXPECT_EQ(h.member().memberId, 1001);
}

// The same reply as in the test before, but to a client that has no account yet. Being given its
// first id is not a change, so the connection succeeds without a reboot.
TEST_F(MiniGameServerTest, NeverConnectedAccountIsNoAccountChange) {
    h.net.server.faults = {Fault::OtherMember};
    Promise connected = h.client->connection();
    h.settle();
    EXPECT_TRUE(connected.isFulfilled());
    EXPECT_EQ(h.game.reboots, 0);
}

// Three requests are made in one go, but each waits until the one before has been answered. They
// leave in the order of the calls, whatever their kind.
TEST_F(MiniGameServerTest, RequestsTakeTheLockInTheOrderMade) {
    connect();
    Promise a = h.client->loadFriends("unlockedLevel");
    Promise b = h.client->save();
    Promise c = h.client->reload(true);
    h.loop.drain();
    EXPECT_TRUE(h.client->busy());
    // Calls sent minus calls answered: exactly one request is out, and the other two are waiting
    // for the lock.
    EXPECT_EQ(h.net.sender.calls.size() - h.net.answered, 1u);
    h.settle();
    EXPECT_EQ(h.net.server.paths, (Paths{"/load/friends", "/save", "/load"}));
    ASSERT_TRUE(a.isFulfilled());
    EXPECT_EQ(a.result().json(), Json({{"f1", 10}, {"f2", 20}}));
    ASSERT_TRUE(c.isFulfilled());
    EXPECT_FALSE(h.client->busy());
}

// The promise gives the reloaded data. The edit to "lives" was never saved by the test, yet it
// survives the reload. The signal must fire once, not once per changed field.
TEST_F(MiniGameServerTest, ReloadTakesTheAccountAndSignalsIt) {
    connect();
    int infoChanged = 0;
    h.member().signalInfoChanged.add([&] { ++infoChanged; });
    h.member().data["lives"] = 3;
    Promise reloaded = h.client->reload(true);
    h.settle();
    ASSERT_TRUE(reloaded.isFulfilled());
    EXPECT_EQ(reloaded.result().json(), Json({{"lives", 3}}));
    EXPECT_EQ(h.member().premium, 5u);
    EXPECT_EQ(infoChanged, 1);
}

// What was queued and edited offline goes through the local copy into a new client. Its connection
// alone is enough to deliver both; no save follows.
TEST_F(MiniGameServerTest, RestartKeepsTheQueueAndTheUnsentData) {
    connect();
    h.game.network->connected = false;
    ASSERT_TRUE(h.client->addAction("/premium", Json{{"type", "continue"}, {"quantity", 1}, {"opt", 0}}));
    h.member().data["coins"] = 9;
    ASSERT_TRUE(h.client->localSave());
    h.restart();
    h.game.network->connected = true;
    EXPECT_EQ(h.member().actions.size(), 1u);
    Promise connected = h.client->connection();
    h.settle();
    ASSERT_TRUE(connected.isFulfilled());
    EXPECT_EQ(h.net.server.actionLog.size(), 1u);
    EXPECT_EQ(h.net.server.accounts.begin()->second.data, Json({{"coins", 9}}));
}

TEST_F(MiniGameServerTest, AFailedLocalWriteIsReported) {
    // Returning true makes that step fail, so here the write breaks at the rename.
    platform::setAtomicWriteFaultForTesting(
        [](platform::AtomicWriteStep s) { return s == platform::AtomicWriteStep::Rename; });
    const testing_support::LogCapture logCapture;
    EXPECT_TRUE(h.client->addAction("/log", Json{{"type", "x"}}));
    std::string error;
    // Both calls still return true, because the write happens later. Its failure arrives through
    // the callback and the log once the loop has run, and the action stays queued in memory.
    EXPECT_TRUE(h.client->localSave([&error](const std::string& e) { error = e; }));
    h.loop.drain();
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(logCapture.has("localSave: failed"));
    EXPECT_EQ(h.member().actions.size(), 1u);
}

// A request that waits for the lock reads the actions' ages and the form's time together,
// from one clock reading, when it goes out, however long it waited.
TEST_F(MiniGameServerTest, ActionAgesAndTheFormTimeComeFromOneReading) {
    connect();
    Promise first = h.client->loadFriends("unlockedLevel");
    h.loop.drain();  // out and holding the lock
    // Starts as NAN so that the isfinite check below proves the callback ran. It reads the date of
    // the last save when the first request ends, before the waiting save can replace it.
    double savedBefore = NAN;
    first.then([&](const lib::Value&) { savedBefore = h.member().dataSaveDate; });
    ASSERT_TRUE(h.client->addAction("/level/start", Json{{"level", 1}}));
    h.member().data["coins"] = 3;
    h.loop.advance(40);
    // Made 40 ms after the action, but held back by the friends request until the clock has moved
    // on by another 250 ms.
    Promise saved = h.client->save();
    h.loop.advance(250);
    h.settle();
    ASSERT_TRUE(saved.isFulfilled());
    ASSERT_EQ(h.net.server.paths, (Paths{"/load/friends", "/save"}));
    Json actions = parsed(h.lastForm(), "actions");
    ASSERT_EQ(actions.size(), 1u);
    const double formTime = std::stod(h.lastForm().at("time"));
    EXPECT_EQ(actions[0]["time"].get<double>(), formTime - actions[0]["date"].get<double>());
    // 40 + 250 = 290: the age is counted up to the moment of sending. An age fixed when save() was
    // called would be 40.
    EXPECT_EQ(actions[0]["time"], 290);
    ASSERT_TRUE(std::isfinite(savedBefore));
    // The stored date is cut to a whole millisecond before the subtraction, like the dates of the
    // actions.
    EXPECT_EQ(std::stod(h.lastForm().at("dataTime")), formTime - std::floor(savedBefore));
}

// A save's request goes out, and its reply is taken, while the local copy it queued is still
// on its way to the disk (held here at its flush); that copy and the reply's then land in
// order, and a restart finds the acknowledged state.
TEST_F(MiniGameServerTest, ASaveGoesOutWithoutWaitingForTheDisk) {
    connect();
    h.loop.drain();
    // If an ASSERT leaves the test early, the destruction of this promise makes the shared future
    // ready, so a write held at its flush wakes up instead of waiting for ever.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    auto flushing = std::make_shared<std::atomic<int>>(0);
    platform::setAtomicWriteFaultForTesting([opened, flushing](platform::AtomicWriteStep s) {
        // Only the first flush waits at the gate; later ones pass and are just counted. Returning
        // false means that no step fails. The counter is atomic because the write runs off the
        // test's thread.
        if (s == platform::AtomicWriteStep::Sync && ++*flushing == 1) opened.wait();
        return false;
    });
    h.member().data["coins"] = 4;
    const std::size_t sentBefore = h.net.sender.calls.size();
    Promise saved = h.client->save();
    // Turns are run singly and at most 1000 times, so a save that wrongly waited for the disk
    // fails the next check instead of hanging the test.
    for (int turn = 0; turn < 1000 && h.net.sender.calls.size() == sentBefore; ++turn) h.loop.loop.runTurn();
    ASSERT_EQ(h.net.sender.calls.size(), sentBefore + 1);
    // Waits in real time, for 5000 sleeps of 1 ms at most, because the writing thread does not
    // follow the harness's clock.
    for (int wait = 0; wait < 5000 && flushing->load() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(flushing->load(), 1);
    // Brings the server's answer while the first copy is still held at its flush.
    h.net.pump();
    for (int turn = 0; turn < 1000 && saved.isPending(); ++turn) h.loop.loop.runTurn();
    EXPECT_TRUE(saved.isFulfilled());
    EXPECT_EQ(flushing->load(), 1);  // the reply's copy waits behind the held one
    gate->set_value();
    h.settle();
    // The two copies are the one queued before sending and the one made from the reply. Had the
    // older landed last, the restart below would find an outdated oldData.
    EXPECT_EQ(flushing->load(), 2);
    platform::setAtomicWriteFaultForTesting({});
    h.restart();
    EXPECT_EQ(h.member().data, Json({{"coins", 4}}));
    EXPECT_EQ(h.member().oldData, Json({{"coins", 4}}));
}

// A save that goes straight out stores the account twice: before it leaves (with the data it
// carries) and with the reply; a save that cannot go out stores it once.
TEST_F(MiniGameServerTest, ASaveStoresTheAccountOnceBeforeAndOnceAfter) {
    connect();
    // Lets the work left over from the connection finish before the writes are counted.
    h.loop.drain();
    auto opened = std::make_shared<std::atomic<int>>(0);
    platform::setAtomicWriteFaultForTesting([opened](platform::AtomicWriteStep s) {
        // Counts the files opened for writing, one for each stored copy; returning false lets each
        // write go on.
        if (s == platform::AtomicWriteStep::Open) ++*opened;
        return false;
    });
    h.member().data["coins"] = 4;
    Promise saved = h.client->save();
    h.settle();
    ASSERT_TRUE(saved.isFulfilled());
    EXPECT_EQ(opened->load(), 2);
    EXPECT_EQ(h.net.server.accounts.begin()->second.data, Json({{"coins", 4}}));

    *opened = 0;
    h.game.network->connected = false;
    h.member().data["coins"] = 5;
    Promise offline = h.client->save();
    h.settle();
    ASSERT_TRUE(offline.isRejected());
    // Offline there is no reply to store, so only the copy made by the save itself is written. The
    // restart shows that it holds the new coins.
    EXPECT_EQ(opened->load(), 1);
    h.restart();
    EXPECT_EQ(h.member().data, Json({{"coins", 5}}));
}

// Checks how the settings become connect fields, and that the session id from the reply is used by
// the next request.
TEST_F(MiniGameServerTest, ConnectFieldsAndSessionId) {
    h.game.configRecord = {{"query", {{"gameref", "promo"}, {"subid", "7"}, {"fb_source", "feed"}}},
                           {"pushToken", "tok"},
                           {"source", "cfg"}};
    Promise connected = h.client->connection();
    h.settle();
    ASSERT_TRUE(connected.isFulfilled());
    const auto& f = h.net.server.forms[0];
    EXPECT_EQ(f.at("memberId"), "0");
    // Built from "gameref" and "subid" of the query, which win over the configured source "cfg".
    EXPECT_EQ(f.at("source"), "gg_promo_7");
    EXPECT_EQ(f.at("facebookRef"), "feed");
    EXPECT_EQ(f.at("device"), "playstore");
    EXPECT_EQ(f.at("deviceId"), "dev-1");
    EXPECT_EQ(f.at("pushToken"), "tok");
    // Fields without a value are left out, not sent empty.
    EXPECT_EQ(f.count("c"), 0u);
    EXPECT_EQ(f.count("friends"), 0u);
    h.client->save();
    h.settle();
    EXPECT_EQ(h.lastForm().at("sid"), "s1");
    EXPECT_EQ(h.lastForm().at("method"), "POST");
    EXPECT_EQ(h.lastForm().at("amf"), "1");
}

// A text of exactly the limit passes unchanged. With one character more, the oldest one, "b", is
// cut from the front and the notice is added; its 12 characters come on top of the limit.
TEST(MiniGameServerReport, KeepsTheLast150000Characters) {
    std::string exact(lib::MiniGameServer::kReportMaxChars, 'a');
    EXPECT_EQ(lib::MiniGameServer::errorReportText(exact), exact);
    std::string longer = "b" + exact;
    EXPECT_EQ(lib::MiniGameServer::errorReportText(longer), "Truncated..\n" + exact);
}

// The report is sent as a request of its own, with the collected log text in "opt" and the
// member's id beside it.
TEST_F(MiniGameServerTest, ErrorReportGoesToLogError) {
    connect();
    h.client->sendErrorReport(lib::Log::logs());
    h.settle();
    ASSERT_EQ(h.net.server.paths, (Paths{"/log/error"}));
    EXPECT_EQ(h.lastForm().at("memberId"), "1");
    EXPECT_NE(h.lastForm().at("opt").find("----------------------------"), std::string::npos);
}
