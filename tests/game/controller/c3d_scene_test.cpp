/*
 * Checks that a configured shirt id is taken only when it is a whole number from 0 to 4294967295,
 * written as a JSON number or as plain digits, and that other values give no id.
 */
#include "game/controller/c3d_scene.hpp"

#include <gtest/gtest.h>

namespace {

using lib::Json;

TEST(C3DScene, ShirtIdsOfTheConfigurationAreReadSafely) {
    struct Case {
        Json id;
        std::optional<std::uint32_t> shirt;
    };
    const Case cases[] = {
        {Json(11), 11u},
        {Json("7"), 7u},
        {Json("4294967295"), 4294967295u},
        {Json(4294967295u), 4294967295u},
        {Json("4294967296"), std::nullopt},  // one past the largest id
        {Json("99999999999999999999999"), std::nullopt},
        {Json(std::uint64_t{1} << 40), std::nullopt},
        {Json(-1), std::nullopt},
        {Json(2.5), std::nullopt},
        {Json(""), std::nullopt},
        {Json("3a"), std::nullopt},
        {Json("-3"), std::nullopt},
        {Json(nullptr), std::nullopt},
    };
    for (const Case& c : cases) {
        // The JSON form keeps the quotes, so a failing string "7" can be told from a number 7.
        SCOPED_TRACE(c.id.dump());
        EXPECT_EQ(game::C3DScene::shirtId(c.id), c.shirt);
    }
}

}
