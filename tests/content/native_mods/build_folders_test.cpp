// A native build's version folder laid out from its base, the fixed stage
// folder, a build copied out whole or not at all, and which builds go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>

#include "native_mods/build_folders.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

// Missing parent folders are made first, so one call can lay out a nested file such as base /
// "assets" / "a" / "b.txt".
void put(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

namespace fs = std::filesystem;
using native_mods::NativeBuildCandidate;

// Lists direct children only, each by its own name, so a link shows up as itself. A set is
// returned because a directory iterator gives entries in no fixed order. The iterator throws when
// the folder is missing, so call this only on a folder that should exist.
std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
    return out;
}

// The last argument of copy_base_version_files says whether the copy is for a server. With false
// the base's torvane-engine files come along; with true they stay behind too. In both cases the
// client programs, native-data, native-mods.json, Torvane.app and .installed are left out, and
// whatever else the base holds is copied.
TEST(BuildFolders, TheBaseVersionsFilesButItsProgramRecordDataAndMarker) {
    support::TempDir dir;
    const auto base = dir / "base";
    // Each file's content is its own name, so a later read shows which source file a copy came
    // from.
    for (const char* name : {"torvane-client", "torvane-client.exe", "torvane-client.exe.exe", "native-data.exe",
                             "native-mods.json", "torvane-engine", "torvane-engine.exe", "resources.json", "Torvane.app"})
        put(base / name, name);
    fs::create_directories(base / ".installed");  // a folder of the marker's name too
    // A whole folder tree is left out here, not just a file: neither native-data nor the folder
    // inside it may turn up in the copy.
    fs::create_directories(base / "native-data" / "fancy");
    put(base / "assets" / "a" / "b.txt", "b");
    // An executable mode on a plain data file differs from what a newly written file normally
    // gets, so the check below can tell a kept mode from a default one.
    fs::permissions(base / "resources.json", fs::perms(0755));

    fs::create_directories(dir / "with-engine");
    fs::create_directories(dir / "server");
    ASSERT_TRUE(native_mods::copy_base_version_files(base, dir / "with-engine", false));
    EXPECT_EQ(names(dir / "with-engine"),
              (std::set<std::string>{"torvane-engine", "torvane-engine.exe", "resources.json", "assets"}));
    EXPECT_EQ(*platform::read_bytes(dir / "with-engine" / "assets" / "a" / "b.txt"), "b");
    // The mask perms::all is 0777, so set-id and sticky bits play no part in the comparison.
    EXPECT_EQ(fs::status(dir / "with-engine" / "resources.json").permissions() & fs::perms::all, fs::perms(0755));
    ASSERT_TRUE(native_mods::copy_base_version_files(base, dir / "server", true));
    EXPECT_EQ(names(dir / "server"), (std::set<std::string>{"resources.json", "assets"}));

    // A missing base is an error, not an empty copy. The expected text is the system's message for
    // ENOENT, which is 2.
    auto missing = native_mods::copy_base_version_files(dir / "nothing", dir / "x", false);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");

    // Neither deep nor er exists yet, so copy_file_into has to make the parent folders of its
    // destination itself.
    ASSERT_TRUE(native_mods::copy_file_into(base / "resources.json", dir / "deep" / "er" / "r.json"));
    EXPECT_EQ(*platform::read_bytes(dir / "deep" / "er" / "r.json"), "resources.json");
}

// The marker stage.stamped lies beside the stage folder, not in it, so emptying the stage cannot
// take the marker along. While the marker is there the stage's content survives a call; once it is
// gone the next call clears the stage and writes the marker again.
TEST(BuildFolders, TheStageIsEmptiedOnceWhenItsMarkerIsMissing) {
    support::TempDir dir;
    const auto native = dir / "native";
    fs::create_directories(native);
    EXPECT_EQ(*native_mods::prepare_stage(native), native / "stage");
    // The returned path names a folder that does not exist yet: prepare_stage leaves only the
    // marker behind, and whoever uses the stage has to create it.
    EXPECT_EQ(names(native), std::set<std::string>{"stage.stamped"});
    put(native / "stage" / "target-kept", "x");
    ASSERT_TRUE(native_mods::prepare_stage(native));
    EXPECT_TRUE(fs::exists(native / "stage" / "target-kept"));
    // Removing only the marker is enough to condition the next call to clear the stage, although
    // target-kept is still in it.
    fs::remove(native / "stage.stamped");
    ASSERT_TRUE(native_mods::prepare_stage(native));
    EXPECT_FALSE(fs::exists(native / "stage"));
    EXPECT_TRUE(fs::exists(native / "stage.stamped"));
}

// build_into_folder makes the missing parent out, copies nested files with their modes, and leaves
// nothing but the finished folder there. A refused or failed export must leave the destination and
// the folder around it as they were.
TEST(BuildFolders, AnExportArrivesWholeAndNeverOverAnything) {
    support::TempDir dir;
    const auto build = dir / "build";
    put(build / "torvane-engine", "engine");
    put(build / "data" / "d.txt", "d");
    fs::permissions(build / "torvane-engine", fs::perms(0755));

    ASSERT_TRUE(native_mods::build_into_folder(build, dir / "out" / "engine"));
    EXPECT_EQ(names(dir / "out"), std::set<std::string>{"engine"});
    EXPECT_EQ(*platform::read_bytes(dir / "out" / "engine" / "data" / "d.txt"), "d");
    EXPECT_EQ(fs::status(dir / "out" / "engine" / "torvane-engine").permissions() & fs::perms::all, fs::perms(0755));

    // Anything at the destination, an empty folder or a dangling link, is never replaced.
    fs::create_directories(dir / "empty");
    // fs::exists follows links and reports false for a dangling one, so a check made with it alone
    // would take this destination for free. The link itself has to count as something in the way.
    fs::create_symlink(dir / "nowhere", dir / "link");
    // The third entry is the export made above, so repeating the same export is refused as well
    // and does not refresh it.
    for (const auto& taken : {dir / "empty", dir / "link", dir / "out" / "engine"}) {
        auto refused = native_mods::build_into_folder(build, taken);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(),
                  taken.string() + " already exists. Move it away, or build into another folder.");
    }
    EXPECT_EQ(names(dir / "out"), std::set<std::string>{"engine"});  // no staging folder left behind
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
    // Neither path ends in a name that a new folder could be given: the last component of the
    // first is "..", and the root has none.
    for (const auto& bad : {dir / "x" / "..", fs::path("/")}) {
        auto refused = native_mods::build_into_folder(build, bad);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), bad.string() + " is not a folder to build into.");
    }
    // A build that cannot be copied leaves nothing either.
    fs::create_directory_symlink(dir / "out", build / "linked");
    // The link to a folder, just added to the build, makes the copy fail. The failure has to be
    // reported with its own prefix and must leave neither the destination nor a half-filled
    // staging folder.
    auto failed = native_mods::build_into_folder(build, dir / "second");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().starts_with("Could not copy the build: ")) << failed.error().message();
    EXPECT_FALSE(fs::exists(dir / "second"));
    // Staging folders are looked for beside the destination, in the test's own top folder, by the
    // ending of their names.
    for (const auto& name : names(dir.path())) EXPECT_FALSE(name.ends_with(".exporting")) << name;
}

// build_move_failed does two jobs: it removes the staging folder and turns the error number into
// the message to report. EXDEV is what a rename gives when the two paths are on different file
// systems.
TEST(BuildFolders, AMoveThatFailsTakesTheStagingAwayAndNamesTheDestinationOnce) {
    support::TempDir dir;
    put(dir / ".engine.1.exporting" / "data" / "d.txt", "d");
    const auto error = native_mods::build_move_failed(dir / ".engine.1.exporting", dir / "engine", EXDEV);
    EXPECT_EQ(error.message(), "Could not move the build to " + (dir / "engine").string() + ": " + base::system_text(EXDEV));
    // The staging folder was the only thing in the directory, so an empty directory shows both
    // that it went with its content and that no destination was made.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // A staging folder already gone is no second failure.
    EXPECT_EQ(native_mods::build_move_failed(dir / "gone", dir / "engine", EXDEV).message(), error.message());
}

// server_export_path only decides. It returns the cleaned path or an error and creates no folder,
// so a refusal has nothing to undo.
TEST(BuildFolders, AServerExportGoesToANewFolderOutsideTheManagedOnes) {
    support::TempDir dir;
    // Starting from the canonical path keeps links in the temporary folder's own path out of the
    // comparison between outputs, managed folders and expected texts.
    const auto root = fs::canonical(dir.path());
    const std::vector<fs::path> managed = {root / "launcher" / "versions", root / "launcher" / "native"};
    for (const auto& folder : managed) fs::create_directories(folder);
    fs::create_directories(root / "empty");
    put(root / "file", "x");
    // This link lies outside the managed folders but leads into one, so comparing the paths as
    // written would miss it.
    fs::create_directory_symlink(root / "launcher" / "versions", root / "into-versions");
    // Being inside a managed folder is decided by whole components after links and ".." are
    // resolved. "versions-old" starts with the text "versions" but is a sibling and is allowed,
    // while "out/../launcher/native/engine" ends up in native and is refused. A folder that exists
    // is refused even when empty.
    const struct {
        fs::path output;
        std::string result;  // the export path, or "error: " and the text
    } cases[] = {
        {root / "out" / "engine", (root / "out" / "engine").string()},
        {root / "launcher" / "versions-old" / "engine", (root / "launcher" / "versions-old" / "engine").string()},
        {root / "empty", "error: " + (root / "empty").string() +
                             " already exists. Move it away, or build into another folder."},
        {root / "new" / "..", "error: Choose a new folder for the server export."},
        // A trailing separator or "." is no component of its own.
        {(root / "out" / "srv").string() + "/", (root / "out" / "srv").string()},
        {root / "out" / "dot" / ".", (root / "out" / "dot").string()},
        {(root / "file").string() + "/", "error: " + (root / "file").string() +
                                             "/ already exists. Move it away, or build into another folder."},
        {root / "into-versions" / "engine", "error: Export the server outside the launcher's managed folders."},
        {root / "out" / ".." / "launcher" / "native" / "engine",
         "error: Export the server outside the launcher's managed folders."},
        {root / "launcher" / "versions" / "x" / "engine", "error: Export the server outside the launcher's managed folders."},
    };
    for (const auto& c : cases) {
        auto path = native_mods::server_export_path(c.output, managed);
        EXPECT_EQ(path ? path->string() : "error: " + path.error().message(), c.result) << c.output;
    }
    // Nothing is made for a refused path.
    EXPECT_FALSE(fs::exists(root / "new"));
    // The managed versions folder was made by the test itself, so only its child x can show
    // whether the refused path was created.
    EXPECT_FALSE(fs::exists(root / "launcher" / "versions" / "x"));
}

// Markers bN are 10 - N hours old, so b2 to b6 are 8 to 4 hours old. Beside the new b1, the newest
// three are b6, b5 and b4, so b3 and b2 go. The folder without a marker is not touched.
TEST(BuildFolders, ServerBuildsKeepTheNewOneAndTheThreeNewestOthers) {
    support::TempDir dir;
    const auto builds = dir / "server-builds";
    const auto now = fs::file_time_type::clock::now();
    for (int n = 1; n <= 6; ++n) {
        const auto marker = builds / ("b" + std::to_string(n)) / ".installed";
        put(marker, "");
        // The times are set by hand because files written in quick succession could carry equal or
        // nearly equal ones, and the order would then prove nothing.
        fs::last_write_time(marker, now - std::chrono::hours(10 - n));
    }
    fs::create_directories(builds / "unfinished");
    // At one hour old b1 is also the newest by time. If it took one of the three places, only b6
    // and b5 would stay beside it and b4 would be removed.
    fs::last_write_time(builds / "b1" / ".installed", now - std::chrono::hours(1));  // b1 is the new build
    native_mods::tidy_server_builds(builds, "b1");
    EXPECT_EQ(names(builds), (std::set<std::string>{"b1", "b4", "b5", "b6", "unfinished"}));
}

// Only a build with its ".installed" file counts as finished: a folder of
// that name is neither kept in place of a finished build nor removed.
TEST(BuildFolders, AMarkerFolderIsNoFinishedBuild) {
    support::TempDir dir;
    const auto builds = dir / "server-builds";
    const auto now = fs::file_time_type::clock::now();
    for (int n = 1; n <= 4; ++n) {
        const auto marker = builds / ("b" + std::to_string(n)) / ".installed";
        put(marker, "");
        fs::last_write_time(marker, now - std::chrono::hours(10 - n));
    }
    // This folder has just been made, so by time it would be the newest. If it counted, it would
    // take one of the three places beside b4, and b1, the oldest at 9 hours, would be removed.
    fs::create_directories(builds / "odd" / ".installed");
    native_mods::tidy_server_builds(builds, "b4");
    EXPECT_EQ(names(builds), (std::set<std::string>{"b1", "b2", "b3", "b4", "odd"}));
}

// Every finished build counts: a name that is not UTF-8 reads with U+FFFD,
// a marker whose time cannot be read (past what the system clock holds) is
// dated at the epoch and so goes first.
TEST(BuildFolders, MarkerEntriesNameAndDateEveryFinishedBuild) {
    support::TempDir dir;
    const auto builds = dir / "server-builds";
    const auto now = fs::file_time_type::clock::now();
    // The byte 0xff cannot occur in valid UTF-8. The folder keeps that raw byte on disk, while its
    // tag reads with the replacement character.
    for (const char* name : {"b1", "b2", "b3", "b4", "caf\xff", "far"}) put(builds / name / ".installed", "");
    for (int n = 1; n <= 4; ++n)
        fs::last_write_time(builds / ("b" + std::to_string(n)) / ".installed", now - std::chrono::hours(10 - n));
    // 2400-01-01: the file system keeps it, the library reads no time from it.
    const timespec far[2] = {{13569465600, 0}, {13569465600, 0}};
    // The date is written through the system call because it is beyond what the clock can express:
    // 64-bit nanoseconds counted from 1970 run out in 2262.
    ASSERT_EQ(utimensat(AT_FDCWD, (builds / "far" / ".installed").c_str(), far, 0), 0) << errno;
    fs::create_directories(builds / "unfinished");
    auto entries = native_mods::installed_marker_entries(builds);
    // The entries come in no promised order. Sorting by tag puts b1 at index 0 and far at index 5,
    // which the checks on stamps below rely on.
    std::ranges::sort(entries, {}, &NativeBuildCandidate::tag);
    std::vector<std::string> tags;
    for (const auto& entry : entries) tags.push_back(entry.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"b1", "b2", "b3", "b4", "caf\uFFFD", "far"}));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[5].stamp, std::chrono::system_clock::time_point{});
    // b1 was dated 10 - 1 = 9 hours back. The file clock may differ from the system clock in epoch
    // and tick, so the expected value is converted and cast before comparing.
    EXPECT_EQ(entries[0].stamp, std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                                    std::chrono::file_clock::to_sys(now - std::chrono::hours(9))));
    EXPECT_TRUE(native_mods::installed_marker_entries(dir / "missing").empty());

    // Besides b1, the three newest others stay: caf (just made), b4 and b3.
    native_mods::tidy_server_builds(builds, "b1");
    // b2 at 8 hours and far at the epoch are the ones that go. The folder with the odd byte is
    // still found under its raw name, not under the tag it is read as.
    EXPECT_EQ(names(builds), (std::set<std::string>{"b1", "b3", "b4", "caf\xff", "unfinished"}));
}

// native_builds_to_prune works on the list alone and touches no files. The new build and the kept
// tags are never returned and use up none of the three places.
TEST(BuildFolders, TheThreeNewestOthersStay) {
    using std::chrono::system_clock;
    const auto at = [](int hours) { return system_clock::time_point{} + std::chrono::hours(hours); };
    const std::vector<NativeBuildCandidate> candidates = {
        {"a", at(1)}, {"b", at(5)}, {"c", at(3)}, {"d", at(3)}, {"e", at(9)}, {"new", at(10)}, {"pinned", at(0)},
        {"unread", system_clock::time_point{}}};
    // pinned has the lowest time of all, level with unread, so only this list saves it.
    const std::vector<std::string> kept = {"pinned"};
    // Newest first, equal times by tag: e b c | d a unread.
    EXPECT_EQ(native_mods::native_builds_to_prune(candidates, "new", kept),
              (std::vector<std::string>{"d", "a", "unread"}));
    // The first four are a, b, c and d. Newest first that is b, c, d, a, so three stay and only a
    // goes; with just three candidates, as below, nothing goes.
    EXPECT_EQ(native_mods::native_builds_to_prune(std::span(candidates).first(4), "new", kept),
              std::vector<std::string>{"a"});
    EXPECT_EQ(native_mods::native_builds_to_prune(std::span(candidates).first(3), "new", kept), std::vector<std::string>{});
}

}  // namespace
