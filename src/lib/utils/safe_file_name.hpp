#pragma once
#include <cstddef>
#include <string_view>

namespace lib {

constexpr std::size_t kMaxFileNameLength = 200;

// A name from outside (a server's configuration, a versions file, an address) that may become
// one file name inside its folder: [A-Za-z0-9_.-] only, not empty, at most kMaxFileNameLength
// characters, and no "..", so it can neither climb out nor name a folder.
bool isSafeFileName(std::string_view name);

}
