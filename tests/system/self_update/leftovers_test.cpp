/*
 * Fills a temporary folder with names on both sides of what the clean-up may remove, runs one pass
 * for run number 5, and compares what is left with the expected set.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/files.hpp"
#include "self_update/leftovers.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

}  // namespace

namespace {

TEST(UpdateLeftovers, OnePassRemovesOldAndUpdateFilesButThisRunsOwn) {
    support::TempDir dir;
    // The number is matched whole, not as a prefix: with 5, update-5 and update-5-0 stay, while
    // update-50 and update-77-2 go.
    for (const char* name : {"torvane-launcher.old-1", "torvane-launcher.update-77", "torvane-launcher.update-5",
                             "torvane-launcher.update-5-0", "torvane-launcher.update-77-2", "torvane-launcher.update-50",
                             "torvane-launcher", "other.old-1", "torvane-launcher.old"})
        put(dir / name, "x");
    // A folder stays even though its name matches, and the pass still answers AllRemoved.
    fs::create_directories(dir / "torvane-launcher.old-dir" / "inside");
    EXPECT_EQ(self_update::remove_update_leftovers(dir.path(), "torvane-launcher", 5),
              self_update::LeftoverPass::AllRemoved);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"torvane-launcher", "torvane-launcher.update-5", "torvane-launcher.update-5-0",
                                           "other.old-1", "torvane-launcher.old", "torvane-launcher.old-dir"}));
    // A folder that can't be listed has an answer of its own.
    EXPECT_EQ(self_update::remove_update_leftovers(dir / "missing", "torvane-launcher", 5), self_update::LeftoverPass::Unlisted);
}

}  // namespace
