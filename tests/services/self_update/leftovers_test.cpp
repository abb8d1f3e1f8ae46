/*
 * Checks the removal of files that earlier self-updates left beside the launcher program, both as
 * a single pass and as the cleanup done at every start. Each test fills a temporary folder with
 * leftovers and unrelated names, runs the code with process number 5 and compares the names that
 * remain. The cleanup is first given time to finish and then checked at once, to show that its
 * first pass is already over when the call returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/files.hpp"
#include "self_update/leftovers.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// A set, because a directory is listed in no fixed order.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

}  // namespace

namespace {

// The number must match as a whole: for process 5, update-5 and update-5-0 stay while update-50
// goes. A bare ".old" without a dash is no leftover, and a folder stays even when its name fits,
// without changing the result AllRemoved.
TEST(UpdateLeftovers, OnePassRemovesOldAndUpdateFilesButThisRunsOwn) {
    support::TempDir dir;
    for (const char* name : {"torvane-launcher.old-1", "torvane-launcher.update-77", "torvane-launcher.update-5",
                             "torvane-launcher.update-5-0", "torvane-launcher.update-77-2", "torvane-launcher.update-50",
                             "torvane-launcher", "other.old-1", "torvane-launcher.old"})
        put(dir / name, "x");
    fs::create_directories(dir / "torvane-launcher.old-dir" / "inside");
    EXPECT_EQ(self_update::remove_update_leftovers(dir.path(), "torvane-launcher", 5),
              self_update::LeftoverPass::AllRemoved);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"torvane-launcher", "torvane-launcher.update-5", "torvane-launcher.update-5-0",
                                           "other.old-1", "torvane-launcher.old", "torvane-launcher.old-dir"}));
    // A folder that cannot be listed gives a result of its own, apart from a pass that found
    // nothing to remove.
    EXPECT_EQ(self_update::remove_update_leftovers(dir / "missing", "torvane-launcher", 5), self_update::LeftoverPass::Unlisted);
}

// Every start tidies beside the program, whatever left the files there.
TEST(UpdateLeftovers, EveryStartSweepsBesideTheProgram) {
    support::TempDir dir;
    const auto exe = dir / "torvane-launcher";
    for (const char* name : {"torvane-launcher", "torvane-launcher.old-1-0", "torvane-launcher.update-12"})
        put(dir / name, "x");
    const self_update::LeftoverTiming quick{10, std::chrono::milliseconds(10)};
    EXPECT_TRUE(self_update::start_update_leftover_cleanup(exe, 5, quick));
    // Waits for at most 500 rounds of 10 ms, about 5 seconds, and stops as soon as one name is
    // left.
    for (int i = 0; i < 500 && names_in(dir.path()).size() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"torvane-launcher"});
    EXPECT_FALSE(self_update::start_update_leftover_cleanup("torvane-launcher", 5, quick)) << "no folder";
}

// A short command ends before a background thread would have looked: the
// first pass is over when the start goes on, with no thread for a pass that
// removed everything.
TEST(UpdateLeftovers, TheFirstPassIsOverWhenTheStartGoesOn) {
    support::TempDir dir;
    const auto exe = dir / "torvane-launcher";
    for (const char* name : {"torvane-launcher", "torvane-launcher.old-3-0", "torvane-launcher.update-9", "torvane-launcher.update-5"})
        put(dir / name, "x");
    EXPECT_TRUE(self_update::start_update_leftover_cleanup(exe, 5, {10, std::chrono::milliseconds(10)}));
    // Compared without waiting, so a first pass moved to a background thread would make this fail.
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"torvane-launcher", "torvane-launcher.update-5"}));
}

}  // namespace
