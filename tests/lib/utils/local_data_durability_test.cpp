// A store survives its writer being killed at any moment: a child process saves one store in
// a loop, growing and shrinking it, and is killed with SIGKILL after a random pause, a few
// hundred times over; after each kill the file holds one whole state, the last or an earlier
// one, never a torn or empty one, and nothing had to be kept aside. Each child first waits
// for one save to be on the disk, so every kill lands while saves are going on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "lib/utils/local_data.hpp"
#include "platform/runtime/json_reader.hpp"
#include "platform/runtime/storage.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_dir.hpp"

namespace {

using lib::Json;
using lib::LocalData;

// State n: its number, a text whose length and letter follow from n (a few bytes to a few
// pages, so writes of every size are cut), and a list that repeats n.
Json stateOf(long n) {
    const auto size = static_cast<std::size_t>(8 + (n * 7919) % 20000);
    return Json{
        {"n", n}, {"text", std::string(size, static_cast<char>('a' + n % 26))}, {"list", Json::array({n, n, n})}};
}

// Saves the next state, tells the parent through `ready` once it is on the disk, then saves
// on and on until killed.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int ready) {
    testing_support::ManualLoop loop;
    platform::setStorageDirectory(dir);
    LocalData store("profile");
    long n = store.data.contains("n") && store.data["n"].is_number_integer() ? store.data["n"].get<long>() : 0;
    store.data = stateOf(++n);
    (void)store.save();
    platform::drainBackgroundWrites();
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(1);
    for (;;) {
        store.data = stateOf(++n);
        (void)store.save();
        // Now and then wait for the disk, as a save that must be durable does.
        if (n % 16 == 0) platform::drainBackgroundWrites();
    }
}

TEST(LocalDataDurability, AKilledWriterLeavesTheLastOrAnEarlierWholeState) {
    testing_support::TempDir dir("durable");
    {
        testing_support::ManualLoop loop;
        ASSERT_EQ(platform::writeFileAtomically(dir.path / "profile.json", stateOf(0).dump()), "");
    }
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> pauseUs(0, 4000);
    long last = 0;
    constexpr int kKills = 300;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            saveForever(dir.path, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        const bool started = ::read(pipeEnds[0], &byte, 1) == 1;
        ::close(pipeEnds[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started && WIFSIGNALED(status)) << "the writer ended by itself at kill " << kill;

        testing_support::ManualLoop loop;
        platform::FileRead read = platform::readFile(dir.path / "profile.json");
        ASSERT_TRUE(read.found && read.error.empty()) << "kill " << kill;
        platform::JsonRead parsed = platform::JsonReader::read(read.bytes, LocalData::kLimits);
        ASSERT_TRUE(parsed.ok()) << "kill " << kill << ": torn file (" << parsed.error << ")";
        ASSERT_TRUE(parsed.value.contains("n") && parsed.value["n"].is_number_integer()) << "kill " << kill;
        const long n = parsed.value["n"].get<long>();
        ASSERT_EQ(parsed.value, stateOf(n)) << "kill " << kill << ": not a whole state";
        // Each child put one state on the disk before its kill: the file can only have moved on.
        ASSERT_GT(n, last) << "kill " << kill << ": went back to or past a state already on the disk";
        last = n;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        EXPECT_EQ(entry.path().filename().string().find(LocalData::kUnreadableMark), std::string::npos);
    }
}

}
