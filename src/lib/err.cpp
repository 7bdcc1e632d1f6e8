/*
 * Sorts rejection values by their exact text, without unpacking records.
 */
#include "lib/err.hpp"

namespace lib {

bool Err::isIgnored(const Value& error) { return error.isString() && error.str() == CANCELLED; }

bool Err::isWarning(const Value&) { return false; }

}
