/*
 * Checks a lock that keeps one folder to one thread of one process at a time. A hold is counted
 * per thread, so the holder may take its folder again, while other threads wait in the process and
 * other processes are kept out by a lock file stored outside the folder. The folder is known by a
 * key made from its resolved path, which is what makes different spellings meet at one lock.
 * Blocking is shown with a second thread and a short timed wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "content/folder_lock.hpp"
#include "platform/locks.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using content::FolderLock;

// The try has to run on a new thread, since the calling thread would be let in again by its own
// hold. A guard gained here is dropped before the result comes back, so asking leaves the folder
// as it was.
bool free_for_another_thread(const fs::path& folder) {
    return std::async(std::launch::async, [&] { return FolderLock::try_acquire(folder).has_value(); }).get();
}

TEST(FolderLock, ReentryHoldsUntilTheLastGuardGoes) {
    support::TempDir dir;
    auto first = FolderLock::acquire(dir.path());
    auto again = FolderLock::try_acquire(dir.path());
    ASSERT_TRUE(again.has_value()) << "the holding thread takes its folder again";
    {
        // The moved-to guard ends with this block and gives back one of the two holds. The
        // moved-from one must give back nothing, or the count would reach zero while "again" still
        // holds.
        auto dropped = std::move(first);
    }
    EXPECT_FALSE(free_for_another_thread(dir.path()));
    again.reset();
    EXPECT_TRUE(free_for_another_thread(dir.path()));
}

TEST(FolderLock, ABlockedTakeReturnsWhenTheHolderLetsGo) {
    support::TempDir dir;
    std::optional<FolderLock> held = FolderLock::acquire(dir.path());
    std::promise<void> started;
    auto waiter = std::async(std::launch::async, [&] {
        started.set_value();
        return FolderLock::acquire(dir.path()).key();
    });
    // Waits until the thread is running, so the 50 ms below measure the blocked take and not the
    // start of the thread.
    started.get_future().wait();
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    held.reset();
    EXPECT_EQ(waiter.get(), fs::canonical(dir.path()).string());
}

// flock locks belong to an open file, so a lock file opened here again
// stands for another process.
base::Result<platform::LockFile> other_process_locks(const fs::path& folder) {
    return platform::open_locked(content::folder_lock_file(folder), platform::LockMode::Exclusive);
}

TEST(FolderLock, OtherProcessesAreKeptOutAndWaitedFor) {
    support::TempDir dir;
    {
        // Two holds on one thread share a single file lock. Both must be gone at the end of the
        // block, or the next lock from outside would be refused.
        auto held = FolderLock::acquire(dir.path());
        auto again = FolderLock::acquire(dir.path());
        auto other = other_process_locks(dir.path());
        ASSERT_FALSE(other) << "a held folder is locked for other processes";
        // The refusal must be told apart from a real file error, as only a lock held elsewhere is
        // worth waiting for.
        EXPECT_TRUE(platform::lock_would_block(other.error()));
    }
    std::optional<platform::LockFile> other = other_process_locks(dir.path()).value();

    // This thread has no hold of its own now, so re-entry doesn't help: the file lock decides.
    EXPECT_FALSE(FolderLock::try_acquire(dir.path()).has_value());
    EXPECT_FALSE(free_for_another_thread(dir.path()));
    std::promise<void> started;
    auto waiter = std::async(std::launch::async, [&] {
        started.set_value();
        return FolderLock::acquire(dir.path()).key();
    });
    started.get_future().wait();
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    other.reset();
    EXPECT_EQ(waiter.get(), fs::canonical(dir.path()).string());
    // A refused try left no hold behind in this process.
    EXPECT_TRUE(free_for_another_thread(dir.path()));

    // A folder not made yet is locked in the process only, and not made by the lock.
    auto missing = FolderLock::acquire(dir / "not-yet");
    EXPECT_FALSE(fs::exists(dir / "not-yet"));
}

TEST(FolderLock, NothingIsLeftInTheFolderAndTheLockGoesWithTheLastHold) {
    support::TempDir dir;
    // The path is worked out without taking the lock, so it can be checked before, during and
    // after a hold.
    const auto lock = content::folder_lock_file(dir.path());
    ASSERT_FALSE(lock.empty());
    EXPECT_NE(lock.parent_path(), dir.path());
    EXPECT_EQ(content::folder_lock_file(dir / "."), lock) << "one lock however the folder is reached";
    {
        auto held = FolderLock::acquire(dir.path());
        EXPECT_TRUE(fs::exists(lock));
        EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing of the launcher's in the player's folder";
    }
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FolderLock, OneFolderWrittenManyWaysIsOneKey) {
    support::TempDir dir;
    fs::create_directories(dir / "instance");
    fs::create_symlink(dir / "instance", dir / "link");
    const auto key = content::folder_lock_key(dir / "instance");
    EXPECT_EQ(content::folder_lock_key(dir.path().string() + "/instance/"), key);
    EXPECT_EQ(content::folder_lock_key(dir.path().string() + "//instance"), key);
    EXPECT_EQ(content::folder_lock_key(dir / "link"), key);
    // "sub" was never made, so the key has to fold "sub/.." away without walking through it.
    EXPECT_EQ(content::folder_lock_key(dir / "sub/../instance"), key);
    // Linux names are case-sensitive: another spelling is another folder.
    EXPECT_NE(content::folder_lock_key(dir / "Instance"), key);

    // Held through the link and tried by the real name: equal keys must also mean one lock in
    // practice.
    auto held = FolderLock::acquire(dir / "link/");
    EXPECT_FALSE(free_for_another_thread(dir / "instance"));
}

// The part that exists is resolved and the missing rest is added as text, without its trailing
// slash. A relative path starts from the current folder, so its key depends on where the process
// runs.
TEST(FolderLock, MissingFoldersAreKeyedByTheirAbsolutePath) {
    support::TempDir dir;
    EXPECT_EQ(content::folder_lock_key(dir / "not-yet/"), fs::canonical(dir.path()).string() + "/not-yet");
    EXPECT_EQ(content::folder_lock_key("/no/such/Folder"), "/no/such/Folder");
    EXPECT_EQ(content::folder_lock_key("relative-not-there"), (fs::current_path() / "relative-not-there").string());
}

// Works on text alone, so Windows paths can be checked on Linux. The UNC form can't just lose its
// prefix: \\?\UNC\server becomes \\server, with the two leading backslashes put back.
TEST(FolderLock, ExtendedLengthPrefixesAreDropped) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(\\?\C:\Games\one)", R"(C:\Games\one)"},
        {R"(\\?\UNC\server\share\x)", R"(\\server\share\x)"},
        {R"(\\server\share\x)", R"(\\server\share\x)"},
        {R"(C:\Games\one)", R"(C:\Games\one)"},
        {"/home/a", "/home/a"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(content::strip_extended_prefix(text), want) << text;
}

}  // namespace
