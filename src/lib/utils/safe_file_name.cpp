/*
 * Accepts a name only when its length, a search for double dots and a byte-by-byte allow-list
 * pass; slashes, spaces and non-ASCII bytes fail.
 */
#include "lib/utils/safe_file_name.hpp"

namespace lib {

bool isSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileNameLength) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}
