#include "platform/runtime/storage.hpp"
#include "support/manual_loop.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "storage_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        platform::setAtomicWriteFaultForTesting({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::ManualLoop m_loop;  // the storage settings are the loop's
    fs::path m_dir;
};

TEST_F(StorageTest, AtomicWriteReplacesTheFileAndCreatesFolders) {
    const fs::path path = m_dir / "a" / "b" / "store.json";
    EXPECT_EQ(platform::writeFileAtomically(path, "first"), "");
    EXPECT_EQ(platform::writeFileAtomically(path, "second, longer"), "");
    EXPECT_EQ(contentOf(path), "second, longer");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

    const platform::FileRead read = platform::readFile(path);
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.bytes, "second, longer");
}

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path path = m_dir / "store.json";
    ASSERT_EQ(platform::writeFileAtomically(path, "old content"), "");
    struct Case {
        const char* name;
        platform::AtomicWriteStep step;
    } cases[] = {
        {"open", platform::AtomicWriteStep::Open},
        {"write, half done", platform::AtomicWriteStep::Write},
        {"sync", platform::AtomicWriteStep::Sync},
        {"rename", platform::AtomicWriteStep::Rename},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::setAtomicWriteFaultForTesting([&](platform::AtomicWriteStep s) { return s == c.step; });
        EXPECT_NE(platform::writeFileAtomically(path, "new content that never lands"), "");
        EXPECT_EQ(contentOf(path), "old content");
        EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    }
    // A real failure: the folder cannot be made, as a file stands in its way.
    platform::setAtomicWriteFaultForTesting({});
    ASSERT_EQ(platform::writeFileAtomically(m_dir / "blocker", "x"), "");
    EXPECT_NE(platform::writeFileAtomically(m_dir / "blocker" / "store.json", "x"), "");
}

TEST_F(StorageTest, ReadAndRemove) {
    const platform::FileRead missing = platform::readFile(m_dir / "none.json");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.error, "");

    fs::create_directory(m_dir / "folder.json");
    const platform::FileRead folder = platform::readFile(m_dir / "folder.json");
    EXPECT_TRUE(folder.found);
    EXPECT_NE(folder.error, "");

    EXPECT_EQ(platform::removeFile(m_dir / "none.json"), "");  // nothing to remove is fine
    ASSERT_EQ(platform::writeFileAtomically(m_dir / "x.json", "{}"), "");
    EXPECT_EQ(platform::removeFile(m_dir / "x.json"), "");
    EXPECT_FALSE(fs::exists(m_dir / "x.json"));
}

TEST_F(StorageTest, StorageDirectory) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(platform::defaultStorageDirectory(), fs::path("/data/home/zelmo-runner"));
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(platform::defaultStorageDirectory(), fs::path(home) / ".local/share/zelmo-runner");
    }
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }

    platform::setStorageDirectory(m_dir);
    EXPECT_EQ(platform::storageDirectory(), m_dir);
    platform::setStorageDirectory({});
    EXPECT_EQ(platform::storageDirectory(), platform::defaultStorageDirectory());
}

}  // namespace
