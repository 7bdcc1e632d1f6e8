#pragma once
#include <string>

#include "lib/utils/json.hpp"

namespace game::lenient {

// Lenient readers for data files that may come from a download (the level files): a value of
// the wrong kind never throws, it reads as the documented default.

// A number, or a text that is entirely a number; anything else (and NaN) reads as 0.
double numberOf(const lib::Json& value);
// The member `key` of an object read with numberOf; 0 when the member or the object is missing.
double numberAt(const lib::Json& object, const char* key);
// The member `key` when it is a text; empty (absent) otherwise.
std::string textAt(const lib::Json& object, const char* key);
// A truth value as the files write one: true, or a non-zero number, or a non-empty text.
bool truthAt(const lib::Json& object, const char* key);

}
