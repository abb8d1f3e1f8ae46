/*
 * Checks how native_status turns an instance folder into a change stamp, a set of native mods and
 * a comparison with a recorded set. Each test builds an instance in its own temporary folder and
 * calls the library on it directly. State carries forward within a test: the cases of the first
 * run in order on one folder, and the second goes from a missing instance to two bundles, then
 * reuses the set it read for the comparisons. Moving a step can therefore change what later checks
 * see.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "content/enabled_mods.hpp"
#include "native_status/native_status.hpp"
#include "platform/files.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_status::Comparison;
using native_status::NativeModStamp;

const std::string revision(40, 'a');

// Moves only the modification time, so a case that uses it shows that the stamp notices time even
// when the bytes stay the same. The step counts from the file's own time, not the clock, and five
// seconds is wide enough for file systems that store times coarsely.
void touch_later(const fs::path& path) {
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
}

}  // namespace

TEST(NativeStatus, TheStampFollowsBundlesRecordsAndSwitchesOnly) {
    support::TempDir dir;
    const auto inst = dir / "instance";
    fs::create_directories(inst / "torvane-native-mods");
    registry_fixture::write_native_bundle(inst / "torvane-native-mods/glass.tvnmod", "glass", revision);
    ASSERT_TRUE(platform::write_atomically(inst / "torvane-native-mods/glass.origin.json", "{}"));
    ASSERT_TRUE(platform::write_atomically(inst / "mod-browser.json", "{\"entries\": []}"));
    ASSERT_TRUE(platform::write_atomically(inst / "torvane-mods.txt", "mod.glass:true\n"));
    ASSERT_TRUE(platform::write_atomically(inst / "options.txt", "x"));

    using Change = std::function<void()>;
    struct Case {
        const char* what;
        Change change;
        bool changes;
    };
    // Order matters: the last case removes the bundle that the case before it creates. The
    // rewritten files also change in length, as from "{}" to "{ }", so these cases do not depend
    // on two quick writes getting different times. A failed ASSERT leaves only its lambda, and the
    // loop goes on.
    const Case cases[] = {
        {"another file", [&] { ASSERT_TRUE(platform::write_atomically(inst / "options.txt", "y")); }, false},
        {"a file in another folder", [&] { fs::create_directories(inst / "mods"); ASSERT_TRUE(platform::write_atomically(inst / "mods/a.jar", "j")); }, false},
        {"the bundle", [&] { touch_later(inst / "torvane-native-mods/glass.tvnmod"); }, true},
        {"its origin file", [&] { ASSERT_TRUE(platform::write_atomically(inst / "torvane-native-mods/glass.origin.json", "{ }")); }, true},
        {"mod-browser.json", [&] { touch_later(inst / "mod-browser.json"); }, true},
        {"torvane-mods.txt", [&] { ASSERT_TRUE(platform::write_atomically(inst / "torvane-mods.txt", "mod.glass:true\n#\n")); }, true},
        {"a new bundle", [&] { registry_fixture::write_native_bundle(inst / "torvane-native-mods/b.tvnmod", "b", revision); }, true},
        {"a removed bundle", [&] { fs::remove(inst / "torvane-native-mods/b.tvnmod"); }, true},
    };
    for (const auto& c : cases) {
        // Taken afresh for each case, so an earlier change cannot make a later case pass.
        const auto before = native_status::mods_state_stamp(inst, std::nullopt);
        c.change();
        EXPECT_EQ(native_status::mods_state_stamp(inst, std::nullopt) != before, c.changes) << c.what;
    }
    EXPECT_NE(native_status::mods_state_stamp(inst, "native-x"), native_status::mods_state_stamp(inst, std::nullopt));
    EXPECT_NE(native_status::mods_state_stamp(inst, ""), native_status::mods_state_stamp(inst, std::nullopt));
}

TEST(NativeStatus, SetsAndTheirComparison) {
    support::TempDir dir;
    const auto inst = dir / "instance";
    // The instance folder does not exist yet. Listing it gives an empty result instead of an
    // error, and an empty set with no record is NoneOn, not NotBuilt.
    EXPECT_TRUE(native_status::list_native_bundles(inst).empty());
    EXPECT_EQ(native_status::compare_native_mod_sets(native_status::native_mod_set(inst), std::nullopt), Comparison::NoneOn);

    fs::create_directories(inst / "torvane-native-mods");
    registry_fixture::write_native_bundle(inst / "torvane-native-mods/glass.tvnmod", "glass", revision);
    ASSERT_TRUE(platform::write_atomically(inst / "torvane-native-mods/broken.tvnmod", "not a zip"));
    fs::create_directories(inst / "torvane-native-mods/folder.tvnmod");
    auto set = native_status::native_mod_set(inst);
    ASSERT_EQ(set.size(), 1u);  // glass is off
    // A bundle that cannot be read still counts, and needs no switch to do so: its id is the file
    // name without the extension, its version is empty and it has no digest.
    EXPECT_EQ(set[0], (NativeModStamp{"broken", "", std::nullopt}));
    ASSERT_TRUE(content::set_mod_enabled(inst, "glass", true));
    set = native_status::native_mod_set(inst);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[1].id, "glass");
    ASSERT_TRUE(set[1].sha256);
    EXPECT_EQ(set[1].sha256->size(), 64u);

    // Listed in the opposite order to `set`, so the Same below also shows that order does not
    // count.
    std::vector<NativeModStamp> recorded = {{"glass", set[1].version, std::nullopt}, {"broken", "", std::nullopt}};
    EXPECT_EQ(native_status::compare_native_mod_sets(set, std::nullopt), Comparison::NotBuilt);
    EXPECT_EQ(native_status::compare_native_mod_sets(set, recorded), Comparison::Same);  // no digest matches any
    // Now both sides hold a digest for glass and the two disagree, which is enough for Differs
    // although ids and versions still match.
    recorded[0].sha256 = std::string(64, '0');
    EXPECT_EQ(native_status::compare_native_mod_sets(set, recorded), Comparison::Differs);
    recorded.pop_back();
    // With the digest gone again, the missing `broken` entry is the only difference left.
    recorded[0].sha256.reset();
    EXPECT_EQ(native_status::compare_native_mod_sets(set, recorded), Comparison::Differs);

    run_context::Folders folders(nullptr, {dir / "launcher", dir / "game"});
    fs::create_directories(folders.version("native-x"));
    ASSERT_TRUE(platform::write_atomically(folders.version("native-x") / "native-mods.json",
        R"({"mods": [{"id": "glass", "version": "1", "sha256": "ab"}, {"id": 3}], "left_out": [{"id": "b", "version": "2"}]})"));
    auto read = native_status::recorded_native_mod_set(folders, "native-x");
    ASSERT_TRUE(read);
    // Entries of left_out follow those of mods, the entry whose id is a number is skipped, and the
    // short digest is taken as written.
    EXPECT_EQ(*read, (std::vector<NativeModStamp>{{"glass", "1", "ab"}, {"b", "2", std::nullopt}}));
    EXPECT_FALSE(native_status::recorded_native_mod_set(folders, "release-1.2"));
    EXPECT_FALSE(native_status::recorded_native_mod_set(folders, "native-y"));

    auto rows = native_status::unlisted_native_bundles(inst);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "broken");
    EXPECT_EQ(rows[1].file, "torvane-native-mods/glass.tvnmod");
    EXPECT_EQ(native_status::list_native_bundles(inst).size(), 2u) << "a folder named like a bundle is not listed";

    // The path is judged as text, since no such file exists here. Subfolders are accepted, but
    // both the folder and the extension must fit.
    EXPECT_TRUE(native_status::is_native_bundle_path("torvane-native-mods/sub/a.tvnmod"));
    EXPECT_FALSE(native_status::is_native_bundle_path("torvane-native-mods/a.zip"));
    EXPECT_FALSE(native_status::is_native_bundle_path("torvane-mods/a.tvnmod"));
    // The word is capitalised and the part after the date dropped; a tag of another shape comes
    // back unchanged.
    EXPECT_EQ(native_status::game_build_label("nightly-2026-12-01-abc"), "Nightly 2026-12-01");
    EXPECT_EQ(native_status::game_build_label("v2026.1"), "v2026.1");
}
