#pragma once
#include <cstddef>
#include <vector>

#include "lib/communication/http.hpp"

namespace testing_support {

// Stands in for the curl transport behind lib::Http for the test's lifetime: records each
// request, and the test answers them when it likes (on a manual clock, at the time it likes).
struct ScriptedHttpSender {
    struct Call {
        platform::HttpRequest request;
        platform::HttpTransport::Completion done;
    };
    std::vector<Call> calls;

    ScriptedHttpSender() {
        lib::Http::setSender([this](platform::HttpRequest request, platform::HttpTransport::Completion done) {
            calls.push_back({std::move(request), std::move(done)});
        });
    }
    ~ScriptedHttpSender() { lib::Http::setSender({}); }
    ScriptedHttpSender(const ScriptedHttpSender&) = delete;
    ScriptedHttpSender& operator=(const ScriptedHttpSender&) = delete;

    void reply(std::size_t index, platform::HttpReply reply) { calls.at(index).done(std::move(reply)); }
    void replyOk(std::size_t index, std::string body) {
        platform::HttpReply r;
        r.status = 200;
        r.body = std::move(body);
        reply(index, std::move(r));
    }
};

}
