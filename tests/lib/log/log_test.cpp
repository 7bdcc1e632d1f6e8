/*
 * Exercises the logger by the text it adds, read through a capture taken before the calls under
 * test. Loggers, excepted names and the last error message are shared by the whole process, so the
 * tests keep to logger names of their own. Timers and uncaught errors run on a manual loop, where
 * the test moves the clock and runs the queued calls. The last test floods the log to see how it
 * is cut.
 */
#include "lib/log/log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <stdexcept>

#include "lib/err.hpp"
#include "support/log_capture.hpp"
#include "support/manual_loop.hpp"

using lib::Err;
using lib::Json;
using lib::Log;
using lib::Value;

namespace {

using LogMark = testing_support::LogCapture;

}

TEST(Log, LineIsTimeTagNameThenArguments) {
    LogMark mark;
    Log::use("CRun").info("speed", 1.5, 3, true, Json{{"a", 1}, {"b", 2.0}}, Json::array({1, "x"}));
    // Whole numbers lose their fraction even inside JSON, so 2.0 comes out as 2, and an array is
    // joined by commas without brackets: 1,x.
    EXPECT_TRUE(std::regex_match(
        mark.added(), std::regex(R"(\d\d:\d\d:\d\d \[info \]\[CRun\] speed 1.5 3 true \{"a":1,"b":2\} 1,x\n)")))
        << mark.added();
}

TEST(Log, DebugIsDroppedAtTheGlobalLevelAndThresholdsApply) {
    LogMark mark;
    Log::use("Quiet").debug("never");
    auto& strict = Log::use("Strict", Log::LOG_LEVEL_ERROR);
    strict.warn("below threshold");
    // A second `use` of a name gives the same logger and leaves its threshold at ERROR, though ALL
    // is asked for.
    EXPECT_EQ(&Log::use("Strict", Log::LOG_LEVEL_ALL), &strict);
    EXPECT_EQ(strict.logLevel, Log::LOG_LEVEL_ERROR);
    strict.error("kept");
    EXPECT_EQ(mark.added().find("never"), std::string::npos);
    EXPECT_EQ(mark.added().find("below"), std::string::npos);
    EXPECT_NE(mark.added().find(" [ERROR][Strict] kept"), std::string::npos);
}

TEST(Log, ExceptDisablesExistingAndLaterLoggersButNeverTheNamelessOne) {
    auto& existing = Log::use("ExceptedNow");
    // One name has a logger already and the other has none yet, so the list must be remembered for
    // loggers made afterwards.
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
    // The listener writes to the local `heard`, so it must not outlive this test.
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
    // The start is kept: 40 and then 10 more ms give 50, where a restarted timer would give 10.
    EXPECT_EQ(logger.timeEnd("load"), 50);
    EXPECT_NE(mark.added().find("[Timer] Time: load 40"), std::string::npos);
}

TEST(Err, OnlyTheBareCancelledTextIsIgnored) {
    EXPECT_TRUE(Err::isIgnored(Value("cancelled")));
    EXPECT_FALSE(Err::isIgnored(Value(Json{{"message", "cancelled"}})));
    EXPECT_FALSE(Err::isIgnored(Value("notFound")));
    EXPECT_FALSE(Err::isWarning(Value("network.notConnected")));
}

TEST(Log, KeepsABoundedTailCountedInCharactersAndCutAtWholeLines) {
    // "é" is two bytes: a cut by bytes would keep half as many characters, or split one.
    const std::string line(100, 'x');
    const std::string accented = "é";
    std::string wide;
    for (int i = 0; i < 50; ++i) wide += accented;
    auto& logger = Log::use("Tail");
    // Both kinds of line carry 100 bytes of text, but the accented one only 50 characters, so
    // counting bytes and counting characters give different cuts.
    for (int i = 0; i < 6000; ++i) logger.info(i % 2 ? line : wide, i);
    logger.info("last line");

    const std::string report = Log::logs();
    // Skips the 28 dashes and the newline after them, hence 29.
    const std::string body = report.substr(report.find(std::string(28, '-')) + 29);
    std::size_t characters = 0;
    // Leaves out UTF-8 continuation bytes (10xxxxxx), so "é", the bytes C3 A9, counts once.
    for (unsigned char c : body) characters += (c & 0xC0) != 0x80;
    EXPECT_LE(characters, Log::kReportCharacters);
    // The longest line here has about 129 characters, so dropping one cut line costs less than
    // 200.
    EXPECT_GT(characters, Log::kReportCharacters - 200) << "only the partly kept first line is dropped";
    EXPECT_TRUE(std::regex_search(body.substr(0, 9), std::regex(R"(^\d\d:\d\d:\d\d )"))) << "the tail starts a line";
    EXPECT_NE(body.find("[Tail] last line"), std::string::npos);

    std::size_t kept = 0;
    for (unsigned char c : Log::logText()) kept += (c & 0xC0) != 0x80;
    EXPECT_LE(kept, 2 * Log::kReportCharacters) << "the text in memory is cut now and then";
}
