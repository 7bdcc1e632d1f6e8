/*
 * Loads the configuration from the best source that answers and keeps a local copy for the next
 * start. load() picks the local folder to read from, then goes through the main file, the server's
 * versions file and the files it names. A failure leads to the stored copies, then to one more
 * download attempt, and last to the packaged files; `retry` carries which round is running.
 * m_parent is the folder loadLocal() reads from, and the store remembers build and versions.
 * Callbacks check m_alive before touching the object.
 */
#include "lib/multiplatform/config/config_api_app.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "lib/loading/asset_format.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "lib/promise/promise_group.hpp"
#include "platform/runtime/amf3_encoder.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/storage.hpp"

namespace lib {

namespace {

namespace fs = std::filesystem;

// "config.json" gives "config" and "a.b.json" gives "a.b"; a name without a dot is returned whole.
std::string stem(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The error code overload keeps a file system error from throwing; such a path simply counts as no
// file.
bool fileExists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Content that does not decode to JSON comes back as null, which callers detect by testing for a
// record.
Json parseBounded(const std::string& bytes) {
    AssetFormat::Decoded d = AssetFormatJSON(ConfigAPI::kMaxFileBytes).process(bytes);
    return d.content.isJson() ? d.content.json() : Json();
}

// Integers and fractions are both "number", so 1 may stand where the package has 1.5.
const char* kindOf(const Json& v) {
    if (v.is_object()) return "record";
    if (v.is_array()) return "list";
    if (v.is_string()) return "text";
    if (v.is_number()) return "number";
    if (v.is_boolean()) return "boolean";
    return "null";
}

// The main file's ads entries: the ads service reads one rule or a list of rules.
bool eitherRuleOrList(const std::string& at) { return at == "config.ads" || at == "config.ads2"; }

bool sameKind(const Json& value, const Json& packaged, const std::string& at) {
    // Compared as text, because equal names need not be equal pointers.
    if (std::string_view(kindOf(value)) == kindOf(packaged)) return true;
    return eitherRuleOrList(at) && (value.is_object() || value.is_array()) &&
           (packaged.is_object() || packaged.is_array());
}

// Every entry of `file` that the packaged copy also holds keeps the packaged entry's kind
// (or one of the two kinds an entry may have); one of another kind is replaced by the packaged
// value, with a log line. Entries the package does not know are kept as they came. One lookup
// per entry: a file's width is bounded by its reader.
void mendKinds(Json& file, const Json& packaged, const std::string& where, Logger& log) {
    for (auto it = file.begin(); it != file.end(); ++it) {
        // With a packaged {"speed": 3}, a file's {"speed": "5"} becomes {"speed": 3}, while an
        // unknown {"extra": 1} stays.
        auto p = packaged.find(it.key());
        // A packaged null says nothing of the kind the entry should have.
        if (p == packaged.end() || p->is_null()) continue;
        // The path starts with the file's stem, so entry "ads" of config.json becomes
        // "config.ads", the form eitherRuleOrList() compares with.
        const std::string at = where + "." + it.key();
        if (!sameKind(*it, *p, at)) {
            log.warn("load: " + at + " is a " + kindOf(*it) + " where a " + kindOf(*p) +
                     " belongs; the packaged value is used");
            *it = *p;
        } else if (it->is_object() && p->is_object()) {
            // Only records are entered. Lists are compared as a whole, so the kinds of their
            // elements are not checked.
            mendKinds(*it, *p, at, log);
        }
    }
}

}

// One download pass: the versions file it follows and, per file, whether it is written.
struct ConfigAPIApp::Pass {
    // The whole file as received, not only this prefix's part; it is what the store keeps after
    // the pass.
    Json versionsFile;
    std::vector<std::string> keys;
    // True for a downloaded file, and for a local one that must be copied from the package into
    // the storage folder.
    std::map<std::string, bool> write;
    bool retry = false;
};

// Returns the value to use, possibly mended, or nothing when the file must be refused. A refusal
// makes the calling road give up its whole set of files.
std::optional<Value> ConfigAPIApp::accept(const std::string& key, const Value& value) const {
    // Only JSON files are checked here: AMF3 files carry their own form.
    if (AssetNames::extension(key) != "json") return value;
    const Json& file = value.json();
    if (!file.is_object()) {
        m_appLog->error("load: " + key + " is not a record (" + kindOf(file) + "); refused");
        return std::nullopt;
    }
    Json packaged;
    if (!m_packagedFolder.empty()) {
        platform::FileRead read = platform::readFile(m_packagedFolder / key);
        if (read.found && read.error.empty()) packaged = parseBounded(read.bytes);
    }
    // Without a readable packaged record there is nothing to compare with, so the file is taken as
    // it came.
    if (!packaged.is_object()) return value;
    Json mended = file;
    mendKinds(mended, packaged, stem(key), *m_appLog);
    return Value(std::move(mended));
}

ConfigAPIApp::ConfigAPIApp(std::string build, NetworkCheck isConnected, std::string prefix, std::string configUrl,
                           std::string versionUrl, std::optional<std::string> localConfigUrl,
                           std::shared_ptr<AssetFetcher> fetcher)
    : ConfigAPI(std::move(prefix), std::move(configUrl), std::move(versionUrl), std::move(localConfigUrl),
                std::move(fetcher)),
      m_appLog(&Log::use("ConfigAPIApp")),
      m_build(std::move(build)),
      m_isConnected(std::move(isConnected)),
      m_shared(kStoreName) {
    // "config/config.json": the configuration folder, and the main file inside it.
    std::string folder = m_prefix;
    if (m_localConfigUrl) {
        const auto slash = m_localConfigUrl->rfind('/');
        // "config/config.json" splits into folder "config" and main file "config.json". A name
        // without a slash leaves the folder empty.
        folder = slash == std::string::npos ? std::string() : m_localConfigUrl->substr(0, slash);
        m_mainFile = slash == std::string::npos ? *m_localConfigUrl : m_localConfigUrl->substr(slash + 1);
    }
    if (!AssetNames::isSafeName(m_versionUrl)) {
        m_appLog->error("versions file name refused", m_versionUrl);
        // An empty name makes downloadRoad() skip the server, unless the main file supplies an
        // acceptable name first.
        m_versionUrl.clear();
    }
    // Both paths stay empty when a name is refused. The rest of the class reads an empty path as
    // "no such folder" and skips reading or writing there.
    if (AssetNames::isSafePath(folder) && (m_mainFile.empty() || AssetNames::isSafeName(m_mainFile))) {
        m_storageFolder = platform::storageDirectory() / folder;
        m_packagedFolder = packagedPath(folder).value_or(fs::path());
    } else {
        m_appLog->error("configuration folder refused", folder, m_mainFile);
        m_mainFile.clear();
    }
    // Must come last: it looks into the storage folder worked out above and may delete it.
    buildCheck();
}

// Pending callbacks hold only a weak pointer to the flag. Setting it false also stops one that
// still manages to lock it while the object is being torn down.
ConfigAPIApp::~ConfigAPIApp() { *m_alive = false; }

// Wraps a step so that it does nothing once the loader is gone. The wrapper does not keep the
// loader alive.
std::function<void()> ConfigAPIApp::guard(std::function<void()> step) const {
    std::weak_ptr<bool> alive = m_alive;
    return [alive, step = std::move(step)] {
        if (auto a = alive.lock(); a && *a) step();
    };
}

namespace {

// The store's own entries must be of the kinds this loader writes; anything else is a store
// it cannot read, not a record of another build.
bool storeReadable(const Json& store) {
    // A missing entry passes, so an empty store is readable; only an entry of the wrong kind
    // fails.
    auto kindIs = [&store](const char* key, bool (Json::*is)() const noexcept) {
        auto it = store.find(key);
        return it == store.end() || ((*it).*is)();
    };
    return kindIs("build", &Json::is_string) && kindIs("versions", &Json::is_object) &&
           kindIs("lastDate", &Json::is_number);
}

}

// Drops stored copies left by another build, so that an updated app does not read them in place of
// its own package. With the same build nothing is changed.
void ConfigAPIApp::buildCheck() {
    if (!m_shared.loadFailed() && !storeReadable(m_shared.data)) {
        m_shared.setAside("(entries of the wrong kind)");
    }
    const Json& stored = m_shared.data.contains("build") ? m_shared.data["build"] : Json();
    if (stored.is_string() && stored.get<std::string>() == m_build) return;
    if (m_shared.loadFailed()) {
        // A store that cannot be read says nothing about the copies' build: they stay, and the
        // store is written afresh by the next pass that saves it.
        m_appLog->error("buildCheck: the store cannot be read; the stored copies are kept");
        m_shared.data["build"] = m_build;
        return;
    }
    // The main file's presence stands for the whole set of copies: without it the folder is left
    // alone.
    if (!m_mainFile.empty() && fileExists(m_storageFolder / m_mainFile)) {
        std::error_code ec;
        fs::remove_all(m_storageFolder, ec);
        if (ec) m_appLog->error("buildCheck: could not delete the stored copies", ec.message());
    }
    // The store is cleared before the build is written, otherwise the new entry would be wiped
    // with the old ones.
    if (!m_shared.clear()) m_appLog->error("buildCheck: could not clear the store");
    m_shared.data["build"] = m_build;
    if (!m_shared.save()) m_appLog->error("buildCheck: could not save the store");
}

Promise ConfigAPIApp::load() {
    Deferred out;
    // The main file decides for all files: when it is stored, local reads use the storage folder,
    // otherwise the package. In the second case m_forceOverride makes the next pass fill the
    // storage folder even with files that needed no download.
    const bool stored = !m_mainFile.empty() && fileExists(m_storageFolder / m_mainFile);
    m_parent = stored ? m_storageFolder : m_packagedFolder;
    m_forceOverride = !stored;
    m_folder->setTimeout(0);
    // Without a connection the server is not asked first; the local copies are tried straight
    // away.
    if (!connected()) {
        storedCopyRoad(false, out);
    } else {
        readMainFile(out);
    }
    return out.promise();
}

// Reads from whichever folder m_parent names at the time of the call. Since the folder's base
// address is cleared here, a later download must set it again.
Promise ConfigAPIApp::loadLocal(const std::string& file) {
    // A full local address: the folder's base is cleared, and no version map key matches it.
    m_folder->setUrl("");
    return m_folder->load((m_parent / file).string());
}

// The local main file may name another server address and versions file, so it is read before the
// server is asked. If it cannot be read, the download goes on with the addresses already held.
void ConfigAPIApp::readMainFile(Deferred out) {
    if (m_mainFile.empty()) {
        downloadRoad(false, out);
        return;
    }
    auto next = [this, out] { downloadRoad(false, out); };
    loadLocal(m_mainFile)
        .then(
            [this, step = guard(next), alive = std::weak_ptr<bool>(m_alive)](const Value& main) {
                // Checked here as well as in `step`, because the lines below write to members
                // before `step` runs.
                if (auto a = alive.lock(); !a || !*a) return;
                const Json& j = main.json();
                if (j.is_object()) {
                    if (j.contains("configUrl") && j["configUrl"].is_string() &&
                        !j["configUrl"].get<std::string>().empty()) {
                        const auto url = j["configUrl"].get<std::string>();
                        // A refused value leaves the former address in place; the same holds for
                        // the versions file name below.
                        if (AssetNames::isUrl(url)) {
                            m_configUrl = url;
                        } else {
                            m_appLog->warn("load: configUrl refused");
                        }
                    }
                    if (j.contains("versionUrl") && j["versionUrl"].is_string() &&
                        !j["versionUrl"].get<std::string>().empty()) {
                        const auto name = j["versionUrl"].get<std::string>();
                        if (AssetNames::isSafeName(name)) {
                            m_versionUrl = name;
                        } else {
                            m_appLog->warn("load: versionUrl refused", name);
                        }
                    }
                }
                step();
            },
            [step = guard(next)](const Value&) { step(); });
}

// Asks the server for the versions file and hands it to downloadFiles(). Each failure here goes to
// storedCopyRoad() with the same `retry`, which decides whether another round follows.
void ConfigAPIApp::downloadRoad(bool retry, Deferred out) {
    auto fallBack = guard([this, retry, out] { storedCopyRoad(retry, out); });
    // No server configured (the desktop default): nothing to ask, the local copies serve.
    if (!AssetNames::isUrl(m_configUrl) || m_versionUrl.empty()) {
        m_appLog->info("load: no configuration server");
        m_folder->setTimeout(m_timeouts.versionsMs);
        // Deferred to a later turn of the event loop, so this road does not fall back from inside
        // its own call.
        platform::EventLoop::current().callLater(fallBack);
        return;
    }
    // Needed even if the address was set before, since loadLocal() clears it.
    m_folder->setUrl(m_configUrl);
    m_folder->setTimeout(m_timeouts.versionsMs);
    m_folder->load(m_versionUrl, std::string("json"))
        .then(
            [this, retry, out, fallBack, alive = std::weak_ptr<bool>(m_alive)](const Value& file) {
                if (auto a = alive.lock(); !a || !*a) return;
                const Json& j = file.json();
                // The file must hold a record under the prefix, for example {"config":
                // {"config.json": 9486}} for prefix "config".
                if (!j.is_object() || !j.contains(m_prefix) || !j[m_prefix].is_object()) {
                    m_appLog->warn("load: versions file without", m_prefix);
                    fallBack();
                    return;
                }
                downloadFiles(j, retry, out);
            },
            [log = m_appLog, fallBack](const Value& reason) {
                // Uses the captured logger instead of this object, so no check is needed before
                // logging; `fallBack` carries its own.
                log->warn("load: versions file failed", reason.isJson() ? reason.json().dump() : reason.toString());
                fallBack();
            });
}

// The version of the copy that loadLocal() would read now. 0 means none is known, which makes
// downloadFiles() fetch the file.
std::uint32_t ConfigAPIApp::localVersion(const std::string& key) const {
    if (m_parent == m_storageFolder) {
        // A stored copy that went missing has no version, whatever the store says.
        if (!fileExists(m_storageFolder / key)) return 0;
        const Json& versions = m_shared.data.contains("versions") ? m_shared.data["versions"] : Json();
        if (!versions.is_object() || !versions.contains(m_prefix) || !versions[m_prefix].is_object()) return 0;
        const Json& entry = versions[m_prefix];
        return entry.contains(key) ? AssetNames::versionOf(entry[key]) : 0;
    }
    // Reading from the package: what counts is the packaged copy's own version, never the
    // version a former download left in the store.
    const Json packaged = readPackagedVersions();
    if (!packaged.is_object() || !packaged.contains(m_prefix) || !packaged[m_prefix].is_object()) return 0;
    const Json& entry = packaged[m_prefix];
    return entry.contains(key) ? AssetNames::versionOf(entry[key]) : 0;
}

// Returns null when the file is absent or unreadable, so callers must test for a record before
// looking inside.
Json ConfigAPIApp::readPackagedVersions() const {
    if (m_versionUrl.empty() || m_packagedFolder.empty()) return Json();
    platform::FileRead read = platform::readFile(m_packagedFolder / m_versionUrl);
    if (!read.found || !read.error.empty()) return Json();
    return parseBounded(read.bytes);
}

// Loads each file named by the versions file, from the server or from disk, and passes the
// complete group to finishDownload(). If the group fails, the pass writes nothing.
void ConfigAPIApp::downloadFiles(const Json& versionsFile, bool retry, Deferred out) {
    Json entry = Json::object();
    const Json flat = AssetNames::flatten(versionsFile[m_prefix]);
    for (const auto& [key, version] : flat.items()) {
        // Names come from the server and are later joined to the storage folder as paths, so one
        // that fails the check is left out while the others go on.
        if (AssetNames::isSafeName(key)) {
            entry[key] = version;
        } else {
            m_appLog->warn("load: file name refused", key);
        }
    }
    if (entry.empty()) {
        m_appLog->warn("load: versions file names no file");
        storedCopyRoad(retry, out);
        return;
    }
    // Must precede the loads, because the folder builds each requested name from this map.
    setVersions(entry);
    m_folder->setTimeout(m_timeouts.downloadMs);
    // A store without versions starts from the package's list, which gives storedCopyRoad() names
    // to load if this pass fails.
    if (!m_shared.data.contains("versions")) {
        Json packaged = readPackagedVersions();
        if (packaged.is_object()) m_shared.data["versions"] = std::move(packaged);
    }

    // Shared because the group's callback needs it after this function has returned.
    auto pass = std::make_shared<Pass>();
    pass->versionsFile = versionsFile;
    pass->retry = retry;
    ValueRecord loads;
    for (const auto& [key, value] : entry.items()) {
        const std::uint32_t wanted = AssetNames::versionOf(value);
        const std::uint32_t local = localVersion(key);
        // Wanted 9486 with local 9480 downloads; local 9486 or 9490 is read from disk. In the
        // retry round all files are downloaded, whatever their local version.
        const bool fresh = retry || local == 0 || local < wanted;
        pass->keys.push_back(key);
        if (fresh) {
            // Set for each download, since a loadLocal() earlier in this loop may have cleared it.
            m_folder->setUrl(m_configUrl);
            loads.set(key, Value(m_folder->load(key)));
            pass->write[key] = true;
        } else {
            loads.set(key, Value(loadLocal(key)));
            pass->write[key] = m_forceOverride;
        }
    }
    PromiseGroup::when(loads).then(
        [this, pass, out, alive = std::weak_ptr<bool>(m_alive)](const Value& group) {
            if (auto a = alive.lock(); a && *a) finishDownload(pass, group, out);
        },
        [out, step = guard([this, retry, out] { storedCopyRoad(retry, out); })](const Value&) { step(); });
}

// Works in two steps: check all files, then store them. Nothing on disk or in the store changes
// until the last file has been accepted.
void ConfigAPIApp::finishDownload(const std::shared_ptr<Pass>& pass, const Value& groupValue, Deferred out) {
    auto group = groupValue.as<PromiseGroup>();
    // Checked before anything is written: a refused file fails the pass as a failed
    // download does, and the stored copies serve.
    std::map<std::string, Value> accepted;
    for (const std::string& key : pass->keys) {
        std::optional<Value> value = accept(key, group->result(key));
        if (!value) {
            storedCopyRoad(pass->retry, out);
            return;
        }
        accepted.emplace(key, std::move(*value));
    }
    std::error_code ec;
    if (!m_storageFolder.empty()) fs::create_directories(m_storageFolder, ec);
    if (ec) m_appLog->error("load: could not create the configuration folder", ec.message());
    // From here on local reads and version checks use the storage folder, also when this pass
    // began from the package.
    if (!m_storageFolder.empty()) m_parent = m_storageFolder;

    // A copy, so that failed writes can be marked in it while the result still reports the
    // versions file as the server sent it.
    Json storedVersions = pass->versionsFile;
    ValueRecord result{{"versions", Value(pass->versionsFile)}};
    for (const std::string& key : pass->keys) {
        const Value& value = accepted.at(key);
        if (pass->write[key]) {
            // Without a storage folder each write counts as failed, yet the loaded values are
            // still delivered.
            std::string error = m_storageFolder.empty() ? std::string("no configuration folder") : std::string();
            if (error.empty()) {
                std::string bytes;
                if (AssetNames::extension(key) == "amf") {
                    // AMF3 files are encoded again from the decoded value. A value that does not
                    // encode is treated as a write error.
                    auto encoded = platform::Amf3Encoder::encode(value.json());
                    if (encoded) bytes.assign(encoded->begin(), encoded->end());
                    if (!encoded) error = "does not encode as AMF3";
                } else {
                    // The accepted value is written, including its mended entries. Invalid UTF-8
                    // is replaced, since dump() would otherwise throw.
                    bytes = value.json().dump(-1, ' ', false, Json::error_handler_t::replace);
                }
                if (error.empty()) error = platform::writeFileAtomically(m_storageFolder / key, bytes);
            }
            if (!error.empty()) {
                // What is stored is not this version: the next pass must fetch it again.
                m_appLog->error("load: could not store", key, error);
                // With 0 stored, localVersion() returns 0 and the next pass downloads the file,
                // even though the server's version has not changed.
                storedVersions[m_prefix][key] = 0;
            }
        }
        // Results are keyed without the extension: "config.json" is handed out as "config", next
        // to the "versions" entry.
        result.set(stem(key), value);
    }
    m_shared.data["lastDate"] = platform::EventLoop::current().clock().epochMs();
    // Recorded after the files are written, so the store does not name versions whose files have
    // not been tried yet.
    m_shared.data["versions"] = std::move(storedVersions);
    if (!m_shared.save()) m_appLog->error("load: could not save the store");
    m_appLog->info("load: downloaded", pass->versionsFile.dump());
    // The group's results are replaced before resolving, so the receiver sees the stems and
    // checked values instead of the raw loads.
    group->setResults(std::move(result));
    out.resolve(groupValue);
}

// Loads the files listed in the stored versions from m_parent. In the first round a failure starts
// the second one; with `retry` set it goes straight to the package, which ends the chain.
void ConfigAPIApp::storedCopyRoad(bool retry, Deferred out) {
    if (retry) {
        packagedRoad(out);
        return;
    }
    // The connection is tested when this runs, not now, so a network that has come back gets a
    // download. Both branches pass true, so there is no third round.
    auto again = guard([this, out] { connected() ? downloadRoad(true, out) : storedCopyRoad(true, out); });
    // Versions stored for another prefix do not count; without a record for this one there is
    // nothing to load.
    const Json& versions = m_shared.data.contains("versions") ? m_shared.data["versions"] : Json();
    const bool hasEntry = versions.is_object() && versions.contains(m_prefix) && versions[m_prefix].is_object();
    ValueRecord loads;
    if (hasEntry) {
        const Json flat = AssetNames::flatten(versions[m_prefix]);
        for (const auto& [key, version] : flat.items()) {
            if (AssetNames::isSafeName(key)) loads.set(key, Value(loadLocal(key)));
        }
    }
    if (loads.empty()) {
        platform::EventLoop::current().callLater(again);
        return;
    }
    // The callback runs after this function's locals are gone, so it captures its own copy of the
    // versions.
    const Json record = versions;
    PromiseGroup::when(loads).then(
        [this, out, record, again, alive = std::weak_ptr<bool>(m_alive)](const Value& groupValue) {
            if (auto a = alive.lock(); !a || !*a) return;
            auto group = groupValue.as<PromiseGroup>();
            ValueRecord result{{"versions", Value(record)}};
            for (const auto& [key, value] : group->results()) {
                std::optional<Value> checked = accept(key, value);
                // One refused file discards the whole set, so stored files are not mixed with
                // those of another source.
                if (!checked) {
                    again();
                    return;
                }
                result.set(stem(key), std::move(*checked));
            }
            group->setResults(std::move(result));
            out.resolve(groupValue);
        },
        [again](const Value&) { again(); });
}

// The last source: it loads the packaged JSON and AMF3 files without consulting a version list. A
// failure here rejects the load with kUnavailable.
void ConfigAPIApp::packagedRoad(Deferred out) {
    m_parent = m_packagedFolder;
    std::vector<std::string> files;
    std::error_code ec;
    if (!m_packagedFolder.empty()) {
        // The error code forms keep an unreadable folder from throwing; the walk stops and
        // whatever was found so far is used.
        for (fs::directory_iterator it(m_packagedFolder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::string ext = AssetNames::extension(name);
            if (it->is_regular_file(ec) && AssetNames::isSafeName(name) && (ext == "json" || ext == "amf")) {
                files.push_back(name);
            }
        }
    }
    // Directory order is unspecified, so sorting makes the load and check order the same on each
    // run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        m_appLog->error("load: no packaged configuration");
        out.reject(Value(kUnavailable));
        return;
    }
    ValueRecord loads;
    // Already keyed by stem, the form the other roads convert to, so the group can be handed out
    // without rebuilding its results. No separate "versions" entry is added.
    for (const std::string& name : files) loads.set(stem(name), Value(loadLocal(name)));
    PromiseGroup::when(loads).then(
        [this, files, out, alive = std::weak_ptr<bool>(m_alive)](const Value& groupValue) {
            if (auto a = alive.lock(); !a || !*a) return;
            // The packaged files pass the same record check as every other source.
            auto group = groupValue.as<PromiseGroup>();
            for (const std::string& name : files) {
                if (!accept(name, group->result(stem(name)))) {
                    m_appLog->error("load:", kUnavailable);
                    out.reject(Value(kUnavailable));
                    return;
                }
            }
            out.resolve(groupValue);
        },
        [this, out, alive = std::weak_ptr<bool>(m_alive)](const Value&) {
            // Only the log line needs the living object. The rejection stays outside the check, so
            // the caller is answered even if the loader is gone.
            if (auto a = alive.lock(); a && *a) m_appLog->error("load:", kUnavailable);
            out.reject(Value(kUnavailable));
        });
}

}
