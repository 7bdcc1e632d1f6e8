#pragma once
#include <initializer_list>
#include <string>

#include "lib/utils/json.hpp"

namespace game::detail {

// Lenient readers for the level data files, which may come from a download: a value of the
// wrong kind never throws, it reads as the documented default.

// A number, or a text that is entirely a number; anything else (and NaN) reads as 0.
double numberOf(const lib::Json& value);
// The member `key` of an object read with numberOf; 0 when the member or the object is missing.
double numberAt(const lib::Json& object, const char* key);
// The member `key` when it is a text; empty (absent) otherwise.
std::string textAt(const lib::Json& object, const char* key);
// A truth value as the files write one: true, or a non-zero number, or a non-empty text.
bool truthAt(const lib::Json& object, const char* key);

}  // namespace game::detail

namespace game::detail {

// A number of the configuration record by path ("score", "meter"); `fallback` (the shipped
// value) when the path is missing or not a number.
double configNumber(const lib::Json& config, std::initializer_list<const char*> path, double fallback);

}  // namespace game::detail
