#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/log/log.hpp"
#include "lib/promise/promise.hpp"
#include "support/manual_loop.hpp"

namespace promise_testing {

// Each test gets its own manual loop; uncaught errors of that loop are collected here.
class PromiseTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib::Log::logUncaughtErrors(loop.loop, [this](const lib::Value& error) { uncaught.push_back(error); });
    }
    void TearDown() override {
        loop.drain();
        lib::Log::errorListener = nullptr;
    }

    // One zero-delay pass of the loop: exactly one drain of the callback queue.
    void oneDrain() { loop.loop.runTurn(); }

    // A handler that records its name when it runs.
    auto note(std::string name) {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }

    testing_support::ManualLoop loop;
    std::vector<std::string> calls;
    std::vector<lib::Value> uncaught;
};

}
