#include "lib/log/log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <stdexcept>

#include "lib/err.hpp"
#include "support/manual_loop.hpp"

using lib::Err;
using lib::Json;
using lib::Log;
using lib::Value;

namespace {

// The log text only grows, so each test looks at what it added.
struct LogMark {
    std::size_t start = Log::logText().size();
    std::string added() const { return Log::logText().substr(start); }
};

}  // namespace

TEST(Log, LineIsTimeTagNameThenArguments) {
    LogMark mark;
    Log::use("CRun").info("speed", 1.5, 3, true, Json{{"a", 1}, {"b", 2.0}}, Json::array({1, "x"}));
    EXPECT_TRUE(std::regex_match(mark.added(),
                                 std::regex(R"(\d\d:\d\d:\d\d \[info \]\[CRun\] speed 1.5 3 true \{"a":1,"b":2\} 1,x\n)")))
        << mark.added();
}

TEST(Log, DebugIsDroppedAtTheGlobalLevelAndThresholdsApply) {
    LogMark mark;
    Log::use("Quiet").debug("never");
    auto& strict = Log::use("Strict", Log::LOG_LEVEL_ERROR);
    strict.warn("below threshold");
    EXPECT_EQ(&Log::use("Strict", Log::LOG_LEVEL_ALL), &strict);
    EXPECT_EQ(strict.logLevel, Log::LOG_LEVEL_ERROR);
    strict.error("kept");
    EXPECT_EQ(mark.added().find("never"), std::string::npos);
    EXPECT_EQ(mark.added().find("below"), std::string::npos);
    EXPECT_NE(mark.added().find(" [ERROR][Strict] kept"), std::string::npos);
}

TEST(Log, ExceptDisablesExistingAndLaterLoggersButNeverTheNamelessOne) {
    auto& existing = Log::use("ExceptedNow");
    Log::except({"ExceptedNow", "ExceptedLater"});
    EXPECT_FALSE(existing.enabled);
    EXPECT_FALSE(Log::use("ExceptedLater").enabled);
    EXPECT_TRUE(Log::use("StillOn").enabled);
    EXPECT_TRUE(Log::instance().enabled);
}

TEST(Log, ReportStartsWithNoErrorThenUncaughtErrorsTakeTheHeader) {
    // This test must see the state before any uncaught error of this process.
    if (Log::errorMessage().empty()) {
        EXPECT_EQ(Log::logs().rfind("No Error\n" + std::string(28, '-') + "\n", 0), 0u);
    }
    testing_support::ManualLoop m;
    Value heard;
    Log::logUncaughtErrors(m.loop, [&](const Value& v) { heard = v; });
    LogMark mark;
    m.loop.callLater([] { throw std::runtime_error("pitch missing"); });
    m.drain();
    EXPECT_NE(mark.added().find(" [ERROR] Uncaught Error: pitch missing"), std::string::npos) << mark.added();
    EXPECT_EQ(Log::errorMessage(), "Error: pitch missing");
    EXPECT_TRUE(heard.isError());
    EXPECT_EQ(Log::logs().rfind("Error: pitch missing\n----------------------------\n", 0), 0u);

    m.loop.callLater([] { throw Value("lost ball"); });
    m.drain();
    EXPECT_EQ(Log::errorMessage(), "Unknown error: lost ball");
    Log::errorListener = nullptr;
}

TEST(Log, TimeEndMeasuresFromTheSameStartAndIsNaNWithoutOne) {
    testing_support::ManualLoop m;
    auto& logger = Log::use("Timer");
    EXPECT_TRUE(std::isnan(logger.timeEnd("never")));
    m.clock.advance(100);
    logger.time("load");
    m.clock.advance(40);
    LogMark mark;
    EXPECT_EQ(logger.timeEnd("load"), 40);
    m.clock.advance(10);
    EXPECT_EQ(logger.timeEnd("load"), 50);
    EXPECT_NE(mark.added().find("[Timer] Time: load 40"), std::string::npos);
}

TEST(Err, OnlyTheBareCancelledTextIsIgnored) {
    EXPECT_TRUE(Err::isIgnored(Value("cancelled")));
    EXPECT_FALSE(Err::isIgnored(Value(Json{{"message", "cancelled"}})));
    EXPECT_FALSE(Err::isIgnored(Value("notFound")));
    EXPECT_FALSE(Err::isWarning(Value("network.notConnected")));
}
