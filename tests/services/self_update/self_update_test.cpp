// The pieces of self-update that decide what is a job folder, what the
// staging sweep may remove, where the launcher may replace itself, and what
// a failure marker shows.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <filesystem>

#include "platform/files.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"
#include "self_update/self_update.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using namespace self_update;
using namespace run_context;

// A job folder is named by a process number, a dash and 32 hexadecimal digits in either case. The
// number has to fit 32 bits, so 4294967295 is read and 4294967296 is not; a leading plus is
// accepted, an empty number is not.
TEST(SelfUpdate, JobFolderNames) {
    struct Case {
        std::string_view name;
        std::optional<std::uint32_t> pid;
    };
    const Case cases[] = {
        {"42-0123456789abcdef0123456789abcdef", 42},
        {"+42-0123456789ABCDEF0123456789abcdef", 42},
        {"4294967295-0123456789abcdef0123456789abcdef", 4294967295u},
        {"4294967296-0123456789abcdef0123456789abcdef", std::nullopt},  // beyond 32 bits
        {"-0123456789abcdef0123456789abcdef", std::nullopt},
        {"42-0123456789abcdef0123456789abcde", std::nullopt},  // 31 digits
        {"42-0123456789abcdef0123456789abcdeg", std::nullopt},
        {"42-0123456789abcdef-123456789abcdef", std::nullopt},  // only the first "-" splits
        {"4a-0123456789abcdef0123456789abcdef", std::nullopt},
        {"42", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_update_job_name(c.name), c.pid) << c.name;
}

// No folder is created here, so the answer comes from the paths alone. The job folder is the
// component directly below the staging folder, however deep the file lies, and it must have a
// valid job name.
TEST(SelfUpdate, TheJobFolderOfAStagedFile) {
    const fs::path staging = "/home/p/.local/share/torvane-launcher/.launcher-update";
    const std::string job = "7-0123456789abcdef0123456789abcdef";
    struct Case {
        fs::path file;
        std::optional<fs::path> folder;
    };
    // The path with ".." starts inside the job folder but leads to staging/other, so it belongs to
    // no job. The one under /tmp has a proper job name in the wrong place. Accepting either would
    // let a cleanup reach a folder that is not a job's.
    const Case cases[] = {
        {staging / job / "unpacked" / "torvane-launcher", staging / job},
        {staging / job / "download.AppImage", staging / job},
        {staging / job, staging / job},
        {staging / job / ".." / "other", std::nullopt},
        {staging / "not-a-job" / "torvane-launcher", std::nullopt},
        {"/tmp" / fs::path(job) / "torvane-launcher", std::nullopt},
        {staging, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(update_job_folder_of(staging, c.file), c.folder) << c.file;
    // The saved name keeps just the kind of file. The endings are compared with their case, so
    // .appimage and .TAR.GZ fall through to the default, .zip.
    EXPECT_EQ(download_file_name("https://x/a.tar.gz"), "download.tar.gz");
    EXPECT_EQ(download_file_name("https://x/a.AppImage"), "download.AppImage");
    EXPECT_EQ(download_file_name("https://x/a.appimage"), "download.zip");
    EXPECT_EQ(download_file_name("https://x/a.TAR.GZ"), "download.zip");
}

TEST(SelfUpdate, TheStagingSweepKeepsRunningJobsAndWhatIsYoung) {
    support::TempDir dir;
    const auto staging = dir / ".launcher-update";
    auto made = create_update_job_folder(staging);
    ASSERT_TRUE(made) << made.error().message();
    const auto own = *made;  // this process runs, however old its folder
    // These process numbers are far above the highest that Linux gives out, so no running process
    // can own the folders.
    const auto dead = staging / "999999999-0123456789abcdef0123456789abcdef";
    const auto handed = staging / "999999998-0123456789abcdef0123456789abcdef";
    const auto young = staging / "999999997-0123456789abcdef0123456789abcdef";
    for (const auto& folder : {dead, handed, young}) fs::create_directories(folder / "unpacked");
    // Written before the times are set back below, because adding a file to a folder renews the
    // folder's own time.
    platform::write_atomically(handed / "handed-over", "").value();
    platform::write_atomically(staging / "stray.txt", "x").value();
    fs::create_symlink(dir.path(), staging / "link");  // removed as a link, never followed
    platform::write_atomically(dir / "outside.txt", "kept").value();

    const auto now = std::chrono::system_clock::now();
    const auto two_hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // Sets back the folders and the stray file but not the marker inside handed, nor young. After
    // this, dead is old with nothing to protect it, and handed is old with a new marker.
    for (const auto& old : {own, dead, handed, staging / "stray.txt"}) fs::last_write_time(old, two_hours_ago);
    clean_update_staging(staging, now);
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(handed));  // its marker is new
    EXPECT_TRUE(fs::exists(young));
    EXPECT_FALSE(fs::exists(staging / "stray.txt"));
    EXPECT_TRUE(fs::exists(staging / "link"));  // links carry their own time: young
    // Moves the sweep's clock three hours ahead instead of changing the files, so young and the
    // link are now old enough to go. The own folder still stays, because its process is running.
    clean_update_staging(staging, now + std::chrono::hours(3));
    EXPECT_FALSE(fs::is_symlink(staging / "link"));
    // Shows that the link itself was removed and not the contents of the folder it points to.
    EXPECT_EQ(platform::read_text(dir / "outside.txt").value(), "kept");
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(young));
}

// An update is blocked if the program lies in the temporary folder or if a probe file cannot be
// created beside it. The temporary folder is passed in, so the test decides which one counts.
TEST(SelfUpdate, ALauncherInsideTheTemporaryFolderCannotReplaceItself) {
    support::TempDir dir;
    const auto temp = dir / "tmp";
    fs::create_directories(temp / "unpacked");
    // Begins with the same letters as tmp. A comparison of plain text would take it for a part of
    // the temporary folder.
    fs::create_directories(dir / "tmp-other");
    fs::create_directories(dir / "apps");
    struct Case {
        fs::path exe;
        bool blocked;
    };
    const Case cases[] = {{temp / "unpacked" / "torvane-launcher", true},
                          {temp / "torvane-launcher", true},
                          {dir / "tmp-other" / "torvane-launcher", false},  // whole components
                          {dir / "apps" / "torvane-launcher", false},
                          {dir / "missing" / "torvane-launcher", true},  // no probe file there
                          {"torvane-launcher", true}};
    for (const auto& c : cases)
        EXPECT_EQ(launcher_location_blocks_update(LauncherPlace{c.exe, std::nullopt}, temp), c.blocked) << c.exe;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "apps"), fs::directory_iterator()), 0);  // probe removed
}

// Unset, empty and exactly "0" leave self-update on; any other text turns it off, even "false" or
// "00". The value is not trimmed, so " 0" turns it off too.
TEST(SelfUpdate, TheSelfUpdateSwitch) {
    struct Case {
        std::optional<std::string> value;
        bool enabled;
    };
    const Case cases[] = {{std::nullopt, true}, {"", true},        {"0", true},   {"1", false},
                          {"yes", false},       {"false", false},  {"00", false}, {" 0", false}};
    for (const auto& c : cases) {
        support::ScopedEnv env{{"TORVANE_LAUNCHER_NO_SELF_UPDATE", c.value}};
        EXPECT_EQ(self_update_allowed(), c.enabled) << c.value.value_or("(unset)");
    }
}

// The first line of the marker names the update that failed and the rest is the message. Taking it
// deletes the file in every case, also when there is nothing to show.
TEST(SelfUpdate, TheFailureMarkerShowsOnceAndNotAfterTheUpdateArrived) {
    support::TempDir dir;
    struct Case {
        std::string text;
        std::string_view own_version;
        std::optional<std::string> shown;
    };
    // Versions are compared by number: 10.0.0 is newer than 9.9.9, although it sorts before it as
    // text. If the first line is no launcher tag, the whole text is shown, trimmed, so the message
    // is not lost.
    const Case cases[] = {
        {"launcher@9.9.9\nIt broke.\n", "1.4.4", "It broke."},
        {"launcher@9.9.9\nIt broke.", "9.9.9", std::nullopt},   // this build is that update
        {"launcher@9.9.9\nIt broke.", "10.0.0", std::nullopt},  // or newer
        {"  no line feed at all  ", "1.4.4", "no line feed at all"},
        {"v2026.1.1\nnot a launcher tag", "1.4.4", "v2026.1.1\nnot a launcher tag"},
        {"launcher@9.9.9\n   ", "1.4.4", std::nullopt},
    };
    for (const auto& c : cases) {
        platform::write_atomically(dir / ".launcher-update-failed", c.text).value();
        EXPECT_EQ(take_update_failure(dir.path(), c.own_version), c.shown) << c.text;
        EXPECT_FALSE(fs::exists(dir / ".launcher-update-failed"));
    }
    EXPECT_EQ(take_update_failure(dir.path(), "1.4.4"), std::nullopt);
    platform::write_atomically(dir / ".launcher-update-failed", "\xff\xfe").value();  // unreadable as text
    EXPECT_EQ(take_update_failure(dir.path(), "1.4.4"), std::nullopt);
    // Writing creates the missing folders, so a failure can be recorded before the launcher's home
    // exists.
    write_update_failure(dir / "made" / "home", "launcher@2.0.0", "Could not start x").value();
    EXPECT_EQ(platform::read_text(dir / "made" / "home" / ".launcher-update-failed").value(),
              "launcher@2.0.0\nCould not start x");
}

TEST(SelfUpdate, SwapsKeepEveryOldFileUnderANameOfItsOwn) {
    support::TempDir dir;
    const auto target = dir / "torvane-launcher";
    platform::write_atomically(target, "one").value();
    // An unusual set of permissions, so the checks below can tell that the new file took them from
    // the old one and did not get defaults.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read);
    for (std::string next : {"two", "three"}) {
        platform::write_atomically(dir / "new", next).value();
        swap_in_file(dir / "new", target).value();
        EXPECT_EQ(platform::read_text(target).value(), next);
        EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_all | fs::perms::group_read);
    }
    const auto pid = std::to_string(platform::own_pid());
    // The old files are numbered per process: the first swap puts "one" under -0 and the second
    // puts "two" under -1. With a single name the second swap would overwrite the first old file.
    EXPECT_EQ(platform::read_text(dir / ("torvane-launcher.old-" + pid + "-0")).value(), "one");
    EXPECT_EQ(platform::read_text(dir / ("torvane-launcher.old-" + pid + "-1")).value(), "two");
    EXPECT_FALSE(fs::exists(dir / ("torvane-launcher.update-" + pid)));

    // A missing source leaves the target as it was and no copy behind.
    EXPECT_FALSE(swap_in_file(dir / "missing", target));
    EXPECT_EQ(platform::read_text(target).value(), "three");
    EXPECT_FALSE(fs::exists(dir / ("torvane-launcher.update-" + pid)));
    EXPECT_FALSE(swap_in_file(dir / "new", "torvane-launcher"));
}

// The program is a script that reports 9.9.9, the version to be applied, so there is nothing to
// install. The command succeeds although the staged file "x" does not exist, removes the job
// folder and leaves no failure marker.
TEST(SelfUpdate, ApplyingWhatIsAlreadyInPlaceOnlyCleansUp) {
    support::TempDir dir;
    const auto exe = dir / "bin" / "torvane-launcher";
    fs::create_directories(exe.parent_path());
    platform::write_atomically(exe, "#!/bin/sh\necho 'torvane-launcher 9.9.9'\n").value();
    fs::permissions(exe, fs::perms::owner_all);
    const Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    const auto job = folders.launcher_update() / "5-0123456789abcdef0123456789abcdef";
    fs::create_directories(job / "unpacked");
    const SelfUpdateContext context{folders, nullptr, {}, LauncherPlace{exe, std::nullopt}, "1.4.4", {}};
    const std::string file = (job / "unpacked" / "x").string();
    const std::string_view args[] = {"apply-update", "launcher@9.9.9", file};
    // A wait of zero, so the command does not pause for the process that would have started it.
    EXPECT_EQ(run_apply_update_command(context, args, {.parent_wait = std::chrono::milliseconds(0)}), 0);
    EXPECT_FALSE(fs::exists(job));
    EXPECT_FALSE(fs::exists(dir / "launcher" / ".launcher-update-failed"));
    const std::string_view other[] = {"versions"};
    // Arguments of another command give no exit code at all, which tells the caller to go on with
    // its normal work.
    EXPECT_EQ(run_apply_update_command(context, other), std::nullopt);
}


TEST(SelfUpdate, TheWindowsPendingUpdateIsHandedToAnApplyUpdateProcess) {
    support::TempDir dir;
    const auto exe = dir / "bin" / "torvane-launcher";
    fs::create_directories(exe.parent_path());
    // Records how it was started; it never reads its input, which stays open meanwhile.
    platform::write_atomically(exe, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\"\n"
                                    "echo \"$TORVANE_LAUNCHER_UPDATE_SHA256\" >> \"$0.tmp\"\nmv \"$0.tmp\" \"$0.args\"\n")
        .value();
    // Without the execute permission the script could not be started.
    fs::permissions(exe, fs::perms::owner_all);
    const Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    const auto job = folders.launcher_update() / "5-0123456789abcdef0123456789abcdef";
    fs::create_directories(job / "unpacked");
    // The hash is any text of the right length here: the script just writes it down and nothing
    // compares it with a file.
    const StagedUpdate staged{"launcher@9.9.9", job / "unpacked" / "torvane-launcher", std::string(64, 'a')};
    const SelfUpdateContext context{folders, nullptr, {}, LauncherPlace{exe, std::nullopt}, "1.4.4", {}};
    const std::vector<std::string> own_args{"play", "--instance", "x"};

    PendingUpdate pending;
    // With nothing pending the answer is false and no process is started, so the caller carries on
    // as it is.
    EXPECT_EQ(restart_into_pending_update(context, pending, own_args).value(), false);  // nothing pending
    pending.set(StagedUpdate{"launcher@9.9.8", job / "old", ""});
    pending.set(staged);  // replaces the earlier one
    EXPECT_EQ(restart_into_pending_update(context, pending, own_args).value(), true);
    // The handover took the update out, so a second call would not start it again.
    EXPECT_EQ(pending.take(), std::nullopt);
    // This marker keeps the folder from the staging sweep while the new process still needs it.
    EXPECT_TRUE(fs::exists(job / "handed-over"));
    const auto args = fs::path(exe.string() + ".args");
    // The script writes a .tmp file and then renames it, so once .args exists it is complete. The
    // wait ends after about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The launcher's own arguments follow the "--", so they cannot be mistaken for options of
    // apply-update. The hash is not among the arguments: it arrives in the environment, and the
    // script adds it as the last line.
    EXPECT_EQ(platform::read_text(args).value_or("(not started)"),
              "apply-update\nlauncher@9.9.9\n" + staged.file.string() + "\n--restart\n--\nplay\n--instance\nx\n" +
                  staged.sha256 + "\n");

    // A program that cannot start: the message, and the job folder goes.
    const SelfUpdateContext missing{folders, nullptr, {}, LauncherPlace{dir / "gone", std::nullopt}, "1.4.4", {}};
    pending.set(staged);
    auto failed = restart_into_pending_update(missing, pending, own_args);
    ASSERT_FALSE(failed);
    // Only the beginning is compared, because the reason after the colon comes from the system.
    EXPECT_TRUE(failed.error().message().starts_with("Could not start " + (dir / "gone").string() + ": "))
        << failed.error().message();
    EXPECT_FALSE(fs::exists(job));

    // The failed start removed the job folder, so it is made again for the discard to have
    // something to delete.
    fs::create_directories(job);
    pending.set(staged);
    discard_pending_update(context, pending);
    EXPECT_FALSE(fs::exists(job));
    EXPECT_EQ(pending.take(), std::nullopt);
}

// The version check of a copy runs the copy: one that answers is read, one
// that hangs is ended at the limit and counts as unknown.
TEST(SelfUpdate, TheVersionCheckOfACopyHasATimeLimit) {
    support::TempDir dir;
    // Writes a small shell script and makes it executable, to stand in for a copy of the launcher
    // that answers in a chosen way.
    const auto script = [&](const char* name, std::string_view body) {
        const auto path = dir / name;
        EXPECT_TRUE(platform::write_atomically(path, "#!/bin/sh\n" + std::string(body) + "\n"));
        fs::permissions(path, fs::perms::owner_all);
        return path;
    };
    EXPECT_EQ(self_update::installed_launcher_version(script("answers", "echo 'torvane-launcher 1.2.3'")), "1.2.3");
    const auto started = std::chrono::steady_clock::now();
    // With exec, sleep takes the place of the shell, so ending that one process leaves no sleep
    // behind.
    EXPECT_EQ(self_update::installed_launcher_version(script("hangs", "exec sleep 60"), std::chrono::milliseconds(300)),
              std::nullopt);
    // Far above the limit of 300 ms, to allow for a slow machine, and far below the 60 seconds the
    // script would take if it were waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
