/*
 * Moves a manual clock and checks when show() lets a service run, which service gets the turn and
 * which players see it. The fake services append their names to a string in the fixture, so one
 * comparison covers both the number and the order of shows. The age that decides the interval is
 * counted from a firstDate kept in the local store. Several tests therefore build and drop an
 * AdsAPI to write that date, advance the clock, and only then build the one they check.
 */
#include "lib/multiplatform/ads/ads_api.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "lib/multiplatform/ads/ads_fixture.hpp"
#include "lib/utils/time_utils.hpp"

namespace {

using lib::AdsAPI;
using lib::AdsService;
using lib::Json;

// Writes to the fixture's string through a reference, because AdsAPI owns the service once it is
// added and the test keeps no pointer to it. The "start:" prefix tells a startup() call from a
// show() in the same string.
struct NamedAds : AdsService {
    NamedAds(std::string name, std::string& shown) : m_name(std::move(name)), m_shown(shown) {}
    std::string name() const override { return m_name; }
    void show() override { m_shown += m_name; }
    void startup() override { m_shown += "start:" + m_name; }
    std::string m_name;
    std::string& m_shown;
};

class AdsAPITest : public testing_support::AdsTest {
protected:
    // One entry without a countries list, so init() can choose it when no country is passed.
    Json shippedEntry() const {
        return Json::array({Json{{"frequency", Json::array({Json{{"days", 1}, {"minTime", 120000}}})},
                                 {"interstitial", Json::array({Json{{"className", "AdMob"}, {"rate", 1}}})}}});
    }
    std::string m_shown;
};

TEST_F(AdsAPITest, FirstDayHasNoInterstitialsThenOneEvery120s) {
    AdsAPI ads;
    EXPECT_EQ(ads.firstDate(), lib::TimeUtils::now());
    // Reading through a second LocalData of the same name shows that the constructor saved the
    // date and did not merely hold it in memory.
    EXPECT_EQ(lib::LocalData("AdsAPI").data["firstDate"], lib::TimeUtils::now());
    ads.addService(std::make_unique<NamedAds>("AdMob", m_shown));
    ads.init(shippedEntry());

    EXPECT_FALSE(ads.show());
    // The only row starts at 1 day, so at kDayMs - 1 no row applies and the show is refused; one
    // more millisecond makes the row count.
    m_loop.clock.advance(AdsAPI::kDayMs - 1);
    EXPECT_FALSE(ads.show());
    m_loop.clock.advance(1);
    EXPECT_TRUE(ads.show());  // the first of the boot: no cooldown yet
    m_loop.clock.advance(120000);
    EXPECT_FALSE(ads.show());  // exactly the interval: still held back
    m_loop.clock.advance(1);
    EXPECT_TRUE(ads.show());
    EXPECT_EQ(m_shown, "AdMobAdMob");
}

// Every roll is 0 here, so a pick by weight alone would give A ten times. B on turns 5 and 10
// shows that past turns are balanced against the rates: 4 of 5 is A's 0.8 and 1 of 5 is B's 0.2.
// B's rate is given as text and counts like a number.
TEST_F(AdsAPITest, RotationFollowsTheRates) {
    { AdsAPI first; }  // sets firstDate
    m_loop.clock.advance(2 * AdsAPI::kDayMs);
    AdsAPI ads;
    ads.addService(std::make_unique<NamedAds>("A", m_shown));
    ads.addService(std::make_unique<NamedAds>("B", m_shown));
    ads.init(Json{{"frequency", Json::array({Json{{"days", 0}, {"minTime", 0}}})},
                  {"interstitial",
                   Json::array({Json{{"className", "A"}, {"rate", 0.8}}, Json{{"className", "B"}, {"rate", "0.2"}}})}});
    for (int i = 0; i < 10; ++i) {
        // Even with minTime 0 the time since the last show must exceed the interval, so the clock
        // has to move 1 ms between turns.
        m_loop.clock.advance(1);
        EXPECT_TRUE(ads.show());
        m_shown += ",";
    }
    EXPECT_EQ(m_shown, "A,A,A,A,B,A,A,A,A,B,");
}

TEST_F(AdsAPITest, PayersSeeOnlyServicesMarkedForThem) {
    AdsAPI ads;
    ads.addService(std::make_unique<NamedAds>("AdMob", m_shown));
    m_loop.clock.advance(2 * AdsAPI::kDayMs);
    ads.init(Json{{"frequency", Json::array({Json{{"days", 1}, {"minTime", 1000}}})},
                  {"startup", Json::array({Json{{"className", "AdMob"}}})},
                  {"interstitial", Json::array({Json{{"className", "AdMob"}, {"rate", 1}}})}});
    ads.isPayer = true;
    EXPECT_FALSE(ads.show());
    EXPECT_TRUE(loggedHas("show: no adservice"));
    // startup() applies the same payer rule as show(): the service is listed for start-up but is
    // not marked for payers, so nothing is written.
    ads.startup();
    EXPECT_EQ(m_shown, "");

    // Changes the service already registered; its places in the startup and interstitial lists
    // stay, so no second init() is needed.
    ads.extendService(Json{{"className", "AdMob"}, {"forPayer", "true"}});
    ads.startup();
    // The clock has not moved since the refused show above, so a turn that finds no service does
    // not start the 1000 ms interval.
    EXPECT_TRUE(ads.show());
    EXPECT_EQ(m_shown, "start:AdMobAdMob");
    // Text other than "true" switches the mark off again instead of leaving the earlier value.
    ads.extendService(Json{{"className", "AdMob"}, {"forPayer", "yes"}});
    EXPECT_FALSE(ads.getService("AdMob")->forPayer);
}

TEST_F(AdsAPITest, EntryChoiceAndMissingEntries) {
    { AdsAPI first; }
    m_loop.clock.advance(2 * AdsAPI::kDayMs);
    {
        AdsAPI ads;  // no entry at all: every show is a cooldown
        EXPECT_FALSE(ads.show());
        EXPECT_TRUE(loggedHas("show: on cooldown"));
    }
    {
        AdsAPI ads;  // only country entries and no country: nothing chosen
        ads.init(Json::array({Json{{"countries", Json::array({"fr"})}, {"frequency", Json::array()}}}));
        EXPECT_TRUE(ads.frequency.is_null());
    }
    {
        AdsAPI ads;
        Json fr{{"countries", Json::array({"fr"})}, {"frequency", Json::array({Json{{"days", 5}, {"minTime", 1}}})}};
        Json fallback{{"frequency", Json::array({Json{{"days", 1}, {"minTime", 2}}})}};
        // The fallback is listed first, yet the entry naming the country wins, so a country match
        // goes before list order.
        ads.init(Json::array({fallback, fr}), std::string("fr"));
        EXPECT_EQ(ads.frequency, fr["frequency"]);
        // No entry names "de", so the one without countries applies, and the second init()
        // replaces the frequency chosen by the first.
        ads.init(Json::array({fallback, fr}), std::string("de"));
        EXPECT_EQ(ads.frequency, fallback["frequency"]);
    }
}

TEST_F(AdsAPITest, UnknownServicesLeaveTheTestServiceWinning) {
    { AdsAPI first; }
    m_loop.clock.advance(2 * AdsAPI::kDayMs);
    AdsAPI ads;
    ads.addService(std::make_unique<NamedAds>("AdMob", m_shown));
    // Chartboost has a rate but was never added, and the registered AdMob is not in the list, so
    // neither can take the turn.
    ads.init(Json{{"frequency", Json::array({Json{{"days", 1}, {"minTime", 300000}}})},
                  {"interstitial", Json::array({Json{{"className", "Chartboost"}, {"rate", 0.8}}})}});
    EXPECT_TRUE(ads.show());  // the test service "shows": only a log line
    EXPECT_EQ(m_shown, "");
    EXPECT_TRUE(loggedHas("[AdsServiceTest] show 0"));
    EXPECT_FALSE(ads.show());  // and the interval started
}

TEST_F(AdsAPITest, AClockBeforeTheFirstLaunchShowsNothingUntilInitMovesIt) {
    { AdsAPI first; }
    m_loop.clock.set(-1000);  // the device clock went back
    AdsAPI ads;
    ads.init(Json{{"frequency", Json::array({Json{{"days", 0}, {"minTime", 0}}})}});
    // registrationTime 0 is above the negative elapsed time: firstDate becomes now.
    EXPECT_EQ(ads.firstDate(), lib::TimeUtils::now());
}

// The row with the highest days not above the age gives the interval: at 2.5 days the rows for 1
// and 2 qualify and the latter gives 120000. Below the first row the interval is infinite, which
// holds back even the first show of a boot.
TEST_F(AdsAPITest, IntervalByAgeInDaysAtTheBoundariesAndBeforeTheFirstLaunch) {
    const double inf = std::numeric_limits<double>::infinity();
    const Json table = Json::array({Json{{"days", 1}, {"minTime", 300000}}, Json{{"days", 2}, {"minTime", 120000}},
                                    Json{{"days", 5}, {"minTime", 60000}}});
    struct Case {
        const char* name;
        double ageMs;  // now - firstDate
        double interval;
        bool shows;
    };
    const Case cases[] = {
        {"clock a second before the first launch", -1000, inf, false},
        {"at the first launch", 0, inf, false},
        {"23 hours: below one day", 23 * 3600000.0, inf, false},
        {"one day less 1 ms", AdsAPI::kDayMs - 1, inf, false},
        {"exactly one day", AdsAPI::kDayMs, 300000, true},
        {"two and a half days", 2.5 * AdsAPI::kDayMs, 120000, true},
        {"five days", 5 * AdsAPI::kDayMs, 60000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            lib::LocalData store("AdsAPI");
            // Saved before the AdsAPI is built, because the constructor takes its first date from
            // the store. An age of -1000 puts the date one second in the future.
            store.data["firstDate"] = lib::TimeUtils::now() - c.ageMs;
            ASSERT_TRUE(store.save());
        }
        AdsAPI ads;
        ads.frequency = table;  // init would move a first date in the future to now
        EXPECT_EQ(ads.minimumInterval(), c.interval);
        EXPECT_EQ(ads.show(), c.shows);
    }
}

}
