/*
 * Runs the steps that prepare native mods for a build against real files in temporary folders:
 * mirroring a tree, copying mixin sources and data, unpacking enabled bundles and filtering
 * archives. Results are read back as bytes, times and permission bits, so a needless rewrite shows
 * up as well as a wrong copy. Two further parts work on values alone: finding a mod id in a staged
 * path and wording the warnings for hooks that meet at one place. Error and warning texts are
 * mostly compared in full, so a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "native_mods/overlaps.hpp"
#include "native_mods/staging.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::NativeHook;
using native_mods::NativeModInput;

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below `root` with its bytes and time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> tree(const fs::path& root) {
    // The map sorts by relative path, which gives the tests a fixed order whatever order the file
    // system lists. Folders are left out, so an empty one has to be checked separately.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = {support::read_file(entry.path()),
                                                                entry.last_write_time()};
    return files;
}

TEST(MirrorDir, WritesOnlyWhatDiffersAndDeletesWhatTheSourceLacks) {
    support::TempDir dir;
    write(dir / "src/same.txt", "same");
    write(dir / "src/deep/changed.txt", "new");
    write(dir / "src/deep/sized.txt", "abc");
    ASSERT_TRUE(native_mods::mirror_dir(dir / "src", dir / "dst"));
    const auto first = tree(dir / "dst");
    EXPECT_EQ(first.size(), 3u);

    // Older times make any rewrite visible; a second mirror rewrites nothing.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(3);
    for (const auto& [rel, _] : first) fs::last_write_time(dir / "dst" / rel, old);
    ASSERT_TRUE(native_mods::mirror_dir(dir / "src", dir / "dst"));
    for (const auto& [rel, file] : tree(dir / "dst")) EXPECT_EQ(file.second, old) << rel;

    // The replacement is three bytes long like "new", so comparing sizes would miss it and the
    // contents must be read.
    write(dir / "dst/deep/changed.txt", "old");  // same size, other bytes
    write(dir / "dst/deep/sized.txt", "abcd");
    // Set back so that a time later than old proves the mirror rewrote the file.
    fs::last_write_time(dir / "dst/deep/changed.txt", old);
    write(dir / "dst/extra/only-here.txt", "x");
    fs::create_directories(dir / "dst/empty");
    ASSERT_TRUE(native_mods::mirror_dir(dir / "src", dir / "dst"));
    const auto after = tree(dir / "dst");
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at("deep/changed.txt").first, "new");
    EXPECT_GT(after.at("deep/changed.txt").second, old);
    EXPECT_EQ(after.at("deep/sized.txt").first, "abc");
    EXPECT_EQ(after.at("same.txt").second, old);
    // Files missing from the source are deleted, but a folder missing there may stay behind empty.
    EXPECT_TRUE(fs::is_directory(dir / "dst/empty"));

    // A link in the destination stops the mirror with an error, even though the source has no such
    // entry and a plain file there would just be deleted.
    fs::create_symlink(dir / "src/same.txt", dir / "dst/link");
    auto linked = native_mods::mirror_dir(dir / "src", dir / "dst");
    ASSERT_FALSE(linked);
    EXPECT_TRUE(linked.error().message().ends_with("/dst/link is a link: copy the file instead."))
        << linked.error().message();
}

// A mirrored or staged file is a copy of its source: an executable stays
// executable, whether the mirror writes it or finds its bytes already there.
// A failed data copy names its destination once, then the system's reason.
TEST(MirrorDir, CarriesTheSourcesPermissionBits) {
    support::TempDir dir;
    write(dir / "src/run.sh", "#!/bin/sh\n");
    write(dir / "src/kept.sh", "same");
    fs::permissions(dir / "src/run.sh", fs::perms(0755));
    fs::permissions(dir / "src/kept.sh", fs::perms(0750));
    // Same bytes but other permission bits: the mirror must change 0644 to 0750 without writing
    // the contents, which the unchanged time shows.
    write(dir / "dst/kept.sh", "same");
    fs::permissions(dir / "dst/kept.sh", fs::perms(0644));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(3);
    fs::last_write_time(dir / "dst/kept.sh", old);
    ASSERT_TRUE(native_mods::mirror_dir(dir / "src", dir / "dst"));
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
    EXPECT_EQ(mode(dir / "dst/run.sh"), fs::perms(0755));
    EXPECT_EQ(mode(dir / "dst/kept.sh"), fs::perms(0750));
    EXPECT_EQ(fs::last_write_time(dir / "dst/kept.sh"), old) << "its bytes were already there";

    write(dir / "crate/data/tool", "x");
    fs::permissions(dir / "crate/data/tool", fs::perms(0700));
    // The source folder is "crate" but the id is "c", and the staged path below uses the id.
    const std::vector<NativeModInput> mods = {{"c", "1", dir / "crate", {}, {}, {}, {}, {}, false}};
    ASSERT_TRUE(native_mods::stage_native_data(mods, dir / "out"));
    EXPECT_EQ(mode(dir / "out/native-data/c/tool"), fs::perms(0700));
    // A plain file takes the place of the parent folder, so the system fails with error 20, whose
    // number and wording here are those of Linux.
    write(dir / "blocked/native-data", "a file where the folder goes");
    auto failed = native_mods::stage_native_data(mods, dir / "blocked");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), (dir / "blocked/native-data/c").string() + ": Not a directory (os error 20)");
}

TEST(StageMixinSources, FreshCopiesWithoutTheCrateOutput) {
    support::TempDir dir;
    write(dir / "a/torvane-mixin.toml", "x");
    write(dir / "a/api/Cargo.toml", "");
    // Lies in the target folder of the crate that the mod names as "api", so it is build output
    // and must not be staged. The target folder directly under the mod is ordinary content and
    // stays.
    write(dir / "a/api/target/debug/big.rlib", "built");
    write(dir / "a/target/kept.txt", "not the crate's");
    write(dir / "crate/data/conf.txt", "data");
    const std::vector<NativeModInput> mods = {
        {"a", "1", dir / "a", {}, {}, {}, "api", {}, true},
        {"c", "1", dir / "crate", {}, {}, {}, {}, {}, false},
    };
    // A leftover of a mod that is no longer in the list, which staging has to clear away.
    write(dir / "stage/stale/left.txt", "");
    // The second round runs over the output of the first and must end with the same files. Mod c,
    // whose last value is false, adds nothing to this folder in either round.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(native_mods::stage_mixin_sources(mods, dir / "stage"));
        auto staged = tree(dir / "stage");
        std::vector<std::string> names;
        for (const auto& [rel, _] : staged) names.push_back(rel);
        EXPECT_EQ(names, (std::vector<std::string>{"a/api/Cargo.toml", "a/target/kept.txt", "a/torvane-mixin.toml"}));
    }
    // Data goes to its own tree: c's data folder lands under its id, and a, which has none, gets
    // no folder at all.
    ASSERT_TRUE(native_mods::stage_native_data(mods, dir / "out"));
    EXPECT_EQ(support::read_file(dir / "out/native-data/c/conf.txt"), "data");
    EXPECT_FALSE(fs::exists(dir / "out/native-data/a"));
}

TEST(UnpackEnabledBundles, OnlyTheBundlesSwitchedOn) {
    support::TempDir dir;
    const std::string rev(40, 'a');
    const fs::path instance = dir / "inst";
    fs::create_directories(instance / "torvane-native-mods");
    registry_fixture::write_native_bundle(instance / "torvane-native-mods/alpha.tvnmod", "alpha", rev);
    registry_fixture::write_native_bundle(instance / "torvane-native-mods/beta.tvnmod", "beta", rev);
    write(instance / "torvane-native-mods/notes.txt", "not a bundle");
    // Remains of an earlier unpacking must be gone afterwards, or "old" would appear beside "beta"
    // in the listing.
    write(dir / "native/installed.incoming/old/left.txt", "");
    // The callback decides by mod id. alpha is a valid bundle that is switched off, and notes.txt
    // is passed over without an error.
    auto out = native_mods::unpack_enabled_bundles(instance, dir / "native",
                                                   [](std::string_view id) { return id == "beta"; });
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(*out, dir / "native/installed.incoming");
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(*out)) top.push_back(entry.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"beta"});
    EXPECT_TRUE(fs::exists(*out / "beta/torvane-native.json"));
    EXPECT_TRUE(fs::exists(*out / "beta/mixins/beta/torvane-mixin.toml"));

    // Having bundles with none switched on and having no instance folder at all end in the same
    // message, which names the folder looked in.
    for (const fs::path& where : {instance, dir / "empty-instance"}) {
        auto none = native_mods::unpack_enabled_bundles(where, dir / "native", [](std::string_view) { return false; });
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().message(), "No native mod is turned on in " + (where / "torvane-native-mods").string() +
                                              ": install one from the Mods page first.");
    }
}

TEST(StagedModId, TheFolderBelowEitherStagingFolder) {
    // Either slash separates, and a doubled one is skipped. Something must follow the id, so a
    // path that ends at "alpha" gives nothing. With two staging folders in one path the first
    // wins, hence "gamma", and the folder's name must match in case.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"C:/x/mixins.incoming/alpha/src/lib.rs", "alpha"},
        {"C:\\x\\mods.incoming\\\\beta\\Cargo.toml", "beta"},
        {"/n/mixins.incoming/alpha", std::nullopt},
        {"/n/mods.incoming/gamma/x/mixins.incoming/alpha", "gamma"},
        {"/n/mods.incoming/", std::nullopt},
        {"/n/Mods.incoming/a/b", std::nullopt},
    };
    for (const auto& [path, id] : cases) EXPECT_EQ(native_mods::staged_mod_id(path), id) << path;
}

TEST(HookOverlaps, RunOrderPerPlaceThenHeadAndReturnThenCancelling) {
    auto hook = [](std::string point, bool named, std::string id, std::optional<std::string> kind,
                   std::int64_t priority = 0, bool cancellable = false) {
        return NativeHook{std::move(point), named, std::move(id), {}, std::move(kind), {}, {}, priority, cancellable};
    };
    // Same hook and kind as the others, but the selector narrows it to a place of its own, so c
    // must not show up in the warnings for `tick`.
    NativeHook selected = hook("tick", true, "s", "HEAD");
    selected.selector = "call";
    // At `tick` HEAD the priorities are 10 for b, 5 and 7 for a and 0 for d, which gives the order
    // b, a, d with a named once. At `game::draw` just one mod injects at each of HEAD and RETURN,
    // so there is no run order to report.
    const std::vector<NativeModInput> mods = {
        {"a", "1", {}, {hook("tick", true, "a1", "HEAD", 5), hook("tick", true, "a2", "HEAD", 7)}, {}, {}, {}, {}, true},
        {"b", "1", {}, {hook("tick", true, "b1", "HEAD", 10), hook("game::draw", false, "b2", "RETURN")}, {}, {}, {}, {}, true},
        {"c", "1", {}, {hook("game::draw", false, "c1", "HEAD", 0, true), selected}, {}, {}, {}, {}, true},
        {"d", "1", {}, {hook("tick", true, "d1", "RETURN", 0, true), hook("tick", true, "d2", "HEAD", 0, true)}, {}, {}, {}, {}, true},
    };
    // The line on HEAD and RETURN lists every injection in the order given, so a appears twice and
    // d's RETURN precedes its HEAD. d2 gets a cancelling line because other mods share its place;
    // c1 and d1 can cancel too but are alone at theirs.
    const std::vector<std::string> expected = {
        "mods b, a, d all inject at hook `tick` HEAD; b runs first (priority descending, mod id ascending).",
        "mods a (HEAD), a (HEAD), b (HEAD), c (HEAD), d (RETURN), d (HEAD) inject into hook `tick`: HEAD runs on entry, "
        "RETURN on return, whatever their priorities.",
        "mods b (RETURN), c (HEAD) inject into `game::draw`: HEAD runs on entry, RETURN on return, whatever their "
        "priorities.",
        "d's `d2` can cancel at hook `tick` HEAD: a Break skips the later injections and the function's body.",
    };
    EXPECT_EQ(native_mods::hook_overlap_warnings(mods), expected);

    // Two mods at a place are "both"; HEAD and RETURN of two mods name each with its kind.
    const std::vector<NativeModInput> two = {
        {"a", "1", {}, {hook("tick", true, "a1", "HEAD"), hook("tick", true, "a2", "HEAD")}, {}, {}, {}, {}, true},
        {"b", "1", {}, {hook("tick", true, "b1", "HEAD", 3)}, {}, {}, {}, {}, true},
        {"c", "1", {}, {hook("tock", true, "c1", "HEAD")}, {}, {}, {}, {}, true},
        {"d", "1", {}, {hook("tock", true, "d1", "RETURN", 9)}, {}, {}, {}, {}, true},
    };
    const std::vector<std::string> pair_texts = {
        "mods b, a both inject at hook `tick` HEAD; b runs first (priority descending, mod id ascending).",
        "mods c (HEAD), d (RETURN) inject into hook `tock`: HEAD runs on entry, RETURN on return, whatever their "
        "priorities.",
    };
    EXPECT_EQ(native_mods::hook_overlap_warnings(two), pair_texts);
}

}  // namespace

namespace {

TEST(Staging, OnlyPackedNativeModsStay) {
    // The extension must be the last one and match in case, which drops "d.TVNMOD" and
    // "e.tvnmod.part". "d/.tvnmod" goes as well, since std::filesystem takes a name that merely
    // starts with a dot as having no extension.
    std::vector<std::filesystem::path> paths = {"d/a.tvnmod", "d/b.tvnmod", "d/c.tvmod",   "d/d.TVNMOD",
                                                "d/e.tvnmod.part", "d/f",     "d/.tvnmod"};
    // Filters the list in place and keeps the order of what remains.
    native_mods::keep_native_mod_archives(paths);
    EXPECT_EQ(paths, (std::vector<std::filesystem::path>{"d/a.tvnmod", "d/b.tvnmod"}));
}

}  // namespace
