/*
 * Runs file writes, reads and removals against a temporary folder and compares what they report
 * with what is on the disk. The direct calls answer an empty string for success and an error text
 * otherwise; the background calls queue their work and hand the same kind of text to a callback
 * while the loop is drained. Failures are staged through a hook that is asked at a write step
 * whether that step should fail. Background tests therefore queue first, then drain or close the
 * loop, and look at the disk last.
 */
#include "platform/runtime/storage.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
protected:
    // An empty function clears the fault. Googletest runs this after a failed ASSERT too, and
    // before the members are destroyed, so the loop still exists here.
    void TearDown() override { platform::setAtomicWriteFaultForTesting({}); }
    // Goes straight to the disk. platform::readFile would not do, as it can answer from content
    // that is still queued.
    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The default iterator marks the end of the stream. A file that cannot be opened gives an
        // empty string, so this cannot tell a missing file from an empty one.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing_support::ManualLoop m_loop;  // the storage settings are the loop's
    testing_support::TempDir m_tmp{"storage"};
    // Initialised from m_tmp, so it must stay declared below it.
    fs::path m_dir = m_tmp.path;
};

TEST_F(StorageTest, AtomicWriteReplacesTheFileAndCreatesFolders) {
    const fs::path path = m_dir / "a" / "b" / "store.json";
    EXPECT_EQ(platform::writeFileAtomically(path, "first"), "");
    // The first write had to create both folders; this one finds the file in place and must
    // replace its content.
    EXPECT_EQ(platform::writeFileAtomically(path, "second, longer"), "");
    EXPECT_EQ(contentOf(path), "second, longer");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

    const platform::FileRead read = platform::readFile(path);
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.bytes, "second, longer");
}

// Fails the write at one step after another. Whichever step fails, the caller gets an error, the
// old content stays readable and no .tmp file is left beside it.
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
        // Holds c by reference, which works because cases outlives the loop. Setting the hook
        // again replaces the fault of the previous round.
        platform::setAtomicWriteFaultForTesting([&](platform::AtomicWriteStep s) { return s == c.step; });
        EXPECT_NE(platform::writeFileAtomically(path, "new content that never lands"), "");
        EXPECT_EQ(contentOf(path), "old content");
        EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    }
    // A real failure: the folder cannot be made, as a file stands in its way.
    platform::setAtomicWriteFaultForTesting({});
    ASSERT_EQ(platform::writeFileAtomically(m_dir / "blocker", "x"), "");
    // No hook is needed here: "blocker" is a plain file, so it cannot serve as the parent folder
    // of store.json.
    EXPECT_NE(platform::writeFileAtomically(m_dir / "blocker" / "store.json", "x"), "");
}

TEST_F(StorageTest, ReadAndRemove) {
    // A missing file is no error: found is false and the error stays empty, so a caller can tell a
    // first run from a broken read.
    const platform::FileRead missing = platform::readFile(m_dir / "none.json");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.error, "");

    fs::create_directory(m_dir / "folder.json");
    // Something stands at this path but cannot be read as a file, so found is true and the error
    // is set. Callers need both fields.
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
    // Copied before the first setenv, which may invalidate the pointer from getenv. Later oldXdg
    // is tested for null but not read through.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(platform::defaultStorageDirectory(), fs::path("/data/home/zelmo-runner"));
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    const char* home = std::getenv("HOME");
    // Without a home folder there is no expected path to compare with, so the check is skipped.
    if (home && *home) {
        EXPECT_EQ(platform::defaultStorageDirectory(), fs::path(home) / ".local/share/zelmo-runner");
    }
    // An unset variable is not the same as an empty one, so the null pointer decides between
    // restoring and unsetting.
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }

    platform::setStorageDirectory(m_dir);
    EXPECT_EQ(platform::storageDirectory(), m_dir);
    // An empty path drops the chosen folder and brings the default back.
    platform::setStorageDirectory({});
    EXPECT_EQ(platform::storageDirectory(), platform::defaultStorageDirectory());
}

}

namespace {

using platform::AtomicWriteStep;

TEST_F(StorageTest, BackgroundWritesLandInOrderAndAreReadWhileWaiting) {
    const fs::path a = m_dir / "a.json";
    const fs::path b = m_dir / "b.json";
    std::vector<std::string> outcomes;
    // Makes a callback that records its label, a colon and the error. A success on "a" is stored
    // as "a:", so a last character other than the colon means failure.
    auto note = [&outcomes](const char* what) {
        return [&outcomes, what](const std::string& error) { outcomes.push_back(std::string(what) + ":" + error); };
    };
    // A burst on one file, another file between, then a removal of the first queued last.
    for (int i = 1; i <= 50; ++i) platform::writeFileInBackground(a, "a" + std::to_string(i), note("a"));
    platform::writeFileInBackground(b, "b1", note("b"));
    platform::FileRead seen = platform::readFile(a);
    EXPECT_TRUE(seen.found);
    EXPECT_EQ(seen.bytes, "a50") << "a read sees the last queued content at once";

    m_loop.drain();  // waits for the outcomes, which come through the loop
    EXPECT_EQ(contentOf(a), "a50");
    EXPECT_EQ(contentOf(b), "b1");
    // 50 writes to a and 1 to b: a write overtaken by a later one on the same file still reports
    // its outcome.
    ASSERT_EQ(outcomes.size(), 51u);
    for (const std::string& o : outcomes) EXPECT_EQ(o.back(), ':') << o;

    // Has no callback, so the removal below adds the one new outcome.
    platform::writeFileInBackground(a, "gone soon");
    platform::removeFileInBackground(a, note("rm"));
    // The queued removal counts for readers at once, before the loop is drained.
    EXPECT_FALSE(platform::readFile(a).found);
    m_loop.drain();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(outcomes.back(), "rm:");
}

TEST_F(StorageTest, BackgroundWriteFailureReachesTheCallerAndKeepsTheOldFile) {
    const fs::path path = m_dir / "store.json";
    ASSERT_EQ(platform::writeFileAtomically(path, "good"), "");
    for (auto step : {AtomicWriteStep::Open, AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        platform::setAtomicWriteFaultForTesting([step](AtomicWriteStep s) { return s == step; });
        // Neither a success, which gives an empty text, nor a real error, so a callback that did
        // not run can be told apart.
        std::string error = "not called";
        platform::writeFileInBackground(path, "half", [&error](const std::string& e) { error = e; });
        platform::setAtomicWriteFaultForTesting({});  // the fault in force when it was queued counts
        m_loop.drain();
        EXPECT_FALSE(error.empty() || error == "not called") << static_cast<int>(step);
        EXPECT_EQ(contentOf(path), "good");
    }
    EXPECT_FALSE(fs::exists(m_dir / "store.json.tmp"));
}

// Works without the fixture because the loop has to close in the middle of the test. The folder is
// declared outside the inner block so that it is still there when the closing loop writes, and the
// last of the 20 values, "19", must be what stays.
TEST(StorageWriter, ClosingTheLoopWritesWhatIsStillQueued) {
    testing_support::TempDir dir{"writer"};
    {
        testing_support::ManualLoop loop;
        for (int i = 0; i < 20; ++i) platform::writeFileInBackground(dir.path / "last.json", std::to_string(i));
    }  // no drain: the loop closing finishes the writes
    std::ifstream in(dir.path / "last.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "19");
}

}
