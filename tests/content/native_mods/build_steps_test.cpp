// The mixins tool built once per tool folder: a cargo stand-in that
// counts its installs and leaves the program where cargo install would, and
// the packed Debian cargo building the fixture tool from the same command.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "base/error.hpp"
#include "native_mods/build_steps.hpp"
#include "platform/files.hpp"
#include "platform/log_file.hpp"
#include "real_toolchain.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(MixinsTool, BuiltOncePerFolderAndAgainWhenItsProgramIsMissing) {
    support::TempDir dir;
    const auto root = dir / "build";
    native_mods::InstalledToolchain toolchain{dir / "toolchain", {}};
    fs::create_directories(toolchain.bin_dir());
    // Appends a line per install (saying so when it was told to fetch with a
    // system git the player need not have) and makes <root>/bin/torvane-mixins,
    // unless the toolchain folder holds "no-program".
    platform::write_atomically(toolchain.cargo_path(),
                               "#!/bin/sh\nhere=\"$(dirname \"$0\")\"\n"
                               "echo \"install${CARGO_NET_GIT_FETCH_WITH_CLI:+ with git}\" >> \"$here/installs\"\n"
                               "[ -e \"$here/no-program\" ] && exit 0\n"
                               "while [ \"$1\" != --root ]; do shift; done\n"
                               "mkdir -p \"$2/bin\" && echo tool > \"$2/bin/torvane-mixins\"\n")
        .value();
    fs::permissions(toolchain.cargo_path(), fs::perms::owner_all);
    fs::create_directories(root / "native");
    auto log = platform::open_log_for_appending(root / "native" / "build.log").value();
    const std::string revision = "0123456789abcdef0123456789abcdef01234567";
    const std::string sibling = "0123456789abffffffffffffffffffffffffffff";  // the same twelve characters
    int built = 0;
    const native_mods::ProgressSink sink = [&](const native_mods::BuildProgress& step) {
        if (std::holds_alternative<native_mods::BuildProgress::BuildingMixinsTool>(step.value)) ++built;
    };
    const auto install = [&](const std::string& rev) {
        auto program = native_mods::install_mixins_tool(root, toolchain, rev, "git://127.0.0.1/tool", log.get(), sink);
        EXPECT_TRUE(program) << program.error().message();
        return program ? *program : fs::path();
    };
    const auto tool_root = native_mods::mixins_tool_root(root, revision);
    const auto logged = [&] { return platform::read_text(root / "native" / "build.log").value(); };

    EXPECT_EQ(install(revision), tool_root / "bin" / "torvane-mixins");
    const auto after_first = logged();
    EXPECT_EQ(install(revision), tool_root / "bin" / "torvane-mixins");
    EXPECT_EQ(install(sibling), tool_root / "bin" / "torvane-mixins");
    EXPECT_EQ(built, 1) << "a folder that holds the program is used as it is, for either revision";
    EXPECT_EQ(logged(), after_first);
    // An interrupted install: bin/ without the program.
    fs::remove(tool_root / "bin" / "torvane-mixins");
    install(sibling);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(platform::read_text(toolchain.bin_dir() / "installs").value(), "install\ninstall\n");
    EXPECT_NE(logged().find("\"install\" \"--locked\" \"--git\" \"git://127.0.0.1/tool\" \"--rev\" \"" + sibling + "\""),
              std::string::npos)
        << logged();

    // cargo claims success but leaves no program: a failure, and the next build installs again.
    fs::remove(tool_root / "bin" / "torvane-mixins");
    platform::write_atomically(toolchain.bin_dir() / "no-program", "").value();
    auto missing = native_mods::install_mixins_tool(root, toolchain, revision, "git://127.0.0.1/tool", log.get(), sink);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "Could not read " + (tool_root / "bin" / "torvane-mixins").string() + ": " + base::system_text(ENOENT));
    EXPECT_EQ(built, 3);
}

// The launcher's own install command run by real cargo. Debian's cargo cannot
// check a git source out (its libgit2 is older than the one it was built
// for), so only the source changes: the toolchain's cargo, as a wrapper, reads
// the fixture tool's folder in place of the repository at the revision.
TEST(MixinsTool, RealCargoBuildsTheToolFromTheLaunchersCommand) {
    support::TempDir dir;
    const auto root = dir / "build";
    const auto toolchain = native_tests::real_toolchain(root);
    const auto cargo = toolchain.cargo_path();
    const auto real = cargo.parent_path() / "cargo.real";
    // The toolchain is hard-linked from a shared copy: move the link aside, never write through it.
    // cargo builds a path source in its own target folder: one of the test's, never the source tree.
    fs::rename(cargo, real);
    const auto fixture = fs::path(TORVANE_SOURCE_ROOT) / "tests" / "fixtures" / "native" / "torvane-mixins";
    platform::write_atomically(cargo, "#!/bin/sh\n"
                                      "for a; do shift; case \"$a\" in --git) skip=1 ;; --rev) skip=1 ;;\n"
                                      "  *) if [ -n \"$skip\" ]; then skip=; else set -- \"$@\" \"$a\"; fi ;; esac; done\n"
                                      "CARGO_TARGET_DIR=\"" + (dir / "tool-target").string() + "\" "
                                      "exec \"$(dirname \"$0\")/cargo.real\" \"$@\" --offline --path \"" +
                                          fixture.string() + "\"\n")
        .value();
    fs::permissions(cargo, fs::perms::owner_all);
    fs::create_directories(root / "native");
    auto log = platform::open_log_for_appending(root / "native" / "build.log").value();
    const std::string revision = "5a64af938ec86b00d53d16a408aabc0038fb3e57";
    int built = 0;
    const native_mods::ProgressSink sink = [&](const native_mods::BuildProgress& step) {
        if (std::holds_alternative<native_mods::BuildProgress::BuildingMixinsTool>(step.value)) ++built;
    };
    for (int round = 0; round < 2; ++round) {
        auto program = native_mods::install_mixins_tool(root, toolchain, revision, "git://127.0.0.1/torvane-mixins",
                                                        log.get(), sink);
        ASSERT_TRUE(program) << program.error().message() << platform::read_text(root / "native" / "build.log").value();
        EXPECT_EQ(*program, native_mods::mixins_tool_program(root, revision));
    }
    EXPECT_EQ(built, 1);
    const auto usage = support::run_program(native_mods::mixins_tool_program(root, revision).string(), {});
    EXPECT_EQ(usage.exit_code, 2) << usage.err;
    EXPECT_NE(usage.err.find("usage: torvane-mixins apply"), std::string::npos) << usage.err;
    const auto logged = platform::read_text(root / "native" / "build.log").value();
    EXPECT_NE(logged.find("Installing torvane-mixins-cli v0.1.0"), std::string::npos) << logged;
    EXPECT_FALSE(fs::exists(fixture / "target"));
}

// A failure while some mods pin other commits says so after an empty line,
// naming the mods that chose the build's commit when there are any.
TEST(VersionNote, FollowsTheFailureOnlyWhenModsPinOtherCommits) {
    const std::string note = "a → 1111111; the build uses 2222222";
    EXPECT_EQ(native_mods::with_version_note("boom", std::nullopt, {}), "boom");
    EXPECT_EQ(native_mods::with_version_note("boom", note, {}),
              "boom\n\nSome mods were made for other Torvane versions (a → 1111111; the build uses 2222222), "
              "which may be why. Install versions made for the same Nightly.");
    const std::vector<std::string> pinned_by = {"b", "c"};
    EXPECT_EQ(native_mods::with_version_note("boom", note, pinned_by),
              "boom\n\nSome mods were made for other Torvane versions (a → 1111111; the build uses 2222222 "
              "(pinned by b, c)), which may be why. Install versions made for the same Nightly.");
}

// A failed compile: cargo's lock refusal explained first, the version note
// last, and the mods its culprit labels begin with left out only when the
// build may leave mods out.
TEST(CompileFailure, ExplainsTheLockRefusalAndLeavesOutTheNamedMods) {
    std::vector<native_mods::NativeModInput> mods(3);
    mods[0].id = "beta";
    mods[0].version = "2.0";
    mods[1].id = "alpha";
    mods[1].version = "1.2";
    mods[2].id = "gamma";
    mods[2].version = "3";
    native_mods::StepFailure failure;
    failure.message = "error: the lock file needs to be updated but --locked was passed to prevent this";
    failure.culprits = {"alpha 1.2", " beta 2.0", "nobody 1"};
    const std::vector<std::string> pinned_by = {"gamma"};
    const std::string note = "a → 1111111; the build uses 2222222";
    const auto result = native_mods::compile_failure_result(failure, note, pinned_by, mods, true);
    EXPECT_EQ(result.text,
              "A native mod's crate needs a crate that isn't in Torvane's Cargo.lock, through one of its dependencies' "
              "features. A native mod's crate can use only the crates Torvane itself uses, with the features that need "
              "no others.\n\n" +
                  failure.message +
                  "\n\nSome mods were made for other Torvane versions (a → 1111111; the build uses 2222222 (pinned by "
                  "gamma)), which may be why. Install versions made for the same Nightly.");
    EXPECT_TRUE(result.counts);
    const std::vector<native_mods::LeftOut> alpha = {
        {"alpha", "1.2", native_mods::LeftOut::Kind::OtherVersion, std::nullopt}};
    EXPECT_EQ(result.left_out, alpha);
    EXPECT_TRUE(native_mods::compile_failure_result(failure, std::nullopt, {}, mods, false).left_out.empty());
    failure.culprits = {"nobody 1"};
    EXPECT_TRUE(native_mods::compile_failure_result(failure, std::nullopt, {}, mods, true).left_out.empty());
}

}  // namespace
