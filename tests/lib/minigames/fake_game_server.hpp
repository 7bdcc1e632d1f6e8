#pragma once
// The game's REST server as the tests play it: keeps accounts, applies the saved-data
// differences and the queued actions (each once, by its id), answers in AMF3, and injects
// the faults a real network and server produce. Independent of the client's own code paths:
// it applies differences with its own small routine.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/utils/json.hpp"
#include "platform/runtime/http_form.hpp"
#include "support/amf_body.hpp"

namespace testing_support {

enum class Fault {
    None,
    Drop,              // no reply; nothing applied
    TimeoutLateApply,  // applied, but the reply comes too late (or never)
    EmptyBody,         // applied; an empty body
    BadAmf,            // applied; bytes that are no AMF3
    EmptyRecord,       // applied; {}
    ErrorCode,         // refused: {"error": {"message": "server.busy"}}
    OtherMember,       // applied; the reply names another account
    NonObjectData,     // applied; the reply's `data` member is a number
};

struct FakeAccount {
    double memberId = 0;
    std::string c;
    lib::Json data = lib::Json::object();
    std::uint32_t premium = 5;  // the payment service credits it
};

class FakeGameServer {
public:
    struct Answer {
        bool reply = true;  // false: no reply at all
        bool late = false;  // a reply only after the client gave up
        long status = 200;
        std::string body;
    };

    Answer handle(const std::string& path, const platform::HttpFields& fields) {
        std::map<std::string, std::string> f(fields.begin(), fields.end());
        paths.push_back(path);
        forms.push_back(f);
        Fault fault = Fault::None;
        if (!faults.empty()) {
            fault = faults.front();
            faults.erase(faults.begin());
        }
        if (fault == Fault::Drop) return {false, false, 0, {}};
        if (fault == Fault::ErrorCode) return ok(lib::Json{{"error", {{"message", "server.busy"}}}});
        if (path == "/log/error" || path == "/open/sync") return ok(lib::Json{{"data", true}});

        FakeAccount* account = nullptr;
        if (path == "/connect") {
            double id = number(f, "memberId");
            if (id > 0 && accounts.count(id) && accounts[id].c == f["c"]) account = &accounts[id];
            if (!account) {
                double fresh = ++m_lastId;
                accounts[fresh] =
                    FakeAccount{fresh, "c" + std::to_string(static_cast<long>(fresh)), lib::Json::object()};
                account = &accounts[fresh];
            }
            m_sessions["s" + std::to_string(++m_lastSession)] = account->memberId;
            m_lastSid = "s" + std::to_string(m_lastSession);
        } else {
            auto s = m_sessions.find(f["sid"]);
            if (s == m_sessions.end()) return ok(lib::Json{{"error", {{"message", "session.invalid"}}}});
            account = &accounts[s->second];
        }
        apply(*account, f);

        lib::Json payload = lib::Json::object();
        if (path == "/connect" || path == "/load") {
            payload = {{"memberId", account->memberId},
                       {"c", account->c},
                       {"pseudo", "Player"},
                       {"premium", account->premium}};
            payload.update(accountExtra);
            if (path == "/connect") payload["sid"] = m_lastSid;
            payload["data"] = account->data;
        } else if (path == "/load/friends") {
            payload = {{"f1", 10}, {"f2", 20}};
        } else if (sendDataBack) {
            payload["data"] = account->data;
        }
        switch (fault) {
            case Fault::TimeoutLateApply: {
                Answer a = ok(lib::Json{{"data", payload}});
                a.late = true;
                return a;
            }
            case Fault::EmptyBody: return {true, false, 200, {}};
            case Fault::BadAmf: return {true, false, 200, std::string("\x0a\x0b\xff\xff\xff", 5)};
            case Fault::EmptyRecord: return ok(lib::Json::object());
            case Fault::OtherMember: payload["memberId"] = account->memberId + 1000; break;
            case Fault::NonObjectData: payload["data"] = 5; break;
            default: break;
        }
        return ok(lib::Json{{"data", payload}});
    }

    // How many times each action id came in; the log holds each applied action once.
    std::map<std::string, int> receivedActions;
    std::vector<lib::Json> actionLog;
    std::map<double, FakeAccount> accounts;
    std::vector<Fault> faults;  // taken one per request, in order
    std::vector<std::string> paths;
    std::vector<std::map<std::string, std::string>> forms;
    bool sendDataBack = false;                     // "/save" replies bring the whole data
    lib::Json accountExtra = lib::Json::object();  // more account fields in "/connect" and "/load" replies

private:
    static Answer ok(const lib::Json& envelope) { return {true, false, 200, testing_support::amf(envelope)}; }

    static double number(std::map<std::string, std::string>& f, const std::string& key) {
        try {
            return f.count(key) ? std::stod(f[key]) : 0;
        } catch (...) {
            return 0;
        }
    }

    void apply(FakeAccount& account, std::map<std::string, std::string>& f) {
        if (f.count("data")) {
            lib::Json delta = lib::Json::parse(f["data"], nullptr, false);
            if (delta.is_object()) patch(account.data, delta);
        }
        if (f.count("actions")) {
            lib::Json actions = lib::Json::parse(f["actions"], nullptr, false);
            for (const auto& a : actions.is_array() ? actions : lib::Json::array()) {
                std::string id = a.value("actionId", "");
                if (id.empty() || receivedActions[id]++ == 0) actionLog.push_back(a);
            }
        }
    }

    static void patch(lib::Json& target, const lib::Json& delta) {
        std::vector<std::size_t> gone;
        for (const auto& [key, change] : delta.items()) {
            bool del = change.is_string() && change.get<std::string>() == "--delete";
            if (target.is_array()) {
                std::size_t i = std::stoul(key);
                if (del) {
                    gone.push_back(i);
                    continue;
                }
                while (target.size() <= i) target.push_back(nullptr);
                put(target[i], change);
            } else if (del) {
                target.erase(key);
            } else {
                put(target[key], change);
            }
        }
        std::sort(gone.rbegin(), gone.rend());
        for (std::size_t i : gone) {
            if (i < target.size()) target.erase(target.begin() + static_cast<long>(i));
        }
    }
    static void put(lib::Json& slot, const lib::Json& change) {
        if (change.is_object() && (slot.is_object() || slot.is_array())) patch(slot, change);
        else slot = change;
    }

    double m_lastId = 0;
    long m_lastSession = 0;
    std::string m_lastSid;
    std::map<std::string, double> m_sessions;
};

}
