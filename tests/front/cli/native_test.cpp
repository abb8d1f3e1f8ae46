// `native-cache` over a seeded native folder and `native-build`'s trust
// refusal, run as the built program.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "process.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

// The 64-bit literal matters because sizes in these tests pass 32 bits: 11 * gib is 11811160064.
constexpr std::uint64_t gib = 1ull << 30;
constexpr std::string_view busy = "error: A native build or cache cleanup is running. Try again when it finishes.\n";

// Members initialise in declaration order: home is built from dir and native from home, so
// reordering them would read an unbuilt path. GoogleTest makes a new fixture for each test, so no
// folder carries over between tests.
struct NativeCommands : ::testing::Test {
    cli_test::TempDir dir;
    fs::path home = dir / "launcher";
    fs::path native = home / "native";

    // All three folder variables point inside the temporary folder, so the paths the tests seed
    // and check are the ones handed to the program.
    Ran run(const std::vector<std::string>& args) const {
        return support::run_program(cli_test::launcher_path(), args,
                                    {{"HOME", dir.path().string()},
                                     {"TORVANE_HOME", (dir / "game").string()},
                                     {"TORVANE_LAUNCHER_HOME", home.string()}});
    }
    // Doubled braces are fmt's escape for literal ones. The path goes in without JSON escaping, so
    // the match holds only while the temporary path needs none. The closing line break is part of
    // the expected output.
    std::string report(std::uint64_t bytes, std::uint64_t cleared, std::uint64_t limit) const {
        return fmt::format("{{\n  \"path\": \"{}\",\n  \"bytes\": {},\n  \"cleared_bytes\": {},\n  \"limit_gib\": {}\n}}\n",
                           (native / "target").string(), bytes, cleared, limit);
    }
};

TEST_F(NativeCommands, TheCacheReportMeasuresAndClearsCargosOutputOnly) {
    // Nothing built yet: no target folder is size 0, printed as JSON with or without --json.
    for (const auto& args : {std::vector<std::string>{"native-cache"}, {"--json", "native-cache"}}) {
        // No settings.json exists yet, so the 30 here is the limit reported without one; the later
        // reports expect 10 from the file.
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, report(0, 0, 30));
    }
    // The lock files are empty, so they add nothing to the expected sizes.
    for (const char* profile : {"fast", "release"}) {
        fs::create_directories(native / "target" / profile / "deps");
        platform::write_atomically(native / "target" / profile / ".cargo-lock", "").value();
    }
    platform::write_atomically(native / "target" / "fast" / "deps" / "big", "").value();
    fs::resize_file(native / "target" / "fast" / "deps" / "big", 11 * gib);  // sparse
    // These five bytes in a second profile folder show that both are summed: 11811160064 + 5 =
    // 11811160069.
    platform::write_atomically(native / "target" / "release" / "small", "12345").value();
    // Another architecture's folder is not measured.
    fs::create_directories(native / "target" / "aarch64-unknown-linux-gnu" / "release");
    platform::write_atomically(native / "target" / "aarch64-unknown-linux-gnu" / "release" / "x", "abc").value();
    platform::write_atomically(native / "built.json", "{}").value();
    platform::write_atomically(home / "settings.json", R"({"native_cache_gib": 10})").value();

    // 11 GiB is already over the 10 GiB limit, yet a report without --clear must remove nothing,
    // hence the cleared count of 0 and the surviving built.json.
    EXPECT_EQ(run({"native-cache"}).out, report(11 * gib + 5, 0, 10));
    EXPECT_TRUE(fs::exists(native / "built.json"));
    Ran cleared = run({"native-cache", "--clear"});
    EXPECT_EQ(cleared.exit_code, 0) << cleared.err;
    // The size field holds what was measured before clearing, so both numbers match here; only the
    // next run shows 0.
    EXPECT_EQ(cleared.out, report(11 * gib + 5, 11 * gib + 5, 10));
    EXPECT_FALSE(fs::exists(native / "built.json"));  // the next build starts from scratch
    EXPECT_TRUE(fs::exists(native / "target" / "fast" / ".cargo-lock"));
    EXPECT_TRUE(fs::exists(native / "target" / "aarch64-unknown-linux-gnu" / "release" / "x"));
    EXPECT_EQ(run({"native-cache", "--clear"}).out, report(0, 0, 10));
}

TEST_F(NativeCommands, AHeldOrPlantedLockStopsTheCacheCommand) {
    fs::create_directories(native / "target" / "fast");
    platform::write_atomically(native / "target" / "fast" / "keep", "k").value();
    {
        // The lock is taken in the test's own process while the program runs as another one. The
        // block ends the hold before the lock path is replaced below.
        auto held = platform::open_locked(native / ".build.lock", platform::LockMode::Exclusive);
        ASSERT_TRUE(held);
        Ran r = run({"native-cache", "--clear"});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, busy);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(fs::exists(native / "target" / "fast" / "keep"));
    }
    // create_symlink fails on an existing path, so the real lock file has to go first. The link
    // leads to a file that exists, so the refusal is about the link and not a missing target.
    fs::remove(native / ".build.lock");
    platform::write_atomically(dir / "elsewhere", "").value();
    fs::create_symlink(dir / "elsewhere", native / ".build.lock");
    Ran r = run({"native-cache", "--clear"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, fmt::format("error: Refusing native cache cleanup at an unexpected file or link: {}\n",
                                 (native / ".build.lock").string()));
    EXPECT_TRUE(fs::exists(native / "target" / "fast" / "keep"));
}

TEST_F(NativeCommands, ABuildWithoutTrustIsRefusedBeforeAnythingIsRead) {
    const std::string refusal =
        "error: Native mods run with full access to this computer. Read their source, then pass --trust-native-code.\n";
    // The second and third lists also name an instance, a source folder and an engine that the
    // test never creates. Getting the same refusal for them shows that trust is checked before
    // those arguments are looked up.
    for (const auto& args : {std::vector<std::string>{"native-build"},
                             {"--json", "native-build", "--instance", "Nobody", "--profile", "dev"},
                             {"native-build", "./missing", "--server-output", "./engine", "--allow-version-mismatch"}}) {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 1) << args.back();
        EXPECT_EQ(r.err, refusal) << args.back();
        EXPECT_EQ(r.out, "");
    }
    // Nothing in this test creates the native folder, so finding it would mean a refused build had
    // already written to disk.
    EXPECT_FALSE(fs::exists(native));
}

}  // namespace
