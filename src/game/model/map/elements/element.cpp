/*
 * Reads element fields leniently from JSON records and supplies the geometry shared by all
 * elements. Distances are measured between positions, while the hit tests compare hitboxes shifted
 * to those positions. Height plays no part in the hit tests, so a rule that depends on y has to be
 * applied by the caller.
 */
#include "game/model/map/elements/element.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

double jsonNumber(const lib::Json& args, std::string_view key, double fallback) {
    if (!args.is_object()) return fallback;
    auto it = args.find(key);
    // No conversion is tried: the text "5" gives the fallback, just like a missing key.
    if (it == args.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

bool jsonBool(const lib::Json& args, std::string_view key, bool fallback) {
    if (!args.is_object()) return fallback;
    auto it = args.find(key);
    if (it == args.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

std::string jsonString(const lib::Json& args, std::string_view key) {
    if (!args.is_object()) return {};
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

void Element::setup(const lib::Json& args) {
    x = jsonNumber(args, "x");
    y = jsonNumber(args, "y");
    z = jsonNumber(args, "z");
    angle = jsonNumber(args, "angle");
}

void Element::update(double elapsed) { (void)elapsed; }

// Height is ignored, so an element high above another can still be at distance 0.
double Element::distance(const Element& other) const { return std::hypot(other.x - x, other.z - z); }

double Element::distance3D(const Element& other) const {
    double dx = other.x - x, dy = other.y - y, dz = other.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

namespace {

// Overlap of the two rectangles along x and z; either is 0 or less when they do not overlap.
void overlap(const Element& a, const Element& b, double& w, double& h) {
    // Both hitboxes must be present; the callers check this before calling.
    const Hitbox& ha = *a.hitbox;
    const Hitbox& hb = *b.hitbox;
    double ax0 = a.x + ha.x, ax1 = ax0 + ha.width, az0 = a.z + ha.z, az1 = az0 + ha.depth;
    double bx0 = b.x + hb.x, bx1 = bx0 + hb.width, bz0 = b.z + hb.z, bz1 = bz0 + hb.depth;
    // A runner box from x -5 to 6 and a coin box from 0 to 41 give w = 6 - 0 = 6; boxes 10 apart
    // give -10.
    w = std::min(ax1, bx1) - std::max(ax0, bx0);
    h = std::min(az1, bz1) - std::max(az0, bz0);
}

}

bool Element::hit(const Element& other) const {
    if (!hitbox || !other.hitbox) return false;
    double w, h;
    overlap(*this, other, w, h);
    // Strict comparison: boxes that merely touch give 0 and do not hit.
    return w > 0 && h > 0;
}

bool Element::sideHit(const Element& other) const {
    if (!hitbox || !other.hitbox) return false;
    double w, h;
    overlap(*this, other, w, h);
    // An overlap 6 wide and 21 deep counts as a side hit; 21 wide and 6 deep, or equal sides, does
    // not.
    return w > 0 && h > 0 && w < h;
}

}
