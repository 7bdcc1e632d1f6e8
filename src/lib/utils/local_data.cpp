#include "lib/utils/local_data.hpp"

#include <utility>

#include "lib/log/log.hpp"
#include "lib/utils/safe_file_name.hpp"
#include "platform/runtime/storage.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("LocalData"); }

}  // namespace

LocalData::LocalData(std::string name) : m_name(std::move(name)), m_validName(isValidName(m_name)) {
    if (!m_validName) {
        log().error("couldn't load sharedObject", m_name, "(not a valid store name)");
        return;
    }
    load();
}

bool LocalData::isValidName(std::string_view name) { return isSafeFileName(name); }

std::filesystem::path LocalData::pathFor(const std::string& name) {
    return platform::storageDirectory() / (name + ".json");
}

void LocalData::load() {
    const platform::FileRead read = platform::readFile(pathFor(m_name));
    if (!read.found) return;  // a store never saved: empty
    if (!read.error.empty()) {
        m_loadFailed = true;
        log().error("couldn't load sharedObject", m_name, read.error);
        return;
    }
    // Left on the disk as it is when refused: the owner's next save replaces it.
    platform::JsonRead parsed = platform::JsonReader::read(read.bytes, kLimits);
    if (!parsed.ok()) {
        m_loadFailed = true;
        log().error("couldn't load sharedObject", m_name, "(" + parsed.error + ")");
        return;
    }
    if (!parsed.value.is_object()) {
        m_loadFailed = true;
        log().error("couldn't load sharedObject", m_name, "(the stored file is not a JSON object)");
        return;
    }
    data = std::move(parsed.value);
}

bool LocalData::save() {
    if (!m_validName) {
        log().error("save: failed", m_name, "(not a valid store name)");
        return false;
    }
    if (!data.is_object()) {
        log().error("save: failed", m_name, "(data is not an object)");
        return false;
    }
    // The writer recurses once per level: deeper data would overflow the stack, and could not
    // be read back anyway.
    if (platform::JsonReader::depthOf(data, kLimits.maxDepth) > kLimits.maxDepth) {
        log().error("save: failed", m_name, "(data nests deeper than " + std::to_string(kLimits.maxDepth) + ")");
        return false;
    }
    // A text that is not valid UTF-8 is written with replacement characters rather than
    // losing the whole save; NaN is written as null.
    const std::string bytes = data.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (const std::string refused = platform::JsonReader::check(bytes, kLimits); !refused.empty()) {
        // What could not be read back is not written over what can.
        log().error("save: failed", m_name, "(" + refused + ")");
        return false;
    }
    const std::string error = platform::writeFileAtomically(pathFor(m_name), bytes);
    if (!error.empty()) {
        log().error("save: failed", m_name, error);
        return false;
    }
    return true;
}

bool LocalData::clear() {
    data = Json::object();
    if (!m_validName) {
        log().error("clear: failed", m_name, "(not a valid store name)");
        return false;
    }
    const std::string error = platform::removeFile(pathFor(m_name));
    if (!error.empty()) {
        log().error("clear: failed", m_name, error);
        return false;
    }
    return true;
}

}  // namespace lib
