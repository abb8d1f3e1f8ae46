// The crate download step against a stand-in cargo: the crate check comes
// first, then cargo fetch --locked with its command line and output in build.log.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "native_mods/crate_download.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// The lock has one crate, cfg-if 1.0.0. A request for cfg-if 1 can therefore be met from it, and
// one for any other crate can't.
constexpr std::string_view game_lock =
    "[[package]]\nname = \"cfg-if\"\nversion = \"1.0.0\"\n"
    "source = \"registry+https://github.com/rust-lang/crates.io-index\"\nchecksum = \"c\"\n";

struct CrateDownload : ::testing::Test {
    support::TempDir dir;
    fs::path root = dir / "build";
    fs::path game = dir / "source";
    fs::path workspace = dir / "stage";
    native_mods::Toolchain row{.triple = "x86_64-unknown-linux-gnu", .components = {}, .linker = {}};
    // Members are initialised in the order they are declared, so root and row have to stay above
    // this one, which is built from both.
    native_mods::InstalledToolchain toolchain{root / "rust" / "1.99.1-x86_64-unknown-linux-gnu", row};

    // The toolchain's bin folder must exist before cargo() writes its script there. Both locks get
    // the same text, so a test starts with a comparison that passes.
    void SetUp() override {
        for (const auto& folder : {game, workspace, toolchain.bin_dir()}) fs::create_directories(folder);
        platform::write_atomically(game / "Cargo.lock", game_lock).value();
        platform::write_atomically(workspace / "Cargo.lock", game_lock).value();
        // One line goes to standard output and the other to standard error, so the log check
        // covers both streams.
        cargo("echo 'fetched' ; echo '    Downloaded cfg-if v1.0.0' >&2");
    }
    // Replaces the cargo program with a shell script. The marker file is touched before the body
    // runs, so it shows that cargo was started even when the body exits with a failure.
    void cargo(std::string_view body) {
        platform::write_atomically(toolchain.cargo_path(), fmt::format("#!/bin/sh\ntouch '{}'\n{}\n",
                                                                        (dir / "cargo-ran").string(), body))
            .value();
        // The file needs its execute bit to be started as a program, and it can be set only once
        // the file is there.
        fs::permissions(toolchain.cargo_path(), fs::perms::owner_all);
    }
    // The log is emptied before each fetch, so logged() shows the latest run only. The descriptor
    // stays open until fetch_crates has returned.
    base::Result<void> fetch(std::vector<std::string> with_crates = {}) {
        EXPECT_TRUE(native_mods::reset_build_log(root));
        auto log = platform::open_log(native_mods::build_log_path(root));
        EXPECT_TRUE(log);
        return native_mods::fetch_crates(root, toolchain, game, workspace, with_crates, log->get());
    }
    std::string logged() const { return *platform::read_text(native_mods::build_log_path(root)); }
};

TEST_F(CrateDownload, WithoutNativeCratesBothLocksAreComparedThenCargoFetches) {
    auto fetched = fetch();
    ASSERT_TRUE(fetched) << fetched.error().message();
    // The command comes first, with each argument in quotes, then the output of both streams.
    EXPECT_EQ(logged(), fmt::format("$ \"{}\" \"fetch\" \"--manifest-path\" \"{}\" \"--locked\" \"--target\" "
                                    "\"x86_64-unknown-linux-gnu\"\nfetched\n    Downloaded cfg-if v1.0.0\n",
                                    toolchain.cargo_path().string(), (workspace / "Cargo.toml").string()));

    // The crate check refuses before cargo runs.
    fs::remove(dir / "cargo-ran");
    // The marker of the first fetch had to go first, or the check below would find it. The crate's
    // folder carries the name that is passed to fetch.
    fs::create_directories(workspace / "native-crates" / "fancy" / "core");
    platform::write_atomically(workspace / "native-crates" / "fancy" / "core" / "Cargo.toml",
                               "[package]\nname = \"fancy\"\n[dependencies]\nserde = \"1\"\ncfg-if = \"1\"\n")
        .value();
    // cfg-if 1 is met by the locked 1.0.0, so the refusal names serde alone.
    fetched = fetch({"fancy"});
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.error().message(),
              "fancy needs serde 1, which isn't in Torvane's Cargo.lock. A native mod's crate can use only the crates "
              "Torvane itself uses, in the versions its Cargo.lock has.");
    EXPECT_FALSE(fs::exists(dir / "cargo-ran"));

    // A missing lock names its path.
    fs::remove(game / "Cargo.lock");
    // The game's lock is read even when no native crate is passed. Only the start of the message
    // is compared, since the rest is the reason for the failed read.
    fetched = fetch();
    ASSERT_FALSE(fetched);
    EXPECT_TRUE(fetched.error().message().starts_with((game / "Cargo.lock").string() + ": ")) << fetched.error().message();
}

TEST_F(CrateDownload, CargosLockedRefusalIsExplainedAndAMissingCargoSaysSo) {
    // This script replaces the one from SetUp and fails with exit code 101 after printing the
    // refusal.
    cargo("echo 'error: the lock file needs to be updated but --locked was passed to prevent this' >&2; exit 101");
    auto fetched = fetch();
    ASSERT_FALSE(fetched);
    EXPECT_TRUE(fetched.error().message().starts_with("A native mod's crate needs a crate that isn't in Torvane's "
                                                      "Cargo.lock, through one of its dependencies' features."));
    // The explanation is put in front of the usual failure text, with a blank line between, so the
    // exit code isn't lost.
    EXPECT_NE(fetched.error().message().find(".\n\nDownloading the crates failed (exit code: 101). "),
              std::string::npos)
        << fetched.error().message();

    // With no program at the path the step fails to start, which reads differently from a cargo
    // that ran and exited with an error.
    fs::remove(toolchain.cargo_path());
    fetched = fetch();
    ASSERT_FALSE(fetched);
    EXPECT_TRUE(fetched.error().message().starts_with("Could not start Downloading the crates: ")) << fetched.error().message();
}

TEST(BuildLogLines, LinesAndWarningsAreAppended) {
    support::TempDir dir;
    ASSERT_TRUE(native_mods::reset_build_log(dir.path()));
    ASSERT_TRUE(native_mods::append_build_log_line(dir.path(), "Built."));
    native_mods::log_build_warning(dir.path(), "two mods hook one method");
    // The line break after each entry and the warning prefix are added by the functions, not by
    // the callers.
    EXPECT_EQ(*platform::read_text(native_mods::build_log_path(dir.path())), "Built.\nwarning: two mods hook one method\n");
    EXPECT_EQ(native_mods::built_program_name(false), "torvane-client");
    EXPECT_EQ(native_mods::built_program_name(true), "torvane-engine");
    // A text that doesn't call for the explanation comes back unchanged.
    EXPECT_EQ(native_mods::explain_smart_app_control("plain"), "plain");

    // Appending doesn't create a missing folder: it fails with the log's full path and the
    // system's reason.
    const auto no_folder = dir / "gone";
    auto refused = native_mods::append_build_log_line(no_folder, "Built.");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              native_mods::build_log_path(no_folder).string() + ": No such file or directory (os error 2)");
}

}  // namespace
