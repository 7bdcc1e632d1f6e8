#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The game's fixed constants: draw layers, lanes, run speeds, jump and gravity, and the two
// country lists of the World Cup schedule. (The packaged background picture the boot keeps for
// the splash and login screens is the game object's `backgroundBitmapData`.)
struct C {
    // Clear colour of the 3D scene behind the sky.
    static constexpr std::uint32_t SKY_COLOR = 0x87CEEB;

    // Draw layers, back to front.
    static constexpr std::uint32_t LAYER_FIELD = 0;
    static constexpr std::uint32_t LAYER_SPECTATORS = 1;
    static constexpr std::uint32_t LAYER_OBSTACLES = 2;
    static constexpr std::uint32_t LAYER_PLAYERS = 3;
    static constexpr std::uint32_t LAYER_APPARELS = 4;
    static constexpr std::uint32_t LAYER_SHADOWS = 5;

    // Lanes -1, 0 and 1; a lane's x is lane * LANE_WIDTH.
    static constexpr std::int32_t FIRST_LANE = -1;
    static constexpr std::int32_t LAST_LANE = 1;
    static constexpr std::uint32_t LANE_WIDTH = 100;

    // Run speeds in units per second; the runner approaches the top speed at this rate.
    static constexpr std::uint32_t RUNNING_MIN_SPEED = 400;
    static constexpr std::uint32_t RUNNING_MAX_SPEED = 550;
    static constexpr double RUNNING_ACCELERATION = 0.005;

    // Take-off speed upwards (units/s) and the pull back down (units/s^2).
    static constexpr double JUMP_POWER = 408;
    static constexpr double GRAVITY = 1080;

    // The 2014 draw: eight groups of four consecutive codes. "en" is England; the codes also
    // name the flag pictures.
    static constexpr std::array<std::string_view, 32> COUNTRIES_2014 = {
        "br", "hr", "mx", "cm", "es", "nl", "cl", "au", "co", "gr", "ci", "jp", "uy", "cr", "en", "it",
        "ch", "ec", "fr", "hn", "ar", "ba", "ir", "ng", "de", "pt", "gh", "us", "be", "dz", "ru", "kr"};
    // The same codes by strength, strongest first.
    static constexpr std::array<std::string_view, 32> COUNTRIES_FORCES = {
        "br", "ar", "es", "de", "nl", "en", "fr", "it", "pt", "cl", "hr", "co", "mx", "ru", "us", "uy",
        "au", "cr", "ec", "gh", "jp", "kr", "ch", "dz", "be", "ba", "cm", "ci", "gr", "ng", "ir", "hn"};
};

}
