// Path steps: exclusive creation never writes through a link, renames that
// must not replace refuse, and every failure names its path.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

TEST(PathSteps, NewFilesAreExclusiveAndNeverFollowALink) {
    support::TempDir dir;
    ASSERT_TRUE(platform::write_atomically(dir / "target", "keep"));
    fs::create_symlink(dir / "target", dir / "link");
    // Both names are taken, one by a file and one by a link to it. Exclusive creation must fail
    // with EEXIST on the link itself and not open the file behind it.
    for (const char* name : {"target", "link"}) {
        auto made = platform::create_new_file(dir / name, 0600);
        ASSERT_FALSE(made) << name;
        EXPECT_EQ(made.error().os_code(), EEXIST) << name;
        EXPECT_EQ(made.error().message(), base::path_error_text(dir / name, EEXIST));
    }
    EXPECT_EQ(*platform::read_bytes(dir / "target"), "keep");

    // 0600 has no group or other bits that a usual umask such as 022 could take away, so the mode
    // can be compared exactly.
    auto made = platform::create_new_file(dir / "new", 0600);
    ASSERT_TRUE(made) << made.error().message();
    ASSERT_TRUE(platform::write_all(made->get(), "x", dir / "new"));
    EXPECT_EQ(platform::entry_info(dir / "new")->mode, 0600U);
    ASSERT_TRUE(platform::change_mode(dir / "new", 0755));
    EXPECT_EQ(platform::entry_info(dir / "new")->mode, 0755U);
    auto no_mode = platform::change_mode(dir / "missing", 0755);
    ASSERT_FALSE(no_mode);
    // The error text is built from path and code in the same way for each step, so comparing with
    // path_error_text checks both at once.
    EXPECT_EQ(no_mode.error().message(), base::path_error_text(dir / "missing", ENOENT));

    auto followed = platform::open_file(dir / "link", platform::Access::Read);
    EXPECT_TRUE(followed);
    // The same link that opened a moment ago is refused with ELOOP once following is turned off.
    auto refused = platform::open_file(dir / "link", platform::Access::Read, {.no_follow = true});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().os_code(), ELOOP);
    // Read-write access alone does not create: without the create option a missing file stays
    // missing, as the check after it confirms.
    auto missing = platform::open_file(dir / "missing", platform::Access::ReadWrite);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().not_found());
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Created when missing with the bits given; an existing file keeps its bytes.
    auto created = platform::open_file(dir / "lock", platform::Access::ReadWrite, {.create = 0600});
    ASSERT_TRUE(created) << created.error().message();
    EXPECT_EQ(platform::entry_info(dir / "lock")->mode, 0600U);
    // The create option must not truncate: "target" already exists, so it is opened as it is.
    EXPECT_TRUE(platform::open_file(dir / "target", platform::Access::ReadWrite, {.create = 0600}));
    EXPECT_EQ(*platform::read_bytes(dir / "target"), "keep");
}

TEST(PathSteps, FollowedInfoSeesThroughLinksAndDanglingIsMissing) {
    support::TempDir dir;
    fs::create_directory(dir / "folder");
    fs::create_directory_symlink(dir / "folder", dir / "to-folder");
    fs::create_symlink(dir / "gone", dir / "dangling");
    EXPECT_EQ(platform::followed_entry_info(dir / "to-folder")->kind, platform::EntryKind::Folder);
    // Missing is a kind in a successful result, not an error, so a dangling link can be asked
    // about like any other path.
    EXPECT_EQ(platform::followed_entry_info(dir / "dangling")->kind, platform::EntryKind::Missing);
    // A path below a dangling link cannot be resolved either, and is reported as missing in the
    // same way.
    auto through_file = platform::followed_entry_info(dir / "dangling" / "x");
    EXPECT_EQ(through_file->kind, platform::EntryKind::Missing);
}

TEST(PathSteps, RenamesAndLinksThatMustNotReplaceRefuse) {
    support::TempDir dir;
    ASSERT_TRUE(platform::write_atomically(dir / "a", "a"));
    ASSERT_TRUE(platform::write_atomically(dir / "b", "b"));

    auto linked = platform::hard_link(dir / "a", dir / "b");
    ASSERT_FALSE(linked);
    // The message names the destination, as that is the name already taken.
    EXPECT_EQ(linked.error().message(), base::path_error_text(dir / "b", EEXIST));
    auto kept = platform::rename_no_replace(dir / "a", dir / "b");
    ASSERT_FALSE(kept);
    EXPECT_EQ(kept.error().message(), base::path_error_text(dir / "b", EEXIST));
    EXPECT_EQ(*platform::read_bytes(dir / "b"), "b");

    // From here the names move on: "a" becomes "c", "d" is a second name for the same file, and
    // renaming "d" over "b" replaces the text "b" with "a". Plain rename_entry replaces what the
    // call above refused to touch.
    ASSERT_TRUE(platform::rename_no_replace(dir / "a", dir / "c"));
    ASSERT_TRUE(platform::hard_link(dir / "c", dir / "d"));
    EXPECT_EQ(*platform::read_bytes(dir / "d"), "a");
    ASSERT_TRUE(platform::rename_entry(dir / "d", dir / "b"));
    EXPECT_EQ(*platform::read_bytes(dir / "b"), "a");

    ASSERT_TRUE(platform::make_symlink("c", dir / "s"));
    // The link stores its text as given, here a relative "c", and not a path joined with the
    // folder.
    EXPECT_EQ(fs::read_symlink(dir / "s"), "c");
    auto again = platform::make_symlink("c", dir / "s");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message(), base::path_error_text(dir / "s", EEXIST));
    auto missing = platform::rename_entry(dir / "missing", dir / "e");
    ASSERT_FALSE(missing);
    // The source is what is missing, yet the message names the destination "e", so a caller must
    // not read the path as the one that was not found.
    EXPECT_EQ(missing.error().message(), base::path_error_text(dir / "e", ENOENT));
}

}  // namespace
