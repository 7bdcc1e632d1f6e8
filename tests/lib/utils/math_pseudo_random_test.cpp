/*
 * Pins a table-driven pseudo random generator to exact results, so that a change to the table, to
 * the seeding rule or to the step shows up as a failure. A seed becomes a cursor by taking its
 * absolute value modulo 5000; a draw first moves the cursor on by one, wrapping at the end, and
 * then returns the entry it lands on. The helper entryAt leans on that order to read one chosen
 * entry, and the later tests use it as their reference.
 */
#include "lib/utils/math_pseudo_random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "lib/utils/math_pseudo_random_table.hpp"

namespace {

using lib::MathPseudoRandom;
using lib::detail::kPseudoRandomNumerators;

// The entry at `index`, read the way the game reads it: seed the cursor just before it.
double entryAt(std::int32_t index) {
    // Index 0 is reached from 4999, where the step wraps. Without the special case, index - 1
    // would be -1, which seeds cursor 1 and would read entry 2 instead.
    MathPseudoRandom ran(static_cast<std::uint32_t>(index == 0 ? 4999 : index - 1));
    return ran.pseudoRandom();
}

// Story levels are stored as seeds into this table: these are the entries their data was
// chosen with.
TEST(MathPseudoRandom, PinnedEntries) {
    struct Case {
        std::int32_t index;
        double value;
    } cases[] = {
        {0, 0.12365943845361471}, {1, 0.4653857215307653},       {2, 0.14815358072519302},
        {3, 0.3163187247700989},  {4, 0.20011127786710858},      {5, 0.009307707194238901},
        {83, 0.9999055708758533}, {1791, 0.0001392611302435398}, {4999, 0.2585549005307257},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Exact equality holds because an entry is a numerator below 2^31 over a power of two,
        // which a double stores without rounding.
        EXPECT_EQ(entryAt(c.index), c.value);
    }
}

TEST(MathPseudoRandom, TableIsFrozenAndEvenlySpread) {
    std::set<std::uint32_t> distinct;
    int tenths[10] = {};
    std::uint64_t sum = 0;
    std::uint64_t checksum = 0xcbf29ce484222325ULL;  // FNV-1a over the little-endian numerators
    for (std::size_t i = 0; i < kPseudoRandomNumerators.size(); ++i) {
        const std::uint32_t n = kPseudoRandomNumerators[i];
        ASSERT_GT(n, 0u) << i;
        // Together with the check above, this keeps draws strictly between 0 and 1.
        ASSERT_LT(n, 1u << 31) << i;
        distinct.insert(n);
        // Widened first because n * 10 can pass 32 bits. With n = 2^30, a draw of 0.5, this gives
        // tenth 5; n below 2^31 keeps the index at 9 or less.
        ++tenths[(std::uint64_t{n} * 10) >> 31];
        sum += n;
        // Bytes are taken by shifting, lowest first, so the checksum does not depend on the byte
        // order of the machine.
        for (int b = 0; b < 4; ++b) {
            checksum ^= (n >> (8 * b)) & 0xffu;
            checksum *= 0x100000001b3ULL;
        }
        // What a draw returns is exactly n / 2^31.
        const double value = entryAt(static_cast<std::int32_t>(i));
        ASSERT_EQ(value * 2147483648.0, static_cast<double>(n)) << i;
        // These bounds are the values pinned above for entries 1791 and 83, which makes those two
        // the smallest and the largest of the table.
        ASSERT_GE(value, 0.0001392611302435398) << i;
        ASSERT_LE(value, 0.9999055708758533) << i;
    }
    EXPECT_EQ(distinct.size(), 5000u);
    for (int t = 0; t < 10; ++t) {
        EXPECT_GE(tenths[t], 468) << "tenth " << t;
        EXPECT_LE(tenths[t], 527) << "tenth " << t;
    }
    EXPECT_NEAR(static_cast<double>(sum) / 5000 / 2147483648.0, 0.4958, 0.00005);
    // Changes with any edit of the table; every stored level seed depends on it.
    EXPECT_EQ(checksum, 0x2639f7d5e9fee922ULL);
    EXPECT_EQ(MathPseudoRandom::length(), 5000.0);
}

TEST(MathPseudoRandom, SeedsPickTheCursor) {
    // The most negative seed has no positive counterpart in 32 bits, yet it must still work:
    // 2147483648 modulo 5000 is 3648.
    struct Case {
        const char* name;
        std::int32_t seed;
        std::int32_t cursor;
    } cases[] = {
        {"zero", 0, 0},
        {"last index", 4999, 4999},
        {"table length wraps", 5000, 0},
        {"negative uses its absolute value", -7, 7},
        {"positive", 7, 7},
        {"large", 12345, 2345},
        {"most negative", std::numeric_limits<std::int32_t>::min(), 3648},
        {"most positive", std::numeric_limits<std::int32_t>::max(), 3647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathPseudoRandom ran;
        ran.setRandomSeed(c.seed);
        EXPECT_EQ(ran.randomSeed(), c.cursor);
        const double next = ran.pseudoRandom();
        EXPECT_EQ(next, entryAt((c.cursor + 1) % 5000));
        EXPECT_EQ(ran.randomSeed(), (c.cursor + 1) % 5000);
    }
}

TEST(MathPseudoRandom, ConstructorTakesTheSeedAsSigned) {
    EXPECT_EQ(MathPseudoRandom().randomSeed(), 0);
    EXPECT_EQ(MathPseudoRandom(12345).randomSeed(), 2345);
    EXPECT_EQ(MathPseudoRandom(0x80000000u).randomSeed(), 3648);  // -2^31
    // This is the line that tells signed from unsigned: read as 4294967295 the seed would give
    // 2295. The value 0x80000000 gives 3648 either way.
    EXPECT_EQ(MathPseudoRandom(0xffffffffu).randomSeed(), 1);     // -1
}

TEST(MathPseudoRandom, SequencesRepeatAndStayApart) {
    MathPseudoRandom first(0);
    EXPECT_EQ(first.pseudoRandom(), 0.4653857215307653);  // the registry's first draw at boot

    MathPseudoRandom a(5000);
    MathPseudoRandom b(0);
    MathPseudoRandom c(-7);
    MathPseudoRandom d(7);
    // 10001 draws run through the table twice and one step more, so the wrap is covered as well.
    for (int i = 0; i < 10001; ++i) {
        ASSERT_EQ(a.pseudoRandom(), b.pseudoRandom()) << i;
        ASSERT_EQ(c.pseudoRandom(), d.pseudoRandom()) << i;
    }
    // Period 5000: the seed's own entry comes last.
    MathPseudoRandom e(42);
    const double own = entryAt(42);
    // After 4999 draws the cursor stands at 41, so the next draw lands on 42.
    for (int i = 0; i < 4999; ++i) e.pseudoRandom();
    EXPECT_EQ(e.pseudoRandom(), own);
    // Drawing from one instance leaves another's cursor alone.
    EXPECT_EQ(e.randomSeed(), 42);
    EXPECT_EQ(d.randomSeed(), (7 + 10001) % 5000);
}

TEST(MathPseudoRandom, DerivedDraws) {
    MathPseudoRandom ran(4999);
    // Both ends count, hence 41 values: 10 plus the whole part of 5.07 is 15.
    EXPECT_EQ(ran.pseudoRandomInt(10, 50), 15);  // 0.1236... * 41 = 5.07
    EXPECT_EQ(ran.randomSeed(), 0);

    ran.setRandomSeed(0);
    EXPECT_EQ(ran.pseudoRandomNumber(2, 4), 0.4653857215307653 * 2 + 2);
    EXPECT_EQ(ran.pseudoRandomNumber(), entryAt(2));

    std::set<std::int32_t> seen;
    // 5000 draws use each table entry once, so the set of results is fixed and not a matter of
    // luck.
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t n = ran.pseudoRandomInt(-1, 1);
        ASSERT_TRUE(n >= -1 && n <= 1) << n;
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 5000; ++i) {
        // Worked out before the draw, because the draw itself moves the cursor.
        const std::int32_t cursor = (ran.randomSeed() + 1) % 5000;
        ASSERT_EQ(ran.pseudoRandomInt(), entryAt(cursor) >= 0.5 ? 1 : 0) << cursor;
    }
    // The whole 32-bit range fits without overflow.
    const auto lo = std::numeric_limits<std::int32_t>::min();
    const auto hi = std::numeric_limits<std::int32_t>::max();
    for (int i = 0; i < 100; ++i) {
        const std::int32_t n = ran.pseudoRandomInt(lo, hi);
        ASSERT_TRUE(n >= lo && n <= hi);
    }
}

TEST(MathPseudoRandom, RandomizeUsesTheRuntimeSource) {
    // The cursor is the whole part of roll * 5000, held within 0 and 4999: 0.5 gives 2500, and
    // 0.99999999 gives 4999.
    struct Case {
        const char* name;
        double roll;
        std::int32_t cursor;
    } cases[] = {
        {"zero", 0.0, 0},
        {"middle", 0.5, 2500},
        {"just below one", 0.99999999, 4999},
        {"one is clamped", 1.0, 4999},
        {"negative is clamped", -0.5, 0},
        {"NaN falls back to zero", std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects cursor 17, so a randomize that did nothing would fail.
        MathPseudoRandom ran(17);
        ran.setRandomSource([&] { return c.roll; });
        ran.randomize();
        EXPECT_EQ(ran.randomSeed(), c.cursor);
        EXPECT_EQ(ran.pseudoRandom(), entryAt((c.cursor + 1) % 5000));
    }
    MathPseudoRandom ran;
    for (int i = 0; i < 50; ++i) {
        ran.randomize();
        ASSERT_GE(ran.randomSeed(), 0);
        ASSERT_LT(ran.randomSeed(), 5000);
    }
}

}
