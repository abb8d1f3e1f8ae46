/*
 * Checks three small helpers used around an install: one compares a native bundle's own id with
 * the expected one, one keeps or drops a commit id, and one puts a path in front of a file error.
 * They hold no state, and the bundle check is the one that reads files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/install_checks.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-mods/bundle.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;

// The first flag says whether the file is a native bundle at all. The last one is a result from
// earlier that is handed through when the id matches, so a false that comes back is an answer and
// not an error.
TEST(InstallChecks, NativeBundleIds) {
    support::TempDir dir;
    const fs::path bundle = dir / "hills.tvnmod", junk = dir / "junk.tvnmod";
    rf::write_native_bundle(bundle, "hills", std::string(40, 'a'));
    rf::write_file(junk, "not a zip");
    // Another kind is passed as it is, its file never opened.
    EXPECT_EQ(content::check_native_bundle_id(false, dir / "absent", "x", true).value_or(false), true);
    const auto verified = content::check_native_bundle_id(true, bundle, "hills", false);
    ASSERT_TRUE(verified) << verified.error().message();
    EXPECT_FALSE(*verified);
    EXPECT_EQ(content::check_native_bundle_id(true, bundle, "hills", true).value_or(false), true);
    // Letter case counts and nothing is trimmed.
    EXPECT_EQ(content::check_native_bundle_id(true, bundle, "Hills", true).error().message(), "it is hills, not Hills");
    EXPECT_EQ(content::check_native_bundle_id(true, bundle, " hills", true).error().message(), "it is hills, not  hills");
    // A bundle that can't be read gives the reader's own message, unchanged.
    EXPECT_EQ(content::check_native_bundle_id(true, junk, "hills", true).error().message(),
              torvane_mods::read_native_bundle(junk).error().message());
}

// Kept are 7 to 40 hex digits in either letter case, returned as written. Six digits, 41 digits or
// a single other character drop the whole id instead of trimming it.
TEST(InstallChecks, CommitIds) {
    struct Case {
        std::optional<std::string> text;
        bool kept;
    } cases[] = {
        {std::nullopt, false}, {"abcdef", false},         {"abcdef0", true},
        {std::string(40, 'a'), true}, {std::string(41, 'a'), false}, {"ABCDEF0", true},
        {"abcdefg", false},    {"abc def0", false},       {"abc/def0", false}, {"abcdef\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        auto out = content::filter_commit_id(c.text);
        EXPECT_EQ(out.has_value(), c.kept) << c.text.value_or("<none>");
        if (c.kept) {
            EXPECT_EQ(*out, *c.text);
        }
    }
}

TEST(InstallChecks, PathsInFileErrors) {
    // The byte 0xff is not valid UTF-8, so it is shown as U+FFFD and the message stays valid text.
    EXPECT_EQ(content::io_error_with_path(fs::path(std::string("/a/\xff/b")), base::Error("denied")),
              "/a/\xef\xbf\xbd/b: denied");
    // A terminal control in a name stays escaped.
    EXPECT_EQ(content::io_error_with_path(fs::path(std::string("/a/\x1b[2J")), base::Error("denied")),
              "/a/\\x1b[2J: denied");
}

}  // namespace
