#pragma once
#include "lib/utils/json.hpp"

namespace lib {

// Applies a saved-data difference (ObjectUtils::diff: members by key, lists by index text,
// "--delete" for what went away) onto `target`. The server client uses it to keep the edits
// made while a request was in flight on top of the data that request's reply brought.
void applyDataPatch(Json& target, const Json& patch);

}
