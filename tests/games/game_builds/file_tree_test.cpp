/*
 * Checks the helpers that copy a folder, list files and find native source folders, each on a
 * small tree made in a temporary folder. The three treat links differently: the copy replaces a
 * link with the file it names, the file list shows a link to a folder as a single entry, and the
 * source folder search fails on one. Failures are checked by their text, which begins with the
 * path at fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>

#include "game_builds/game_builds.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace game_builds;

namespace {

// Makes the parent folders as well, so one call is enough for a nested file.
void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

}  // namespace

// A link is copied as the file it names, its contents and mode; a link that
// names a folder or nothing is no file to copy and ends the copy.
TEST(FileTree, CopyTakesLinksAsTheFilesTheyNameAndSkipsTheFolderAsked) {
    support::TempDir dir;
    const fs::path source = dir / "source", copy = dir / "copy";
    put(source / "a.txt", "a");
    put(source / "bin" / "run", "#!/bin/sh\n");
    fs::permissions(source / "bin" / "run", fs::perms(0755));
    put(source / "skip" / "big", "x");
    // The target is relative to the link's own folder, so it names bin/run.
    fs::create_symlink("run", source / "bin" / "file-link");
    put(copy / "bin" / "file-link", "stale");  // an old file in a link's place is replaced

    ASSERT_TRUE(copy_dir_recursive(source, copy, source / "skip"));
    EXPECT_EQ(platform::read_text(copy / "a.txt").value(), "a");
    // The mask leaves only the permission bits, so the whole mode is compared and not just the
    // execute bit.
    EXPECT_EQ(fs::status(copy / "bin" / "run").permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_FALSE(fs::exists(copy / "skip"));
    // is_symlink looks at the entry itself, while the reads and the mode below would also succeed
    // through a link. Only this check tells a real copy from a copied link.
    EXPECT_FALSE(fs::is_symlink(copy / "bin" / "file-link"));
    EXPECT_EQ(platform::read_text(copy / "bin" / "file-link").value(), "#!/bin/sh\n");
    EXPECT_EQ(fs::status(copy / "bin" / "file-link").permissions() & fs::perms::all, fs::perms(0755));

    put(dir / "outside" / "secret", "s");
    // The first link names a folder that exists, the second names nothing. Both end in an error
    // that names the link and not its target.
    for (const auto& [name, target] : {std::pair{"folder-link", dir / "outside"}, {"dangling", dir / "gone"}}) {
        SCOPED_TRACE(name);
        const fs::path linked = dir / name;
        put(linked / "a.txt", "a");
        fs::create_symlink(target, linked / "link");
        const auto copied = copy_dir_recursive(linked, dir / (std::string(name) + "-copy"));
        ASSERT_FALSE(copied);
        EXPECT_TRUE(copied.error().message().starts_with(base::display(linked / "link") + ": ")) << copied.error().message();
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + "-copy") / "link" / "secret"));
    }
}

// The destination is made before the source is read, so finding it there does not mean that the
// copy succeeded.
TEST(FileTree, CopyOfAMissingSourceMakesTheDestinationAndFails) {
    support::TempDir dir;
    auto copied = copy_dir_recursive(dir / "missing", dir / "copy");
    ASSERT_FALSE(copied);
    EXPECT_TRUE(copied.error().message().starts_with(base::display(dir / "missing") + ": "));
    EXPECT_TRUE(fs::is_directory(dir / "copy"));
}

// The paths are relative to the first argument and keep the "rel" part. The link to "sub" is not
// entered, otherwise "two" would be listed a second time as rel/link/two. A missing folder gives
// an empty list, not an error.
TEST(FileTree, ListFilesRecursive) {
    support::TempDir dir;
    EXPECT_TRUE(list_files_recursive(dir.path(), "missing").empty());
    put(dir / "rel" / "one");
    put(dir / "rel" / "sub" / "two");
    fs::create_directory_symlink(dir / "rel" / "sub", dir / "rel" / "link");
    auto files = list_files_recursive(dir.path(), "rel");
    std::ranges::sort(files);
    EXPECT_EQ(files, (std::vector<fs::path>{"rel/link", "rel/one", "rel/sub/two"}));
}

TEST(FileTree, NativeSourceFolders) {
    support::TempDir dir;
    const fs::path crates = dir / "crates";
    put(crates / "b" / "Cargo.toml");
    put(crates / "a" / "Cargo.toml");
    put(crates / "notes.txt");
    // The folders come back sorted although "b" was made first, and the plain file beside them is
    // passed over.
    EXPECT_EQ(list_native_source_dirs(crates).value(), (std::vector<fs::path>{crates / "a", crates / "b"}));
    // One linked entry fails the whole listing; it is not skipped like the plain file.
    fs::create_directory_symlink(crates / "a", crates / "c");
    EXPECT_EQ(list_native_source_dirs(crates).error().message(),
              base::display(crates / "c") + ": linked native crate entry");
    // The folder still holds the linked entry "c", yet the error is about the folder's own link,
    // so that check comes first.
    fs::create_directory_symlink(crates, dir / "linked");
    EXPECT_EQ(list_native_source_dirs(dir / "linked").error().message(),
              base::display(dir / "linked") + ": linked native crate directory");
    EXPECT_EQ(list_native_source_dirs(crates / "notes.txt").error().message(),
              base::display(crates / "notes.txt") + ": not a native crate directory");
    EXPECT_EQ(undeclared_sibling_message(crates / "a", "../x"),
              base::display(crates / "a") + ": dependency path ../x is not a declared sibling crate");
}
