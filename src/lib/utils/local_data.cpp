#include "lib/utils/local_data.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>
#include <utility>

#include "lib/log/log.hpp"
#include "lib/utils/safe_file_name.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/json_writer.hpp"
#include "platform/runtime/storage.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("LocalData"); }

// "20261228T031500": the wall clock in UTC, to the second.
std::string dateStamp() {
    const double ms = platform::EventLoop::current().clock().epochMs();
    const std::time_t seconds = std::isfinite(ms) && ms > 0 ? static_cast<std::time_t>(ms / 1000) : 0;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

// Moves `file` to a free dated name beside it; empty when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += std::string(LocalData::kUnreadableMark) + dateStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n) {
        target = base;
        target += "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, ec);
    return ec ? std::filesystem::path() : target;
}

}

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

const std::filesystem::path& LocalData::filePath() {
    // A path is made of parts: comparing the folder's text is far cheaper than joining and
    // splitting the whole path again for every save.
    std::filesystem::path directory = platform::storageDirectory();
    if (m_path.empty() || directory.native() != m_pathDirectory.native()) {
        m_path = directory / (m_name + ".json");
        m_pathDirectory = std::move(directory);
    }
    return m_path;
}

void LocalData::load() {
    const platform::FileRead read = platform::readFile(pathFor(m_name));
    if (!read.found) return;  // a store never saved: empty
    if (!read.error.empty()) {
        refuseLoaded(read.error);
        return;
    }
    platform::JsonRead parsed = platform::JsonReader::read(read.bytes, kLimits);
    if (!parsed.ok()) {
        refuseLoaded("(" + parsed.error + ")");
        return;
    }
    if (!parsed.value.is_object()) {
        refuseLoaded("(the stored file is not a JSON object)");
        return;
    }
    data = std::move(parsed.value);
}

void LocalData::refuseLoaded(const std::string& why) {
    m_loadFailed = true;
    data = Json::object();
    // Whatever is still queued for the file lands first: it is the file that is kept.
    platform::drainBackgroundWrites();
    m_keptAside = moveAside(pathFor(m_name));
    m_fileBlocked = m_keptAside.empty();
    if (m_fileBlocked) {
        log().error("couldn't load sharedObject", m_name, why, "- left in place, not written over");
    } else {
        log().error("couldn't load sharedObject", m_name, why, "- kept aside as", m_keptAside.filename().string());
    }
}

bool LocalData::setAside(const std::string& why) {
    if (!m_validName) return false;
    refuseLoaded(why);
    return !m_fileBlocked;
}

bool LocalData::save(Done done) {
    auto refuse = [this](const std::string& why) {
        log().error("save: failed", m_name, why);
        return false;
    };
    if (!m_validName) return refuse("(not a valid store name)");
    if (m_fileBlocked) return refuse("(the stored file could not be read and is kept)");
    if (!data.is_object()) return refuse("(data is not an object)");
    // One pass writes the text and holds it to the bounds the store is read with, so what
    // could not be read back is never written over what can. A text that is not valid UTF-8
    // is written with replacement characters rather than losing the whole save; NaN is
    // written as null.
    platform::JsonWrite written = platform::JsonWriter::write(data, kLimits, m_lastSaveBytes + m_lastSaveBytes / 8);
    if (!written.ok()) return refuse("(" + written.error + ")");
    std::string bytes = std::move(written.text);
    m_lastSaveBytes = bytes.size();
    platform::writeFileInBackground(filePath(), std::move(bytes),
                                    [name = m_name, done = std::move(done)](const std::string& error) {
                                        if (!error.empty()) log().error("save: failed", name, error);
                                        if (done) done(error);
                                    });
    return true;
}

bool LocalData::clear(Done done) {
    data = Json::object();
    if (!m_validName) {
        log().error("clear: failed", m_name, "(not a valid store name)");
        return false;
    }
    if (m_fileBlocked) {
        log().error("clear: failed", m_name, "(the stored file could not be read and is kept)");
        return false;
    }
    platform::removeFileInBackground(filePath(), [name = m_name, done = std::move(done)](const std::string& error) {
        if (!error.empty()) log().error("clear: failed", name, error);
        if (done) done(error);
    });
    return true;
}

}
