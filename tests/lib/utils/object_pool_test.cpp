/*
 * Exercises a pool that owns idle objects and hands them out last in, first out, making a new one
 * when it is empty. Objects come from a factory function or, without one, from the default
 * constructor; a type with neither can only be served from what was given back.
 */
#include "lib/utils/object_pool.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Coin {
    int id = 0;
};

struct NoDefault {
    explicit NoDefault(int) {}
};

TEST(ObjectPool, LastGivenBackIsHandedOutFirst) {
    int made = 0;
    lib::ObjectPool<Coin> pool([&] {
        auto c = std::make_unique<Coin>();
        c->id = ++made;
        return c;
    });
    EXPECT_EQ(pool.length(), 0u);
    auto a = pool.getObject();
    auto b = pool.getObject();
    Coin* pa = a.get();
    Coin* pb = b.get();
    pool.giveObject(std::move(a));
    pool.giveObject(std::move(b));
    EXPECT_EQ(pool.length(), 2u);
    // The returned owner is a temporary that frees the coin at the end of the statement, so
    // nothing goes back to the pool.
    EXPECT_EQ(pool.getObject().get(), pb);
    EXPECT_EQ(pool.getObject().get(), pa);
    EXPECT_EQ(pool.getObject()->id, 3);  // empty again: a new one
}

TEST(ObjectPool, PrefillsWithTheDefaultConstructor) {
    lib::ObjectPool<Coin> pool({}, 3);
    EXPECT_EQ(pool.length(), 3u);
    EXPECT_NE(pool.getObject(), nullptr);
    EXPECT_EQ(pool.length(), 2u);
    pool.giveObject(nullptr);  // ignored, with a warning
    EXPECT_EQ(pool.length(), 2u);
}

TEST(ObjectPool, NoWayToMakeAnObject) {
    // Prefilling needs an object at once, so the constructor throws; without a count, as below,
    // the pool can be built.
    EXPECT_THROW(lib::ObjectPool<NoDefault>({}, 1), std::logic_error);
    lib::ObjectPool<NoDefault> pool;
    pool.giveObject(std::make_unique<NoDefault>(1));
    EXPECT_NE(pool.getObject(), nullptr);
    try {
        pool.getObject();
        FAIL() << "no error raised";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "No constructor for object pool");
    }
}

}
