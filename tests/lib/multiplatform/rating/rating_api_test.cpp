/*
 * Checks when the player may be asked for a rating, using a clock the test moves and a "rating"
 * store that outlives each RatingAPI object. A refusal raises a count and stores its date, and
 * canRate weighs both. New objects are built midway to show that the answer comes from the store
 * and not from memory.
 */
#include "lib/multiplatform/rating/rating_api.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/utils/time_utils.hpp"

namespace {

using lib::RatingAPI;

class RatingAPITest : public testing_support::MultiplatformTest {};

TEST_F(RatingAPITest, RefusalsBlockForThreeDaysAndThreeBlockForGood) {
    RatingAPI rating("zlm");
    EXPECT_TRUE(rating.canRate());  // fresh install
    for (int refusal = 1; refusal <= 3; ++refusal) {
        SCOPED_TRACE(refusal);
        rating.rejectRating();
        EXPECT_FALSE(rating.canRate());
        m_loop.clock.advance(RatingAPI::REJECTS_INTERVAL);
        EXPECT_FALSE(rating.canRate());  // the interval must be exceeded
        m_loop.clock.advance(1);
        // After the first and second refusal the extra millisecond reopens the question. After the
        // third, the count blocks it however much time has passed.
        EXPECT_EQ(rating.canRate(), refusal < 3);
    }
    EXPECT_EQ(RatingAPI("zlm").canRate(), false);  // kept across starts
    EXPECT_EQ(lib::LocalData("rating").data["rejects"], 3);
}

TEST_F(RatingAPITest, RatingOnceBlocksForGood) {
    RatingAPI rating;
    rating.goToRating();
    EXPECT_FALSE(rating.canRate());
    // Ten intervals rule out the waiting time as the cause, leaving the stored rating itself.
    m_loop.clock.advance(10 * RatingAPI::REJECTS_INTERVAL);
    EXPECT_FALSE(RatingAPI().canRate());
}

TEST_F(RatingAPITest, DefaultsStayInMemoryUntilTheFirstChange) {
    { RatingAPI rating; }
    EXPECT_FALSE(std::filesystem::exists(lib::LocalData::pathFor("rating")));
    {
        lib::LocalData damaged("rating");
        damaged.data["rejects"] = "two";  // an unreadable count counts as 0
        ASSERT_TRUE(damaged.save());
    }
    RatingAPI rating;
    EXPECT_TRUE(rating.canRate());
    // The unreadable "two" was taken as 0, so this refusal stores 1. The date check below needs
    // the clock to stand still between the refusal and the comparison.
    rating.rejectRating();
    EXPECT_EQ(lib::LocalData("rating").data["rejects"], 1);
    EXPECT_EQ(lib::LocalData("rating").data["lastRejectDate"], lib::TimeUtils::now());
}

}
