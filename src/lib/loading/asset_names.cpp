/*
 * Derives file names, paths and version numbers, mostly by text work alone. Remote addresses
 * become local names either by replacing characters or by hashing, and nested version tables are
 * flattened to path keys whose values versionOf can read. packagedPath checks a name before
 * joining it to the packaged folder, which is an override kept by the current loop or else
 * "assets" under the working directory.
 */
#include "lib/loading/asset_names.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "lib/log/log.hpp"
#include "lib/utils/safe_file_name.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {

// The root of a version table is depth 0, so objects down to depth 16 are read and deeper ones
// dropped.
constexpr int kMaxVersionDepth = 16;

// The start-up's (or a test's) packaged folder, kept by the current loop.
struct PackagedDirectory {
    std::filesystem::path path;
};

std::filesystem::path& packagedOverride() {
    return platform::EventLoop::current().attachments().get<PackagedDirectory>().path;
}

void replaceFirst(std::string& text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// FNV-1a: XOR before multiply, with the product wrapping at 64 bits. The basis is a parameter so
// that one text can give two different hashes.
std::uint64_t fnv1a(std::string_view text, std::uint64_t basis) {
    std::uint64_t h = basis;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Joins keys with slashes: {"a": {"b.png": 3}} gives "a/b.png": 3. Values that are not objects,
// arrays included, are stored as they are, and a name met twice keeps the later value.
void flattenInto(const Json& node, const std::string& prefix, Json& out, int depth) {
    if (depth > kMaxVersionDepth) {
        Log::use("AssetNames").error("flatten: too deep, dropped", prefix);
        return;
    }
    for (const auto& [key, value] : node.items()) {
        const std::string name = prefix.empty() ? key : prefix + "/" + key;
        if (value.is_object()) {
            flattenInto(value, name, out, depth + 1);
        } else {
            out[name] = value;
        }
    }
}

}

// "img/a.png" with version 3 becomes "img/a_3.png"; a name without a dot comes back unchanged.
std::string AssetNames::versioned(const std::string& uri, std::uint32_t version) {
    const auto lastDot = uri.rfind('.');
    if (lastDot == std::string::npos) return uri;
    // Appending to the second-to-last "."-part is inserting before the last ".".
    return uri.substr(0, lastDot) + "_" + std::to_string(version) + uri.substr(lastDot);
}

// The query is cut off first, so "a.png?v=1.2" gives "png". Without a dot the whole path is
// returned, not an empty text.
std::string AssetNames::extension(const std::string& uri) {
    const std::string path = uri.substr(0, uri.find('?'));
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Each replacement touches the first match only: "p?a=1&b=2" becomes "p_a_1_b=2".
std::string AssetNames::localFileName(const std::string& uri) {
    std::string name = uri;
    replaceFirst(name, "http://", "");
    replaceFirst(name, "https://", "");
    replaceFirst(name, "%", "");
    replaceFirst(name, "?", "_");
    replaceFirst(name, "&", "_");
    replaceFirst(name, "=", "_");
    return name;
}

bool AssetNames::isSafeName(std::string_view name) { return isSafeFileName(name); }

bool AssetNames::isSafePath(std::string_view path) {
    if (path.empty() || path.size() > 4 * kMaxFileNameLength) return false;
    // Each segment between slashes has to pass, and a trailing slash adds an empty last one to the
    // check.
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        const auto segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!isSafeName(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool AssetNames::isUrl(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

std::string AssetNames::hashedName(const std::string& address) {
    char hex[33];
    // Two hashes of 16 hex digits fill 32 characters, and the 33rd holds the terminator. The whole
    // address is hashed, query included.
    std::snprintf(hex, sizeof hex, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(address, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(fnv1a(address, 0x84222325cbf29ce4ULL)));
    std::string name = hex;
    // The query is not part of the path, and the path's last segment must hold the dot.
    const std::string path = address.substr(0, address.find('?'));
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        const std::string ext = path.substr(dot + 1);
        bool shortAlnum = !ext.empty() && ext.size() <= 8;
        for (char c : ext) shortAlnum = shortAlnum && std::isalnum(static_cast<unsigned char>(c));
        if (shortAlnum) name += "." + ext;
    }
    return name;
}

Json AssetNames::flatten(const Json& versions) {
    Json out = Json::object();
    if (versions.is_object()) flattenInto(versions, "", out, 0);
    return out;
}

std::uint32_t AssetNames::versionOf(const Json& value) {
    // Starting from NaN makes other types fail the range test below and give 0.
    double n = std::numeric_limits<double>::quiet_NaN();
    if (value.is_number()) {
        n = value.get<double>();
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Ten digits are enough for 4294967295; a larger ten-digit number such as 4294967296 still
        // parses exactly and then fails the range test.
        if (text.empty() || text.size() > 10) return 0;
        for (char c : text)
            if (c < '0' || c > '9') return 0;
        n = std::stod(text);
    }
    if (!(n >= 0) || n > std::numeric_limits<std::uint32_t>::max() || std::floor(n) != n) return 0;
    return static_cast<std::uint32_t>(n);
}

std::filesystem::path packagedDirectory() {
    if (!packagedOverride().empty()) return packagedOverride();
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    // If the working directory can't be read, the path stays relative instead of an exception
    // being thrown.
    return (ec ? std::filesystem::path(".") : cwd) / "assets";
}

void setPackagedDirectory(std::filesystem::path directory) { packagedOverride() = std::move(directory); }

std::optional<std::filesystem::path> packagedPath(const std::string& name) {
    std::string_view rest = name;
    // "assets/a.png" and "a.png" name the same file; the prefix goes first, so the check sees only
    // the rest.
    if (rest.starts_with("assets/")) rest.remove_prefix(7);
    if (!AssetNames::isSafePath(rest)) return std::nullopt;
    return packagedDirectory() / std::filesystem::path(std::string(rest));
}

}
