// `update` and `apply-update` run from a copy of the built launcher, so the
// copy can be replaced, against a fake GitHub whose launcher release holds a
// stand-in that answers `--version` with 9.9.9 and records how it was started.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/process.hpp"
#include "process.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;
using support::ArchiveEntry;

constexpr std::string_view launcher_archive = "torvane-launcher-linux-x86_64.tar.gz";
// Holds the bare sentence; the tampered-archive check adds the `error: ` prefix and the line end
// before it compares standard error.
constexpr std::string_view mismatch =
    "torvane-launcher-linux-x86_64.tar.gz doesn't match its signed checksum (corrupted or tampered with), so it was "
    "not installed. Try again.";

// The arguments go to a temporary name that is renamed last, so once `.args` exists, `.env` is
// complete too and a test may read both. `$0` puts the records beside the program. `--version`
// exits before anything is written, so asking for the version leaves no records. The text is a
// format string: a literal brace added to the script would have to be doubled.
std::string stand_in(std::string_view version) {
    return fmt::format(
        "#!/bin/sh\n"
        "if [ \"$1\" = --version ]; then echo 'torvane-launcher {}'; exit 0; fi\n"
        "printf '%s\\n' \"$@\" > \"$0.args.tmp\"\n"
        "env > \"$0.env\"\n"
        "mv \"$0.args.tmp\" \"$0.args\"\n",
        version);
}

// The program entry carries mode 0755 because the tests run the file straight after the swap.
std::string launcher_tar(std::string_view version) {
    return support::make_tar_gz({{"torvane-launcher/", ArchiveEntry::Kind::Folder},
                                 {"torvane-launcher/README", ArchiveEntry::Kind::File, "readme"},
                                 {"torvane-launcher/torvane-launcher", ArchiveEntry::Kind::File,
                                  stand_in(version), 0755}});
}

std::string game_tar() {
    return support::make_tar_gz({{"torvane/", ArchiveEntry::Kind::Folder},
                                 {"torvane/torvane-client", ArchiveEntry::Kind::File, "client", 0755}});
}

// Sorted, because directory iteration has no fixed order and callers compare whole lists. A folder
// that can't be opened gives an empty list instead of an exception.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Members are built in the order they stand, and `env` reads `dir`, `github`, `signer` and `home`,
// so it has to come after them. `slot` comes first, so it is taken before anything else is set up
// and given back after everything else is gone. GoogleTest makes a new fixture for each test, so
// no program, release or job folder carries over.
struct UpdateFixture : ::testing::Test {
    support::LauncherCopySlot slot;
    cli_test::TempDir dir;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    // Lies in a `bin` folder of its own, so listing that folder shows what an update left beside
    // the program and none of the homes.
    fs::path program = dir / "bin" / "torvane-launcher";
    fs::path home = dir / "launcher";
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", home.string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()},
                                           {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()},
                                           {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                                           {"TORVANE_TEST_APPLY_WAIT_MS", "200"}};

    // The folder has to exist before the copy. Only a launcher release is published, so `update`
    // reports `Torvane: up to date.` unless a test adds a game release.
    void SetUp() override {
        fs::create_directories(program.parent_path());
        fs::copy_file(cli_test::launcher_path(), program);
        github.publish_signed({.tag = "launcher@9.9.9",
                               .published_at = "2026-02-01T00:00:00Z",
                               .files = {{std::string(launcher_archive), launcher_tar("9.9.9")}}},
                              signer);
    }
    // `extra` is laid over a copy of `env`: a value there wins over one of the same name, and the
    // next run no longer sees it.
    Ran run(std::vector<std::string> args, std::map<std::string, std::string> extra = {}) const {
        auto vars = env;
        for (auto& [k, v] : extra) vars[k] = v;
        return cli_test::run_program(program.string(), args, vars);
    }
    // Runs whatever lies at `program` at that moment, so it shows the result of a swap and not
    // what the launcher claimed. The text keeps its line end.
    std::string version_on_disk() const {
        return cli_test::run_program(program.string(), {"--version"}, env).out;
    }
    // Gives bare names, so callers join them to the program's folder to reach the file.
    std::vector<std::string> old_copies() const {
        std::vector<std::string> old;
        for (const auto& name : names_in(program.parent_path()))
            if (name.starts_with("torvane-launcher.old-")) old.push_back(name);
        return old;
    }
};

TEST_F(UpdateFixture, UpdateReplacesTheLauncherAndKeepsTheOldFileBesideIt) {
    Ran ran = run({"update"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "Torvane: up to date.\nLauncher: updated to 9.9.9. Restart the launcher to use it.\n");
    EXPECT_EQ(version_on_disk(), "torvane-launcher 9.9.9\n");
    const auto old = old_copies();
    ASSERT_EQ(old.size(), 1u);
    // Only the ending is pinned; what stands between `.old-` and `-0` is left open.
    EXPECT_TRUE(old[0].ends_with("-0")) << old[0];
    EXPECT_EQ(fs::file_size(program.parent_path() / old[0]), fs::file_size(cli_test::launcher_path()));
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // Holds for an empty folder and for a missing one, as `names_in` gives an empty list for both.
    EXPECT_EQ(names_in(home / ".launcher-update"), std::vector<std::string>{});
}

TEST_F(UpdateFixture, ANewerGameReleaseIsInstalledFirstAndItsFailureLeavesTheLauncher) {
    const auto game = game_tar();
    github.publish_signed({.tag = "v2026.1.1", .files = {{"torvane-linux-x86_64.tar.gz", game}}}, signer);
    // The signature covers `game`; only the served file is exchanged, for one that is a byte
    // longer, so the checksum can't match.
    github.put_file("v2026.1.1", "torvane-linux-x86_64.tar.gz", game + "x");
    Ran failed = run({"update"});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("torvane-linux-x86_64.tar.gz doesn't match its signed checksum"), std::string::npos)
        << failed.err;
    // Launcher 9.9.9 was on offer all along, so finding 1.4.4 here shows that the failed game
    // install ended the command before the launcher was replaced.
    EXPECT_EQ(version_on_disk(), "torvane-launcher 1.4.4\n");
    EXPECT_EQ(old_copies(), std::vector<std::string>{});

    // With the signed bytes back in place, the same release installs, and one run now does both
    // the game and the launcher.
    github.put_file("v2026.1.1", "torvane-linux-x86_64.tar.gz", game);
    Ran ran = run({"--json", "update"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // `launcher_current` is the version of the process that ran, so it stays 1.4.4 even though the
    // file on disk is 9.9.9 by then.
    EXPECT_EQ(ran.out, "{\n  \"installed\": \"v2026.1.1\",\n  \"launcher\": \"9.9.9\",\n  \"launcher_current\": "
                       "\"1.4.4\",\n  \"launcher_updated\": true\n}\n");
    EXPECT_TRUE(fs::exists(dir / "launcher" / "versions" / "v2026.1.1" / ".installed"));
}

TEST_F(UpdateFixture, TheSwitchTheCheckAndATamperedArchive) {
    struct Case {
        // No value leaves the variable out of the environment altogether, which is a different
        // case from setting it to an empty string.
        std::optional<std::string> value;
        bool replaces;
    };
    // Unset, empty and exactly `0` let the launcher replace itself. Other text switches that off,
    // whatever it seems to say: `false` and `00` do so just like `1`.
    const Case cases[] = {{std::nullopt, true}, {"", true},       {"0", true},   {"1", false},
                          {"yes", false},       {"false", false}, {"00", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        fs::remove(program);
        fs::copy_file(cli_test::launcher_path(), program);
        std::map<std::string, std::string> extra;
        if (c.value) extra["TORVANE_LAUNCHER_NO_SELF_UPDATE"] = *c.value;
        Ran ran = run({"update"}, extra);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.out, c.replaces ? "Torvane: up to date.\nLauncher: updated to 9.9.9. Restart the launcher to "
                                        "use it.\n"
                                      : "Torvane: up to date.\nLauncher: 9.9.9 is available; this build does not "
                                        "replace itself.\n");
        EXPECT_EQ(version_on_disk(), c.replaces ? "torvane-launcher 9.9.9\n" : "torvane-launcher 1.4.4\n");
    }

    fs::remove(program);
    fs::copy_file(cli_test::launcher_path(), program);
    Ran check = run({"update", "--check"});
    EXPECT_EQ(check.out, "Torvane: up to date.\nLauncher: 9.9.9 is available (this is 1.4.4).\n");
    Ran json = run({"--json", "update", "--check"});
    EXPECT_EQ(json.out, "{\n  \"torvane\": null,\n  \"launcher\": \"9.9.9\",\n  \"launcher_current\": \"1.4.4\"\n}\n");
    Ran kept = run({"--json", "update"}, {{"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
    ASSERT_EQ(kept.exit_code, 0) << kept.err;
    EXPECT_EQ(kept.out, "{\n  \"installed\": null,\n  \"launcher\": \"9.9.9\",\n  \"launcher_current\": \"1.4.4\",\n  "
                        "\"launcher_updated\": false\n}\n");

    // Swaps the served archive but not its signature. Had it been installed, the version on disk
    // would read 6.6.6.
    github.put_file("launcher@9.9.9", std::string(launcher_archive), launcher_tar("6.6.6"));
    Ran tampered = run({"update"});
    EXPECT_EQ(tampered.exit_code, 1);
    EXPECT_EQ(tampered.err, fmt::format("error: {}\n", mismatch));
    EXPECT_EQ(version_on_disk(), "torvane-launcher 1.4.4\n");
    EXPECT_EQ(names_in(home / ".launcher-update"), std::vector<std::string>{});
}

// A job folder as the window would have staged it.
struct StagedJob {
    fs::path job;
    // The path handed to `apply-update` as its staged file.
    fs::path file;
    // Checksum of `download.tar.gz`, not of `file`.
    std::string sha256;
};

// The archive and the unpacked program disagree on purpose, 9.9.9 against 6.6.6, so the version
// found afterwards tells which of them was installed. The job's name is fixed: two calls for one
// home give the same folder.
StagedJob stage_by_hand(const fs::path& home) {
    const auto job = home / ".launcher-update" / "1-0123456789abcdef0123456789ABCDEF";
    fs::create_directories(job / "unpacked" / "torvane-launcher");
    const auto archive = launcher_tar("9.9.9");
    platform::write_atomically(job / "download.tar.gz", archive).value();
    const auto file = job / "unpacked" / "torvane-launcher" / "torvane-launcher";
    platform::write_atomically(file, stand_in("6.6.6")).value();  // never installed: not from the checked download
    fs::permissions(file, fs::perms::owner_all);
    return {job, file, support::sha256_hex(archive)};
}

TEST_F(UpdateFixture, ApplyUpdateChecksTheDownloadAgainAndInstallsTheCheckedCopy) {
    const auto staged = stage_by_hand(home);
    Ran usage = run({"apply-update", "launcher@9.9.9"});
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_EQ(usage.err, "usage: torvane-launcher apply-update <tag> <staged file> [--restart [-- <arguments>]]\n");
    // One unknown switch, and one argument after `--restart` without the `--` that has to come
    // before it. Both count as wrong usage, code 2, while a refused update ends with 1.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"apply-update", "launcher@9.9.9", staged.file.string(), "--later"},
             {"apply-update", "launcher@9.9.9", staged.file.string(), "--restart", "a"}})
        EXPECT_EQ(run(bad).exit_code, 2);
    EXPECT_TRUE(fs::exists(staged.job));  // nothing touched

    // The arguments are right this time, but no checksum is passed in the environment, so the
    // download can't be confirmed and the update is refused.
    Ran unsigned_run = run({"apply-update", "launcher@9.9.9", staged.file.string()});
    EXPECT_EQ(unsigned_run.exit_code, 1);
    EXPECT_EQ(version_on_disk(), "torvane-launcher 1.4.4\n");
    // The first line is the tag, the rest is the message, with no line end after it.
    EXPECT_EQ(platform::read_text(home / ".launcher-update-failed").value(),
              "launcher@9.9.9\nlauncher@9.9.9 doesn't match its signed checksum (corrupted or tampered with), so it "
              "was not installed. Try again.");
    EXPECT_FALSE(fs::exists(staged.job));

    // The refusal removed the job folder, so it is staged anew; the checksum passed now is that of
    // the new archive.
    const auto again = stage_by_hand(home);
    Ran applied = run({"apply-update", "launcher@9.9.9", again.file.string()},
                      {{"TORVANE_LAUNCHER_UPDATE_SHA256", again.sha256}});
    EXPECT_EQ(applied.exit_code, 0) << applied.err;
    EXPECT_EQ(version_on_disk(), "torvane-launcher 9.9.9\n");
    EXPECT_FALSE(fs::exists(again.job));
}

TEST_F(UpdateFixture, ApplyUpdateRestartsTheNewLauncherWithExactlyItsArguments) {
    const auto staged = stage_by_hand(home);
    Ran ran = run({"apply-update", "launcher@9.9.9", staged.file.string(), "--restart", "--", "a", "b"},
                  {{"TORVANE_LAUNCHER_UPDATE_SHA256", staged.sha256}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    const auto args = fs::path(program.string() + ".args");
    // The restarted launcher is a process of its own and may still be starting when `apply-update`
    // ends. The loop waits at most 500 times 20 ms, 10 seconds of sleeping.
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(platform::read_text(args).value_or("(not started)"), "a\nb\n");
    const auto environment = platform::read_text(program.string() + ".env").value_or("");
    // The checksum belongs to one update and must not reach the restarted launcher, while the rest
    // of the environment, such as its home, must.
    EXPECT_EQ(environment.find("TORVANE_LAUNCHER_UPDATE_SHA256"), std::string::npos);
    EXPECT_NE(environment.find("TORVANE_LAUNCHER_HOME="), std::string::npos);
}

TEST_F(UpdateFixture, AParentThatNeverExitsIsWaitedForOnlyTheLimit) {
    const auto staged = stage_by_hand(home);
    // Started by hand and not through `run`, because the test has to keep hold of the child's
    // standard input.
    platform::Command command;
    command.argv = {program.string(), "apply-update", "launcher@9.9.9", staged.file.string()};
    command.environment = platform::Environment(env.begin(), env.end());
    command.environment["TORVANE_LAUNCHER_UPDATE_SHA256"] = staged.sha256;
    command.in = platform::Stdio::Pipe;
    command.keep_input_open = true;  // never closed while the child runs
    auto child = platform::start(std::move(command)).value();
    // Kept in a variable that outlives the wait below, so the input is still open while the child
    // runs and stands for a parent that hasn't ended.
    auto input = child.take_input();
    // The fixture sets the launcher's own limit to 200 ms, so 30 seconds leaves ample room and
    // only a child that hangs runs into it.
    auto finished = child.wait(std::chrono::seconds(30));
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status.code, 0);
    EXPECT_EQ(version_on_disk(), "torvane-launcher 9.9.9\n");
}

TEST_F(UpdateFixture, AStartRemovesWhatEarlierUpdatesLeftBesideTheProgram) {
    const auto bin = program.parent_path();
    // Left by an update's swap or by the setup replacing a running program: no mark of either is needed.
    for (std::string name : {"torvane-launcher.old-1-0", "torvane-launcher.old-77-3", "torvane-launcher.update-12",
                             "torvane-launcher.txt", "other.old-1-0"})
        platform::write_atomically(bin / name, "x").value();
    Ran ran = run({"--version"}, {{"TORVANE_TEST_LEFTOVER_PAUSE_MS", "10"}});
    EXPECT_EQ(ran.exit_code, 0);
    // The removal runs beside the command; a short command may end first, so a later start finishes it.
    for (int i = 0; i < 50 && names_in(bin).size() > 3; ++i) {
        // Six names lie there at first, the program and the five written above. The loop ends once
        // three are left, or after 50 rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)run({"--version"});
    }
    // The two look-alikes stay: `torvane-launcher.txt` shares only the beginning with a leftover,
    // `other.old-1-0` only the ending.
    EXPECT_EQ(names_in(bin), (std::vector<std::string>{"other.old-1-0", "torvane-launcher", "torvane-launcher.txt"}));
}

}  // namespace
