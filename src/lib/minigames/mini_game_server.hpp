#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/communication/http_server.hpp"
#include "lib/minigames/busy_lock.hpp"
#include "lib/minigames/mini_game_host.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

class Member;

// The game's only road to its REST server. Keeps the player's account record (the game
// object's `member`) in the local store "game_<version>", sends the saved data as the
// difference against the copy the server last acknowledged, and carries the queue of actions
// that rides with the next request of any kind. One request at a time (BusyLock); each is
// tried twice unless a failure was already pending, and a pending failure reconnects first.
// Made by the game object for one boot (a reboot makes a new one); runs on the loop thread.
//
//   httpRequest ─ httpRequestVerif ─ network check ─ lock ─ [connect() if failure pending]
//                                                          └ httpRequestGo ─ POST ─ takeReply
//   connection ─ network check ─ lock ─ connect ─ [facebookConnect] ─ POST "/connect" ─ takeReply
//
// Each queued action carries an `actionId` unique to it, so a server can apply a resent action
// once. Edits made while a request is in flight survive a reply that brings `data`.
class MiniGameServer {
public:
    static constexpr double kRequestTimeoutMs = 5000;
    static constexpr double kConnectTimeoutMs = 15000;
    static constexpr double kFreshCacheWifiMs = 172'800'000;  // 48 h
    static constexpr double kFreshCacheMs = 432'000'000;      // 120 h
    static constexpr std::size_t kReportMaxChars = 150000;

    MiniGameServer();
    virtual ~MiniGameServer();
    MiniGameServer(const MiniGameServer&) = delete;
    MiniGameServer& operator=(const MiniGameServer&) = delete;

    // Set by the game object before any other call; not owned.
    MiniGameHost* game = nullptr;
    // Null without a REST address: the client must not send requests then.
    std::unique_ptr<HttpServer> http;

    void initHttpServer(const std::string& restUrl);
    // Opens "game_<version>" (and the social cache on devices without a store limit) and
    // restores the account record stored there.
    void initShared(double version);

    // Connects ("/connect"): true, or the error.
    virtual Promise connection();
    // Clears both local stores (the logout's reboot builds everything anew).
    void disconnection();
    // Local save, then "/save" with the data difference.
    virtual Promise save();
    // Stores the account record (on the storage writer's thread). False when the store
    // refused it (logged); `done`, when given, runs once it is on the disk or failed (logged).
    [[nodiscard]] virtual bool localSave(LocalData::Done done = {});
    // "/load": the account's fields of the reply are taken over; resolves with the data.
    virtual Promise reload(bool save = false);
    // "/load/friends": an object of friend social id to score.
    virtual Promise loadFriends(const std::string& prefix);
    // Queues an action for the next request and stores the queue at once; nothing is sent.
    // False when the queue could not be stored (it is still queued in memory).
    virtual bool addAction(const std::string& action, Json data = nullptr);

    virtual Promise httpRequest(const std::string& method, const std::string& uri, Json params = nullptr,
                                bool save = true);
    Promise httpRequestVerif(const std::string& method, const std::string& uri, Json params, bool save);
    // Sends while holding the lock's `ticket`, and hands it back when the request settles.
    void httpRequestGo(Deferred d, const std::string& method, const std::string& uri, Json params, bool save,
                       BusyLock::Ticket ticket);
    // Takes the social profile and friends into the account record; `d` always resolves.
    void initFacebookInfo(Deferred d, const Json& json);

    // Posts "/log/error" with the report text, straight through the REST client.
    void sendErrorReport(const std::string& report);
    // The report as sent: its last kReportMaxChars characters, "Truncated..\n" in front when cut.
    static std::string errorReportText(const std::string& report);

    bool busy() const { return m_lock.busy(); }
    bool hasBigDataCache() const { return m_hasBigDataCache; }
    bool changeAccount() const { return m_changeAccount; }
    const LocalData* shared() const { return m_shared.get(); }
    const LocalData* sharedBigData() const { return m_sharedBigData.get(); }

    // The last connection or request failure; absent while none is pending.
    Value connectError;
    // Time-outs of one request and of "/connect"; tests on a real socket shorten them.
    double requestTimeoutMs = kRequestTimeoutMs;
    double connectTimeoutMs = kConnectTimeoutMs;

    platform::Signal<> signalHttpRequestOK;
    // A "/connect" succeeded for the stored account: a session (`sid`) is set. Dispatched at
    // every connection, the boot's and each reconnection after a failure.
    platform::Signal<> signalConnected;
    platform::Signal<const Value&> signalHttpRequestError;

protected:
    // What one request carried: the actions (by id) and, when it carried the difference, the
    // data as they went out; `storeFirst` when the record of those data is queued for the disk
    // as the request leaves. Those data are then the last unacknowledged copy, which the lock
    // keeps as it is until the reply, so `sentData` stays empty rather than hold a second one
    // (see sentDataOf).
    struct Outgoing {
        std::vector<std::string> actionIds;
        bool carriesData = false;
        Json sentData;
        bool storeFirst = false;
        std::optional<std::string> dataField;  // the difference's text, when there is one
    };
    // The data a request carried out, as they went.
    Json& sentDataOf(Outgoing& out);

    Member& member();
    // One attempt of connection(): network check, lock, connect().
    Promise connectionAttempt();
    Promise connect();
    // connect() while holding the lock's `ticket`. Connected: the pending failure is cleared
    // and `connected` carries on with the ticket still held. Failed: the failure stays pending
    // for the next call, the ticket is released and `d` rejected.
    void connectHolding(BusyLock::Ticket ticket, Deferred d, std::function<void()> connected);
    Promise facebookConnect();
    // The busy lock: fulfilled with its ticket.
    Promise verifSync() { return m_lock.acquire(); }
    // The queue with each action's `time` = `now` minus its `date`.
    std::optional<std::string> generateActions(Outgoing& out, double now);
    std::optional<std::string> generateData(Outgoing& out);
    // Decides the difference when `save` (into `out`).
    void prepareData(Outgoing& out, bool save);
    // Fills `fields` with `actions`, and `data` and `dataTime` when `save`; the ages and
    // `dataTime` from `now`, the moment the request leaves, which is also the form's `time`.
    void addQueueFields(Json& fields, Outgoing& out, bool save, double now);
    // Queues the account record holding the data `out` carries (when it must be stored) for
    // the storage writer, which orders it before the reply's record. The request does not
    // wait for the disk: the write and the exchange run side by side. A failed write is
    // logged.
    void storeOutgoing(const Outgoing& out);
    // The moment a request leaves, in whole milliseconds, as the server reads them.
    static double sendingTime();
    // Applies a successful reply to the account; false (and nothing changed) when its `data`
    // member is malformed. The data `out` carried are moved into the account.
    bool takeReply(Json& payload, Outgoing& out);
    // Takes over the account fields a reply names; true when it names another account.
    bool takeAccount(const Json& payload);
    void enterAccountChange();
    Json toJSON();
    void fromJSON(const Json& json);
    void reset();
    virtual void fromConnectJSON(const Json& payload) { (void)payload; }

    static BusyLock::Ticket ticketOf(const Value& grant) {
        return grant.isJson() && grant.json().is_number() ? grant.json().get<BusyLock::Ticket>() : 0;
    }
    // Handlers reach this client only while it lives (a reboot drops it mid-request).
    std::weak_ptr<int> life() const { return m_life; }

    // Data that went out in a request whose outcome is unknown (a time-out, a broken reply, a
    // restart mid-request): the server may hold it instead of `oldData`. Until a reply brings
    // the server's data no difference is sent (see generateData). Stored beside the account.
    Json m_unackedData = Json::array();
    std::unique_ptr<LocalData> m_shared;
    std::unique_ptr<LocalData> m_sharedBigData;
    bool m_hasBigDataCache = false;
    bool m_changeAccount = false;
    BusyLock m_lock;

    bool networkConnected();
    // In the social network's web canvas the store's price list follows the player's currency.
    void usePriceListOf(const Json& profile);

private:
    std::string nextActionId();

    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::string m_actionIdPrefix;
    std::uint64_t m_actionCount = 0;
};

}
