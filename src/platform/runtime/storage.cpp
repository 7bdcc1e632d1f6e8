/*
 * Files are replaced through a temporary sibling, fsync and rename, so a reader finds the old
 * content or the new, not a mix. Background writes and removals go to StorageWriter, which calls
 * the same functions on its own thread. readFile asks that writer first, so a save can be read
 * back before it reaches the disk. Errors travel as text, empty on success, and the directory and
 * test fault belong to the current loop.
 */
#include "platform/runtime/storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/storage_writer.hpp"

namespace platform {

namespace {

// The start-up's (or a test's) storage directory and write fault, kept by the current loop.
struct StorageSettings {
    // Empty means the default directory, worked out again at each call of storageDirectory.
    std::filesystem::path directory;
    std::function<bool(AtomicWriteStep)> fault;
};

StorageSettings& settings() { return EventLoop::current().attachments().get<StorageSettings>(); }

std::filesystem::path& configuredDirectory() { return settings().directory; }

std::function<bool(AtomicWriteStep)>& writeFault() { return settings().fault; }

std::string errnoText(const char* what, int code) {
    return std::string(what) + ": " + std::generic_category().message(code);
}

// Writes all of `bytes`, resuming after signals and short writes.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal came before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; best effort, as some file systems refuse it.
void syncDirectory(const std::filesystem::path& directory) {
    // A path without a parent folder lies in the working directory, which is then the one to sync.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}

std::filesystem::path defaultStorageDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is passed over as if unset. With /data the result is
    // /data/zelmo-runner.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "zelmo-runner";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "zelmo-runner";
    // With neither variable set, the folder is relative to the working directory.
    return std::filesystem::path("zelmo-runner");
}

std::filesystem::path storageDirectory() {
    const std::filesystem::path& configured = configuredDirectory();
    return configured.empty() ? defaultStorageDirectory() : configured;
}

void setStorageDirectory(std::filesystem::path directory) {
    // Uses existing() and not current(), so that no writer thread is started merely to find its
    // queue empty.
    if (StorageWriter* writer = StorageWriter::existing()) writer->drain();
    configuredDirectory() = std::move(directory);
}

void setAtomicWriteFaultForTesting(std::function<bool(AtomicWriteStep)> fault) { writeFault() = std::move(fault); }

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    return writeFileAtomicallyWithFault(path, bytes, writeFault());
}

void writeFileInBackground(const std::filesystem::path& path, std::string bytes, WriteDone done) {
    // The fault is looked up here, on the loop's thread, and travels with the job; the writer's
    // thread does not consult the loop's settings.
    StorageWriter::current().write(path, std::move(bytes), std::move(done), writeFault());
}

void removeFileInBackground(const std::filesystem::path& path, WriteDone done) {
    // No content stands for a removal, which shares the queue with the writes and so keeps its
    // place among them.
    StorageWriter::current().write(path, std::nullopt, std::move(done));
}

void drainBackgroundWrites() {
    if (StorageWriter* writer = StorageWriter::existing()) writer->drain();
}

std::string writeFileAtomicallyWithFault(const std::filesystem::path& path, std::string_view bytes,
                                         const std::function<bool(AtomicWriteStep)>& fault) {
    auto faultAt = [&fault](AtomicWriteStep step) { return fault && fault(step); };
    const std::filesystem::path directory = path.parent_path();
    if (!directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        if (ec) return "create " + directory.string() + ": " + ec.message();
    }
    // One fixed temporary name per file: one file is never written twice at once (the loop's
    // own writes and the storage writer's go to different files), and a crash leaves at most
    // this one stray file, replaced by the next save.
    std::filesystem::path temp = path;
    // Kept in the target's own folder, so the rename stays within one file system, where it can
    // replace the file in one step: save.json is written as save.json.tmp.
    temp += ".tmp";

    // An injected fault sets errno and yields -1 like a real failure, so both take the same error
    // path.
    const int fd = faultAt(AtomicWriteStep::Open)
                       ? (errno = EACCES, -1)
                       : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errnoText(("open " + temp.string()).c_str(), errno);

    // For failures while fd is still open. The error code comes in as a value because close and
    // unlink may change errno.
    auto fail = [&](const char* what, int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        return errnoText((std::string(what) + " " + temp.string()).c_str(), code);
    };
    if (faultAt(AtomicWriteStep::Write)) {
        (void)writeAll(fd, bytes.substr(0, bytes.size() / 2));
        return fail("write", EIO);
    }
    if (!writeAll(fd, bytes)) return fail("write", errno);
    if (faultAt(AtomicWriteStep::Sync)) return fail("fsync", EIO);
    // The bytes must be on the disk before the rename; otherwise a crash could leave the new name
    // on incomplete content.
    if (::fsync(fd) != 0) return fail("fsync", errno);
    // Handled apart from `fail`, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return errnoText(("close " + temp.string()).c_str(), code);
    }
    // Up to here `path` is untouched, so each earlier failure has only the temporary file to clean
    // up.
    const int renamed = faultAt(AtomicWriteStep::Rename) ? (errno = EIO, -1) : ::rename(temp.c_str(), path.c_str());
    if (renamed != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return errnoText(("rename " + temp.string()).c_str(), code);
    }
    syncDirectory(directory);
    return {};
}

FileRead readFile(const std::filesystem::path& path) {
    FileRead result;
    if (StorageWriter* writer = StorageWriter::existing()) {
        // Two layers of optional: an empty outer one means nothing is queued and the disk decides;
        // an empty inner one means a removal is queued, so the file counts as gone even if it is
        // still on the disk.
        if (auto queued = writer->pending(path)) {
            result.found = queued->has_value();
            if (result.found) result.bytes = std::move(**queued);
            return result;
        }
    }
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return result;
    result.found = true;
    if (!std::filesystem::is_regular_file(status)) {
        result.error = path.string() + " is not a file";
        return result;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = path.string() + ": " + ec.message();
        return result;
    }
    // Checked before the buffer is made, so a huge file costs no memory. Exactly 64 MiB (67108864
    // bytes) is still accepted.
    if (size > kMaxReadBytes) {
        result.error = path.string() + " is too large";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = errnoText(("open " + path.string()).c_str(), errno);
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(result.bytes.data(), static_cast<std::streamsize>(size));
    // The file can shrink between the size query and the read. The partial content is dropped, so
    // a caller does not take it for the whole file.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        result.error = "read " + path.string() + ": the file is shorter than announced";
        result.bytes.clear();
    }
    return result;
}

std::string removeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // For a missing file this returns false and leaves `ec` clear, which gives the empty text of a
    // success.
    std::filesystem::remove(path, ec);
    return ec ? "remove " + path.string() + ": " + ec.message() : std::string();
}

}
