#pragma once
#include <filesystem>
#include <string>

#include "platform/runtime/storage.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

// A temporary folder as the local stores' storage directory, removed afterwards. A setting of the
// current loop: made after the test's loop, and gone before it.
struct TempStorage : TempDir {
    // `base`: where the folder goes; the long property test puts it in memory (/dev/shm) where
    // there is such a place, so that flushing each store costs nothing.
    explicit TempStorage(const std::filesystem::path& base = ::testing::TempDir(), const std::string& stem = "server")
        : TempDir(stem, std::filesystem::is_directory(base) ? base : std::filesystem::path(::testing::TempDir())) {
        platform::setStorageDirectory(path);
    }
    ~TempStorage() {
        platform::setAtomicWriteFaultForTesting({});
        platform::setStorageDirectory({});
    }
    TempStorage(const TempStorage&) = delete;
    TempStorage& operator=(const TempStorage&) = delete;
};

}
