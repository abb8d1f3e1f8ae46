// The cargo and mixins-tool commands, and what a stand-in cargo started
// through them sees of the launcher's environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "native_mods/cargo_commands.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using shared_enums::Profile;
using Words = std::vector<std::string>;

// Checks the command lines the launcher builds for cargo and the mixins tool, then what a process
// started from one of them really receives. The fixture puts a build root, a workspace and a
// toolchain description under one temporary folder, made afresh for each test. The first test only
// compares argv and the environment map, and starts nothing. The second puts a shell script at the
// toolchain's cargo path, runs it through run_logged_process and reads back the files it wrote.
struct Commands : ::testing::Test {
    support::TempDir dir;
    fs::path root = dir / "build";
    fs::path workspace = dir / "ws";
    native_mods::Toolchain row{.triple = "x86_64-unknown-linux-gnu", .components = {}, .linker = {}};
    // Built from root and row, so it has to stay declared after both: members are initialised in
    // the order they are declared.
    native_mods::InstalledToolchain toolchain{root / "rust" / "1.99.1-x86_64-unknown-linux-gnu", row};

    void SetUp() override { fs::create_directories(workspace / "crates" / "torvane-client"); }
    // Drops the program path in front, which is checked separately. argv must not be empty, since
    // begin() + 1 would then point past the end.
    Words args(const platform::Command& command) const { return Words(command.argv.begin() + 1, command.argv.end()); }
};

TEST_F(Commands, TheCompileAndTheMixinsToolGetTheirArgumentsInOrder) {
    const auto manifest = (workspace / "Cargo.toml").string();
    const auto target = (root / "native" / "target").string();
    // Written before the first command is built because the expected words depend on it: a
    // manifest that declares "mods" gives --features torvane-client/mods, and the one written
    // further down, which declares only "other", gives no --features.
    platform::write_atomically(workspace / "crates" / "torvane-client" / "Cargo.toml",
                               "[package]\nname = \"torvane-client\"\n[features]\nmods = []\n")
        .value();
    auto release = native_mods::cargo_build_command(root, toolchain, workspace, false, target, Profile::Release,
                                                    "torvane-client");
    EXPECT_EQ(release.argv.front(), toolchain.cargo_path().string());
    EXPECT_EQ(args(release), (Words{"build", "--manifest-path", manifest, "--locked", "--message-format=json",
                                    "--profile", "release", "--features", "torvane-client/mods", "-p",
                                    "torvane-client", "--bin", "torvane-client"}));
    EXPECT_EQ(release.environment.at("CARGO_TARGET_DIR"), target);
    // Cargo draws no bar when its output is not a terminal, so it has to be told to, and with
    // "always" it also needs a width because it cannot ask a terminal for one.
    EXPECT_EQ(release.environment.at("CARGO_TERM_PROGRESS_WHEN"), "always");
    EXPECT_EQ(release.environment.at("CARGO_TERM_PROGRESS_WIDTH"), "100");
    EXPECT_TRUE(release.below_normal_priority);

    // The workspace's own config right after the subcommand; dev's opt-level;
    // a server build; a client without the feature; the wrapper package.
    fs::create_directories(workspace / ".cargo");
    // The file can be empty, as its presence is enough to add --config with its path. The release
    // command above was built without it and has no such words.
    platform::write_atomically(workspace / ".cargo" / "config.toml", "").value();
    platform::write_atomically(workspace / "crates" / "torvane-client" / "Cargo.toml", "[features]\nother = []\n")
        .value();
    const auto config = (workspace / ".cargo" / "config.toml").string();
    // Two --config words are expected: the workspace's file near the front, and the opt-level
    // override that goes with dev after the profile. The package after -p changes, yet --bin stays
    // torvane-client.
    auto dev = native_mods::cargo_build_command(root, toolchain, workspace, true, target, Profile::Dev,
                                                "torvane-native-game");
    EXPECT_EQ(args(dev), (Words{"build", "--config", config, "--manifest-path", manifest, "--locked",
                                "--message-format=json", "--profile", "fast", "--config",
                                "profile.fast.package.torvane-client.opt-level=0", "--no-default-features", "-p",
                                "torvane-native-game", "--bin", "torvane-client"}));
    // Performance uses the same cargo profile as dev, "fast", so the missing opt-level override is
    // what tells the two apart.
    auto performance =
        native_mods::cargo_build_command(root, toolchain, workspace, false, target, Profile::Performance, "torvane-client");
    const auto words = args(performance);
    const auto profile = std::find(words.begin(), words.end(), "--profile");
    ASSERT_NE(profile, words.end());
    EXPECT_EQ(*std::next(profile), "fast");
    EXPECT_EQ(std::find(words.begin(), words.end(), "profile.fast.package.torvane-client.opt-level=0"), words.end());

    // None of the three paths under dir exists. Building the command takes them as given and
    // passes them on as absolute paths.
    auto mixins = native_mods::mixins_apply_command(root, toolchain, dir / "tools" / "torvane-mixins", workspace,
                                                    dir / "mixins.incoming", dir / "out");
    EXPECT_EQ(args(mixins), (Words{"apply", "--workspace", workspace.string(), "--mods",
                                   (dir / "mixins.incoming").string(), "--out", (dir / "out").string()}));
    EXPECT_FALSE(mixins.below_normal_priority);
}

TEST_F(Commands, AStandInCargoSeesOnlyTheToolchainsOwnSettings) {
    // The stand-in cargo writes what it was started with.
    fs::create_directories(toolchain.bin_dir());
    // A prefix, not a file: the script adds .env, .nice and .args to it.
    const auto seen = dir / "seen";
    // Field 19 of /proc/<pid>/stat is the nice value, and $$ is the shell's own process. Cutting
    // at single spaces counts right only while the process name in field 2 holds no space.
    platform::write_atomically(toolchain.cargo_path(),
                               fmt::format("#!/bin/sh\nenv > '{0}.env'\ncut -d' ' -f19 /proc/$$/stat > '{0}.nice'\n"
                                           "echo \"$@\" > '{0}.args'\n",
                                           seen.string()))
        .value();
    // The script is started by its path, so it needs the execute permission.
    fs::permissions(toolchain.cargo_path(), fs::perms::owner_all);
    // The first six must not reach cargo, the lower-case rustflags included. CARGO_BUILD_JOBS
    // must, which shows that variables starting with CARGO_ are not simply all dropped.
    const std::vector<std::pair<const char*, const char*>> vars = {
        {"RUSTFLAGS", "-Cbogus"}, {"RUSTC_WRAPPER", "/bin/false"}, {"rustflags", "-Cbogus"},
        {"CARGO_PROFILE_RELEASE_LTO", "fat"}, {"TORVANE_MOD_API_INJECTIONS", "/elsewhere"},
        {"TORVANE_GITHUB_TOKEN", "secret"}, {"CARGO_BUILD_JOBS", "2"}};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (auto [name, value] : vars) {
        // The old value is copied into a string before setenv runs, because setenv may invalidate
        // the pointer getenv returned. An unset variable is kept as nullopt, so that it is unset
        // again later and not left as an empty one.
        const char* old = std::getenv(name);
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value, 1);
    }
    // The command is built while the variables are set and run only after they are put back, so
    // what the script sees of them has to be taken when the command is built.
    auto command = native_mods::cargo_with_injections_command(root, toolchain, workspace, "fetch");
    for (auto& [name, value] : saved) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());

    ASSERT_TRUE(native_mods::reset_build_log(root));
    auto log = platform::open_log(native_mods::build_log_path(root));
    ASSERT_TRUE(log);
    ASSERT_TRUE(native_mods::run_logged_process(std::move(command), log->get(), "Downloading Torvane's crates",
                                                native_mods::build_log_path(root)));
    const auto env = *platform::read_text(dir / "seen.env");
    for (const char* gone : {"RUSTFLAGS=", "RUSTC_WRAPPER=", "rustflags=", "CARGO_PROFILE_RELEASE_LTO=",
                             "TORVANE_MOD_API_INJECTIONS=", "TORVANE_GITHUB_TOKEN="})
        EXPECT_EQ(env.find(fmt::format("\n{}", gone)), std::string::npos) << gone;
    // Matches a whole line. The newline put in front lets the first variable match too, and the
    // one behind keeps CARGO_BUILD_JOBS=2 from matching CARGO_BUILD_JOBS=20.
    const auto has = [&](const std::string& line) { return ("\n" + env).find("\n" + line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("CARGO_BUILD_JOBS=2"));
    EXPECT_TRUE(has(fmt::format("CARGO_HOME={}", (root / "cargo").string())));
    EXPECT_TRUE(has(fmt::format("RUSTC={}", (toolchain.bin_dir() / "rustc").string())));
    for (const char* tmp : {"TMPDIR", "TMP", "TEMP"})
        EXPECT_TRUE(has(fmt::format("{}={}", tmp, (root / "tmp").string()))) << tmp;
    // The toolchain's folder must be the first entry, so its programs are found before others of
    // the same name. The colon shows that more entries follow.
    EXPECT_NE(env.find(fmt::format("\nPATH={}:", toolchain.bin_dir().string())), std::string::npos);
    EXPECT_EQ(*platform::read_text(dir / "seen.args"),
              fmt::format("fetch --manifest-path {}\n", (workspace / "Cargo.toml").string()));
    // Ten steps nicer than the test (or the most a process can be).
    EXPECT_GE(std::stoi(*platform::read_text(dir / "seen.nice")), 10);

    // The workspace's injections file is handed on.
    platform::write_atomically(workspace / ".torvane-mod-api-injections.json", "[]").value();
    // Above, the value "/elsewhere" from the launcher's environment was dropped. Here the variable
    // is set from the file in the workspace, and at() throws if it is absent.
    auto with = native_mods::cargo_with_injections_command(root, toolchain, workspace, "build");
    EXPECT_EQ(with.environment.at("TORVANE_MOD_API_INJECTIONS"),
              (workspace / ".torvane-mod-api-injections.json").string());
}

}  // namespace
