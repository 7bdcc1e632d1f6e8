/*
 * Checks the round trip between diffing and patching: the difference from old to new data, applied
 * to the old data, must give exactly the new data. The rows cover the shapes where a plain merge
 * would fail, such as removed keys, shortened lists and a record that turns into a number.
 */
#include "lib/minigames/saved_data_patch.hpp"

#include <gtest/gtest.h>

#include "lib/utils/object_utils.hpp"

using lib::Json;

TEST(SavedDataPatch, AppliesEveryDifferenceBackToTheNewData) {
    struct Case {
        const char* name;
        Json before;
        Json after;
    } cases[] = {
        {"key added and removed", {{"a", 1}, {"b", 2}}, {{"b", 2}, {"c", {{"d", 1}}}}},
        {"nested change", {{"p", {{"x", 1}, {"y", 2}}}}, {{"p", {{"x", 1}, {"y", 3}, {"z", 4}}}}},
        {"list shrinks and grows", {{"l", {1, 2, 3}}, {"m", {1}}}, {{"l", {1}}, {"m", {5, 6, 7}}}},
        {"record becomes a number", {{"r", {{"x", 1}}}}, {{"r", 3}}},
        {"number becomes a record", {{"r", 3}}, {{"r", {{"x", 1}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json patched = c.before;
        auto delta = lib::ObjectUtils::diff(c.before, c.after);
        // The delta is empty when nothing differs, so it is checked before being dereferenced;
        // each row must therefore hold a real change.
        ASSERT_TRUE(delta);
        lib::applyDataPatch(patched, *delta);
        EXPECT_EQ(patched, c.after);
    }
}
