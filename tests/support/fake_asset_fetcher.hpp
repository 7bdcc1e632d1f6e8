#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "lib/loading/asset_fetcher.hpp"

namespace testing_support {

// Records every transfer the folders ask for; the test answers each when it likes (on a
// manual clock, at the time it likes). Unanswered transfers simply stay pending.
struct FakeAssetFetcher : lib::AssetFetcher {
    struct Call {
        std::string address;
        std::uint32_t timeoutMs = 0;
        lib::Deferred deferred;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Call>> calls;
    // When set, local file addresses are read from the disk instead of being recorded.
    bool readFiles = false;

    Transfer fetch(const std::string& address, std::uint32_t timeoutMs) override {
        if (readFiles && !address.starts_with("http://") && !address.starts_with("https://")) {
            return m_files.fetch(address, timeoutMs);
        }
        auto call = std::make_shared<Call>();
        call->address = address;
        call->timeoutMs = timeoutMs;
        calls.push_back(call);
        return {call->deferred.promise(), [call] { call->cancelled = true; }};
    }

    void reply(std::size_t index, const std::string& bytes) {
        calls.at(index)->deferred.resolve(lib::Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }
    void fail(std::size_t index, const std::string& type = "ioError", long status = 404) {
        calls.at(index)->deferred.reject(failure(type, "fake " + type, status));
    }
    std::size_t countOf(const std::string& address) const {
        std::size_t n = 0;
        for (const auto& c : calls) n += c->address == address;
        return n;
    }

private:
    lib::FileFetcher m_files;
};

}
