/*
 * Checks change_file, which locks a file, hands its current text to a function, and writes back
 * what that returns. The lock is a separate file beside the target, so launchers and threads take
 * turns and no change is lost. The tests cover many writers at once, waiting and giving up,
 * refused changes, a link in place of the lock file, and a missing folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// symlink_status looks at the entry itself, so a link with no target still counts as present.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Appends one line to what the file holds.
platform::Change append(std::string line) {
    // A file that does not exist arrives as nullopt and is treated as empty. The result is the
    // whole new content, not just the added line.
    return [line = std::move(line)](const std::optional<std::string>& current) -> base::Result<std::optional<std::string>> {
        return current.value_or("") + line + "\n";
    };
}

TEST(FileChange, ChangesFromManyThreadsAreAllKept) {
    support::TempDir temp;
    const auto file = temp / "list.txt";
    constexpr int threads = 8, rounds = 25;
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            // Each of the 8 threads writes 25 numbers of its own, t * 25 + r: thread 2 in round 3
            // writes 53. Together they cover 0 to 199 once each. The long wait keeps a slow
            // machine from turning contention into a failure.
            for (int r = 0; r < rounds; ++r)
                ASSERT_TRUE(platform::change_file(file, append(std::to_string(t * rounds + r)), {.wait = 60s}));
        });
    for (auto& thread : running) thread.join();
    auto text = platform::read_text(file);
    ASSERT_TRUE(text);
    std::vector<bool> seen(threads * rounds);
    std::size_t lines = 0;
    // Walks the text line by line and marks each number. seen.at throws on a number outside the
    // range, so a garbled line cannot pass unnoticed.
    for (std::size_t at = 0, end; (end = text->find('\n', at)) != std::string::npos; at = end + 1, ++lines)
        seen.at(std::stoul(text->substr(at, end - at))) = true;
    // Both counts are needed: 200 lines rule out extra ones, and 200 marks rule out a lost number
    // hidden by a duplicate.
    EXPECT_EQ(lines, seen.size());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), threads * rounds);
    EXPECT_FALSE(present(platform::change_lock_path(file))) << "the lock file is left behind";
}

TEST(FileChange, WaitsForTheHolderAndThenGivesUpWithTheBusyText) {
    support::TempDir temp;
    const auto file = temp / "settings.json";
    auto held = platform::lock_for_change(file);
    ASSERT_TRUE(held);

    // The lock is held by this same process, so the change must be refused after its wait even
    // when the holder is not another program.
    auto refused = platform::change_file(file, append("late"), {.wait = 150ms});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), file.string() + " is being changed by another launcher; try again");
    EXPECT_EQ(refused.error().os_code(), platform::change_busy_code);
    EXPECT_EQ(refused.error().kind(), base::ErrorKind::LockBusy);
    EXPECT_FALSE(present(file));

    // Let go while the second change waits: it goes on with the file as it is then.
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        // The file is written while the lock is still held, so the waiting change cannot read it
        // earlier. Moving the lock into a local that dies at once then releases it, and the second
        // change must see "first".
        ASSERT_TRUE(platform::write_atomically(file, "first\n"));
        { auto gone = std::move(*held); }
    });
    EXPECT_TRUE(platform::change_file(file, append("second"), {.wait = 10s}));
    release.join();
    EXPECT_EQ(platform::read_text(file).value_or(""), "first\nsecond\n");
}

TEST(FileChange, RefusedChangesAndUnreadableFilesLeaveTheFile) {
    support::TempDir temp;
    const auto file = temp / "accounts.json";
    ASSERT_TRUE(platform::write_atomically(file, "kept"));
    // An error from the function is passed on with its text unchanged, and nothing is written.
    auto refused = platform::change_file(file, [](const std::optional<std::string>&) -> base::Result<std::optional<std::string>> {
        return base::fail("No account Steve.");
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "No account Steve.");
    EXPECT_TRUE(platform::change_file(file, [](const std::optional<std::string>& current) -> base::Result<std::optional<std::string>> {
        EXPECT_EQ(current, "kept");
        // Returning nullopt means there is nothing to change: the call succeeds and the file keeps
        // its content.
        return std::nullopt;
    }));
    EXPECT_EQ(platform::read_text(file).value_or(""), "kept");

    const auto folder = temp / "folder-in-the-way";
    fs::create_directories(folder);
    bool asked = false;
    auto failed = platform::change_file(folder, [&](const std::optional<std::string>&) -> base::Result<std::optional<std::string>> {
        asked = true;
        return std::string("x");
    });
    ASSERT_FALSE(failed);
    // Reading the folder fails before the function is called, so a change is never computed from
    // content that could not be read.
    EXPECT_FALSE(asked);
    EXPECT_EQ(failed.error().message(), folder.string() + ": Is a directory (os error 21)");
}

TEST(FileChange, ALinkAtTheLockFileIsNeverFollowed) {
    support::TempDir temp;
    const auto file = temp / "servers.dat";
    const auto elsewhere = temp / "elsewhere";
    // The link's target does not exist. If opening the lock followed the link, it would create
    // that file, which the check for "elsewhere" would show.
    fs::create_symlink(elsewhere, platform::change_lock_path(file));
    auto refused = platform::change_file(file, append("x"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              platform::change_lock_path(file).string() + ": Too many levels of symbolic links (os error 40)");
    EXPECT_FALSE(present(elsewhere));
    EXPECT_FALSE(present(file));
}

TEST(FileChange, AMissingFolderIsMadeFirst) {
    support::TempDir temp;
    const auto file = temp / "new" / "root" / "servers.json";
    // Neither "new" nor "root" exists, and the lock file lies in the same folder, so the folders
    // have to be made before the lock can be taken.
    ASSERT_TRUE(platform::change_file(file, append("[]")));
    EXPECT_EQ(platform::read_text(file).value_or(""), "[]\n");
}

}  // namespace
