// Descriptor-based tree work: removal never follows a link.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files.hpp"
#include "platform/walk.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// The tree mixes nested folders, a link to a folder, a link to a file and a fifo, with both link
// targets outside it, so following either link would damage kept.
TEST(FolderRemoveTree, RemovesEverythingBelowButNothingALinkPointsTo) {
    support::TempDir dir;
    fs::create_directories(dir / "kept");
    ASSERT_TRUE(platform::write_atomically(dir / "kept" / "world.dat", "keep"));
    fs::create_directories(dir / "tree" / "a" / "b");
    ASSERT_TRUE(platform::write_atomically(dir / "tree" / "a" / "b" / "f", "x"));
    fs::create_directory_symlink(dir / "kept", dir / "tree" / "a" / "to-kept");
    fs::create_symlink(dir / "kept" / "world.dat", dir / "tree" / "file-link");
    // A fifo is neither a file nor a folder, and opening one can block until the other end is
    // opened.
    ASSERT_EQ(::mkfifo((dir / "tree" / "fifo").c_str(), 0600), 0);

    auto parent = platform::Folder::open(dir.path());
    ASSERT_TRUE(parent) << parent.error().message();
    ASSERT_TRUE(parent->remove_tree("tree"));
    // symlink_status looks at the link itself; a plain exists would call a dangling link absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "tree")));
    EXPECT_EQ(*platform::read_bytes(dir / "kept" / "world.dat"), "keep");
    // A link given as the tree itself goes as a link; a missing name is no error.
    fs::create_directory_symlink(dir / "kept", dir / "link");
    EXPECT_TRUE(parent->remove_tree("link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
    EXPECT_TRUE(fs::exists(dir / "kept" / "world.dat"));
    EXPECT_TRUE(parent->remove_tree("missing"));
}

}  // namespace
