// The native build cache: cargo's output emptied past its limit, never through
// a link or under a running cargo, and the patched sources kept by their key.
#include <gtest/gtest.h>

#include <filesystem>

#include "native_mods/build_cache.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::NativeCacheError;

constexpr std::uint64_t gib = 1ull << 30;

// Lays out a cache with both profiles, each with the lock file cargo uses, and a built.json beside
// them. The sizes are chosen so that limits of 10 and 12 GiB fall on either side of the total.
struct Sweep : ::testing::Test {
    support::TempDir dir;
    // Resolved first, so that a link in the temporary directory's own path is not part of native.
    fs::path native = fs::canonical(dir.path()) / "native";

    void SetUp() override {
        for (const char* profile : {"fast", "release"}) {
            fs::create_directories(native / "target" / profile / "deps");
            platform::write_atomically(native / "target" / profile / ".cargo-lock", "").value();
        }
        // Sparse: 11 GiB that take no disk.
        platform::write_atomically(native / "target" / "fast" / "deps" / "big", "").value();
        // Sets the length without writing data, so the size counted is the file's length and not
        // the disk space it takes.
        fs::resize_file(native / "target" / "fast" / "deps" / "big", 11 * gib);
        platform::write_atomically(native / "target" / "release" / "small", "12345").value();
        platform::write_atomically(native / "built.json", "{}").value();
    }
};

TEST_F(Sweep, PastTheLimitBothProfilesAreEmptiedButCargosLocks) {
    // With false as the last argument the sweep only counts; with true it deletes. The total is
    // the big file plus the five bytes of small. The lock files are empty and built.json lies
    // outside target.
    EXPECT_EQ(*native_mods::sweep_native_target(native, std::nullopt, false), 11 * gib + 5);
    // A limit of 0 means no limit, not an empty cache, so nothing is cleared.
    EXPECT_EQ(*native_mods::trim_native_cache(native, 0), 0u);
    EXPECT_EQ(*native_mods::trim_native_cache(native, 12 * gib), 0u);
    EXPECT_TRUE(fs::exists(native / "built.json"));

    auto cleared = native_mods::trim_native_cache(native, 10 * gib);
    ASSERT_TRUE(cleared) << cleared.error().display();
    // 11 * 1073741824 + 5, the whole content and not just the part above the limit.
    EXPECT_EQ(*cleared, 11811160069u);
    for (const char* profile : {"fast", "release"}) {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(native / "target" / profile)) left.push_back(entry.path().filename());
        // The deps folder is gone as well, not only the files in it. The lock files stay, because
        // a cargo process may hold or wait for them.
        EXPECT_EQ(left, std::vector<std::string>{".cargo-lock"}) << profile;
    }
    // built.json goes along with the output, although it is not part of the counted size.
    EXPECT_FALSE(fs::exists(native / "built.json"));
    EXPECT_EQ(*native_mods::sweep_native_target(native, std::nullopt, false), 0u);
    fs::remove_all(native / "target");
    // A missing target folder counts as an empty one, not as an error.
    EXPECT_EQ(*native_mods::sweep_native_target(native, std::nullopt, true), 0u);
}

TEST_F(Sweep, ALinkOrARunningCargoStopsIt) {
    const auto elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    platform::write_atomically(elsewhere / "keep", "k").value();
    // The real folder is moved aside so that a link can take its place, and is put back for the
    // second half.
    fs::rename(native / "target" / "release", dir / "old-release");
    fs::create_directory_symlink(elsewhere, native / "target" / "release");
    auto refused = native_mods::sweep_native_target(native, std::nullopt, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(),
              "Refusing native cache cleanup at an unexpected file or link: " + (native / "target" / "release").string());
    // Following the link would have deleted this file outside the cache.
    EXPECT_TRUE(fs::exists(elsewhere / "keep"));
    // Removes the link itself and not the folder it points to.
    fs::remove(native / "target" / "release");
    fs::rename(dir / "old-release", native / "target" / "release");

    // The lock is held until the end of the test, in the way a running cargo would hold it.
    auto cargo = platform::open_locked(native / "target" / "release" / ".cargo-lock", platform::LockMode::Exclusive);
    ASSERT_TRUE(cargo);
    auto busy = native_mods::sweep_native_target(native, std::nullopt, true);
    ASSERT_FALSE(busy);
    EXPECT_TRUE(std::holds_alternative<NativeCacheError::Busy>(busy.error().value));
    // Only release is locked, yet fast is untouched too: the locks are checked before anything is
    // deleted, so a busy profile leaves no half-emptied cache.
    EXPECT_TRUE(fs::exists(native / "target" / "fast" / "deps" / "big"));
}

TEST_F(Sweep, AfterABuildTheTrimSaysInTheLogWhatItClearedOrWhyItCouldNot) {
    const auto root = native.parent_path();
    const auto log = native / "build.log";
    platform::write_atomically(log, "Build completed.\n").value();
    // The last argument is the setting in GiB. 0 switches the trim off and 12 lies above the 11
    // GiB in use, so neither call adds to the log.
    native_mods::trim_after_build(root, native, 0);
    native_mods::trim_after_build(root, native, 12);
    EXPECT_EQ(*platform::read_bytes(log), "Build completed.\n");
    EXPECT_TRUE(fs::exists(native / "built.json"));

    native_mods::trim_after_build(root, native, 10);
    // The message is appended, so the build's own lines stay in the log.
    EXPECT_EQ(*platform::read_bytes(log),
              "Build completed.\nCleared 11811160069 bytes of native build cache. The next changed build will compile "
              "from scratch.\n");
    EXPECT_FALSE(fs::exists(native / "target" / "fast" / "deps" / "big"));

    // A link where a profile folder belongs: a warning, nothing cleared through it.
    platform::write_atomically(native / "target" / "fast" / "again", "x").value();
    // Replaces the profile folder by a link whose target does not exist in this test, so the link
    // has to be recognised by itself. Only one byte is left in fast, far below the limit, which
    // shows that the refusal does not wait for the limit to be passed.
    fs::remove_all(native / "target" / "release");
    fs::create_directory_symlink(dir / "elsewhere", native / "target" / "release");
    // Emptied so that the comparison below sees the warning alone.
    platform::write_atomically(log, "").value();
    native_mods::trim_after_build(root, native, 10);
    EXPECT_EQ(*platform::read_bytes(log), "warning: Refusing native cache cleanup at an unexpected file or link: " +
                                              (native / "target" / "release").string() + "\n");
}

TEST(CacheLimit, TheSettingInGiB) {
    // Without a setting the limit is 30 GiB, while an explicit 0 stays 0, which the trim takes as
    // no limit.
    EXPECT_EQ(native_mods::native_cache_limit(std::nullopt), 30 * gib);
    EXPECT_EQ(native_mods::native_cache_limit(0), 0u);
    EXPECT_EQ(native_mods::native_cache_limit(10), 10 * gib);
    // 2^34 GiB is 2^64 bytes, one more than 64 bits can hold. The result is capped at the maximum,
    // as wrapping round would give 0 and switch the trim off.
    EXPECT_EQ(native_mods::native_cache_limit(1ull << 34), UINT64_MAX);
}

TEST(PatchedSources, TheKeyFollowsWhatShapesTheSourceAndThreeEntriesStay) {
    support::TempDir dir;
    const auto mod = dir / "fancy";
    fs::create_directories(mod / "crate" / "src");
    platform::write_atomically(mod / "torvane-mixin.toml", "[api]\npath = \"crate\"\n").value();
    platform::write_atomically(mod / "mixin.rs", "fn a() {}").value();
    platform::write_atomically(mod / "crate" / "src" / "lib.rs", "pub fn b() {}").value();
    native_mods::NativeModInput input;
    input.id = "fancy";
    input.folder = mod;
    input.crate_dir = "crate";
    const std::vector<native_mods::NativeModInput> mods = {input};
    // Reads the files anew on each call, so a changed key comes from what was written since the
    // last one.
    const auto key = [&] { return *native_mods::patched_source_key("abc", "def", shared_enums::Profile::Dev, mods); };
    const auto first = key();
    EXPECT_EQ(first.size(), 64u);
    // Dev and Performance share one patched source, whereas Release needs its own.
    EXPECT_EQ(*native_mods::patched_source_key("abc", "def", shared_enums::Profile::Performance, mods), first);
    EXPECT_NE(*native_mods::patched_source_key("abc", "def", shared_enums::Profile::Release, mods), first);
    platform::write_atomically(mod / "crate" / "src" / "lib.rs", "pub fn c() {}").value();
    // The crate's own source is not part of the key as long as the manifest names only the crate
    // folder.
    EXPECT_EQ(key(), first);
    // Only a space is added after the value. The key still changes, so it follows the manifest's
    // bytes and not its parsed meaning.
    platform::write_atomically(mod / "torvane-mixin.toml", "[api]\npath = \"crate\" \n").value();
    const auto second = key();
    EXPECT_NE(second, first);
    platform::write_atomically(mod / "mixin.rs", "fn a() { }").value();
    EXPECT_NE(key(), second);
    // A manifest value pointing into the crate folder brings its files in.
    platform::write_atomically(mod / "torvane-mixin.toml", "[api]\npath = \"crate\"\n[x]\nsource = \"crate/src\"\n").value();
    const auto third = key();
    platform::write_atomically(mod / "crate" / "src" / "lib.rs", "pub fn d() {}").value();
    EXPECT_NE(key(), third);

    const auto native = dir / "native";
    // Used an hour apart, the current one longest ago.
    int hours = 4;
    for (const char* name : {"current", "a", "b", "c"}) {
        fs::create_directories(native / "patched" / name);
        platform::write_atomically(native / "patched" / name / ".last-used", "").value();
        // The age is the modification time of .last-used: current 4 hours ago, a 3, b 2 and c 1.
        fs::last_write_time(native / "patched" / name / ".last-used",
                            fs::file_time_type::clock::now() - std::chrono::hours(hours--));
    }
    // Touching current makes it the newest before old entries are removed. The three newest are
    // then current, c and b, so a goes; without the touch, current itself would have been the
    // oldest.
    ASSERT_TRUE(native_mods::touch_patched_source(native, "current"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(native / "patched")) left.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"b", "c", "current"}));
}

}  // namespace
