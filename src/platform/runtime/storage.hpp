#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The app's storage directory and the file operations the local stores, the configuration
// copies and the download caches need. Everything runs on the loop's thread but the local
// stores' writes, which the storage writer makes; the directory and the test fault below are
// settings of the current loop.

// Where the app keeps its files: the directory set by the start-up (or a test), else
// $XDG_DATA_HOME/zelmo-runner, else ~/.local/share/zelmo-runner.
std::filesystem::path storageDirectory();
// An empty path goes back to the default. The writes queued for the old folder land first.
void setStorageDirectory(std::filesystem::path directory);
std::filesystem::path defaultStorageDirectory();

// Replaces `path` with `bytes` as one step: the bytes go to a temporary file beside it, are
// flushed to the disk, and the temporary file is renamed over `path`. A failure at any step
// leaves the old file whole. Creates missing parent folders. Returns an empty text on success,
// else what went wrong.
[[nodiscard]] std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same on the storage writer's thread (see StorageWriter), for the local stores: returns at
// once; `done`, when given, runs on the loop with "" once the bytes are durable, or the error.
// A later write (or removal) of the same file that comes while this one still waits replaces
// it. readFile sees the queued content at once.
using WriteDone = std::function<void(const std::string& error)>;
void writeFileInBackground(const std::filesystem::path& path, std::string bytes, WriteDone done = {});
// Removes the file in its turn after the writes queued before.
void removeFileInBackground(const std::filesystem::path& path, WriteDone done = {});
// Blocks until every queued write of the current loop is on the disk.
void drainBackgroundWrites();

struct FileRead {
    bool found = false;  // false with an empty error: there is no such file
    std::string bytes;
    std::string error;  // set when the file exists but could not be read
};
// The whole content of a file, refused past kMaxReadBytes; a write still queued for it is
// what is read.
FileRead readFile(const std::filesystem::path& path);
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

// Removes a file; a file that is not there is no error. Returns the error text or "".
[[nodiscard]] std::string removeFile(const std::filesystem::path& path);

// Test hook: the steps of writeFileAtomically, and a fault that fails the steps it returns
// true for (a failed write step leaves half the bytes in the temporary file, as a crash
// would). An empty function removes the fault.
enum class AtomicWriteStep { Open, Write, Sync, Rename };
void setAtomicWriteFaultForTesting(std::function<bool(AtomicWriteStep)> fault);

// writeFileAtomically under a given fault instead of the loop's (the writer thread has none).
[[nodiscard]] std::string writeFileAtomicallyWithFault(const std::filesystem::path& path, std::string_view bytes,
                                                       const std::function<bool(AtomicWriteStep)>& fault);

}
