/*
 * Checks how installed builds are listed, chosen, removed and examined, on version folders made by
 * hand in a temporary directory. A marker file makes a folder an installed build, and the saved
 * settings decide which one is used when no tag is asked for. Removal gets its running check, its
 * waits and its deletion as replaceable functions, so failures can be played through without a
 * game or real pauses. The last test settles what an interrupted reinstall left behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "game_builds/game_builds.hpp"
#include "i18n/i18n.hpp"
#include "platform/constants.hpp"
#include "platform/elf.hpp"
#include "platform/files.hpp"
#include "settings/settings.hpp"
#include "support/scoped.hpp"
#include "torvane-mods/wasm.hpp"

namespace fs = std::filesystem;
using namespace game_builds;
using namespace run_context;
using shared_enums::GameArchitecture;

namespace {

// The empty default text is enough for marker files, where just the presence counts.
void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// A 64-bit little-endian ELF header for the machine number.
std::string elf_header(unsigned machine) {
    // The literal is split after `\x7f` because `E` is a hex digit and would become part of the
    // escape. The length 7 covers the magic and the class, byte order and version bytes.
    std::string header("\x7f" "ELF\x02\x01\x01", 7);
    header.resize(64, '\0');
    // The machine number sits in bytes 18 and 19, low byte first: 183 gives 0xB7 and 0.
    header[18] = static_cast<char>(machine & 0xFF);
    header[19] = static_cast<char>(machine >> 8);
    return header;
}

class Builds : public ::testing::Test {
protected:
    support::TempDir dir;
    Folders folders{nullptr, {dir.path(), dir / "game"}};
    fs::path build(std::string_view tag, bool installed = true) {
        const fs::path folder = folders.versions() / tag;
        put(folder / "research-lock.json", "{}");
        if (installed) put(folder / installed_marker);
        return folder;
    }
    // Saves fresh settings instead of changing the stored ones, so `select(std::nullopt, ...)`
    // also clears a selection made earlier in the test.
    void select(std::optional<std::string> tag, GameArchitecture architecture = GameArchitecture::Auto) {
        settings::Settings s;
        s.selected = std::move(tag);
        s.game_architecture = architecture;
        settings::save_settings_to(dir.path(), s).value();
    }
    // Removal that never finds a game running and records its waits.
    std::vector<std::chrono::milliseconds> waits;
    int deletions = 0;
    // Replacing `wait` keeps the retries from really pausing and lets a test count them. Deletion
    // stays the real one unless a test replaces it too.
    Removal removal(bool running = false) {
        Removal r = default_removal([running](const fs::path&) { return running; });
        r.wait = [this](std::chrono::milliseconds pause) { waits.push_back(pause); };
        return r;
    }
};

}  // namespace

// The folders set aside get the installed marker as well, so it is their name that keeps them out
// of the list, not a missing marker.
TEST_F(Builds, ListedNewestFirstAndOnlyWithTheirMarker) {
    for (auto tag : {"v2026.1.2", "nightly-2026-03-01-abc", "v2026.10.1"}) build(tag);
    build("v2026.12.1", false);  // an interrupted install
    fs::create_directories(folders.versions() / "v2026.11.1" / installed_marker);  // a marker that is a folder counts
    // The launcher's own: set aside by a removal or a reinstall, an install or import not finished.
    for (auto aside : {".v2026.13.1.removing-41-0", ".v2026.13.1.replaced-41-2", ".v2026.14.1.partial", ".importing"})
        build(aside);
    build(".mine");  // a player's own hidden folder stays in the list
    EXPECT_EQ(installed_versions(folders),
              (std::vector<std::string>{"nightly-2026-03-01-abc", "v2026.11.1", "v2026.10.1", "v2026.1.2", ".mine"}));
    EXPECT_TRUE(list_installed_builds(dir / "missing").empty());
}

// A tag that is asked for comes first, then the selection, then the newest build. A missing tag is
// an error when asked for by name, but a selection that is gone falls back without one. The first
// message is that of a build with no release key.
TEST_F(Builds, Resolving) {
    EXPECT_EQ(resolve_game_version(folders, std::nullopt).error().message(),
              "No version is installed yet, and this build can't install Torvane releases: it has no release key "
              "built in to check them. A launcher from Torvane's own releases can install them.");
    build("v2026.1.1");
    build("v2026.2.1");
    EXPECT_EQ(resolve_game_version(folders, "v2026.3.1").error().message(), "v2026.3.1 is not installed.");
    EXPECT_EQ(resolve_game_version(folders, "v2026.1.1").value(), "v2026.1.1");
    EXPECT_EQ(resolve_game_version(folders, std::nullopt).value(), "v2026.2.1");
    select("v2026.1.1");
    EXPECT_EQ(resolve_game_version(folders, std::nullopt).value(), "v2026.1.1");
    select("v2026.9.9");  // selected but gone: the newest
    EXPECT_EQ(resolve_game_version(folders, std::nullopt).value(), "v2026.2.1");
}

TEST_F(Builds, AutoInstalledMarkerNeedsAnInstalledBuild) {
    // The marker must not bring a folder into being for a tag that has no build.
    EXPECT_EQ(mark_auto_installed(folders, "v2026.1.1").error().message(), "v2026.1.1 is not installed.");
    build("v2026.1.1");
    ASSERT_TRUE(mark_auto_installed(folders, "v2026.1.1"));
    EXPECT_TRUE(folders.has_auto_installed_marker("v2026.1.1"));
}

TEST_F(Builds, RemovingTheSelectedBuildSelectsTheNewestLeft) {
    for (auto tag : {"v2026.1.1", "v2026.2.1", "v2026.3.1"}) build(tag);
    select("v2026.2.1");
    ASSERT_TRUE(remove_game_version(folders, "v2026.2.1", removal()));
    EXPECT_FALSE(fs::exists(folders.versions() / "v2026.2.1"));
    EXPECT_EQ(installed_versions(folders), (std::vector<std::string>{"v2026.3.1", "v2026.1.1"}));
    EXPECT_EQ(settings::load_settings(folders).selected, "v2026.3.1");
    ASSERT_TRUE(remove_game_version(folders, "v2026.1.1", removal()));
    EXPECT_EQ(settings::load_settings(folders).selected, "v2026.3.1");  // not the selected one: unchanged
    ASSERT_TRUE(remove_game_version(folders, "v2026.3.1", removal()));
    EXPECT_EQ(settings::load_settings(folders).selected, std::nullopt);
    // The whole folder is empty, so nothing set aside by the three removals is left either.
    EXPECT_TRUE(fs::is_empty(folders.versions()));
}

TEST_F(Builds, RemovalRefusals) {
    EXPECT_EQ(remove_game_version(folders, "v2026.1.1", removal()).error().message(), "v2026.1.1 is not installed.");
    build("v2026.1.1");
    EXPECT_EQ(remove_game_version(folders, "v2026.1.1", removal(true)).error().message(), "v2026.1.1 is running. Quit it first.");
    EXPECT_EQ(installed_versions(folders), std::vector<std::string>{"v2026.1.1"});
}

// Five tries have four pauses of 250 ms between them, and no pause follows the last failure. The
// error given back is the deletion's own; 16 is EBUSY on Linux.
TEST_F(Builds, ADeletionThatKeepsFailingIsTriedFiveTimesAndNeverListedHalfDone) {
    build("v2026.1.1");
    put(folders.versions() / "v2026.1.1" / platform::client_program, "x");
    Removal r = removal();
    r.remove_tree = [this](const fs::path& path) -> base::Result<void> {
        ++deletions;
        return base::fail(base::file_error(path, EBUSY));
    };
    auto removed = remove_version_folder(folders, "v2026.1.1", r);
    ASSERT_FALSE(removed);
    EXPECT_NE(removed.error().message().find("(os error 16)"), std::string::npos);
    EXPECT_EQ(deletions, 5);
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(250)));
    // Nothing was deleted, yet the build is gone from the list: the folder is renamed aside before
    // the first try, so a half-deleted build never shows under its tag.
    EXPECT_TRUE(installed_versions(folders).empty());
    // The next removal sweeps what was set aside.
    build("v2026.2.1");
    ASSERT_TRUE(remove_version_folder(folders, "v2026.2.1", removal()));
    EXPECT_TRUE(fs::is_empty(folders.versions()));
}

TEST_F(Builds, Architecture) {
    build("v2026.1.1");
    const fs::path folder = folders.versions() / "v2026.1.1";
    EXPECT_EQ(read_installed_architecture(folders, "v2026.1.1"), std::nullopt);  // no record, no header reading
    put(folder / platform::client_program, elf_header(183));
    // The header alone is not enough, although it names ARM64. It is read only to fill in a record
    // that lacks its `binary` value, as in the next step.
    EXPECT_EQ(read_installed_architecture(folders, "v2026.1.1"), std::nullopt);
    put(folder / architecture_file, R"({"requested":"arm64"})");  // without `binary`: the header
    EXPECT_EQ(read_installed_architecture(folders, "v2026.1.1"),
              (InstalledGameArchitecture{GameArchitecture::Arm64, GameArchitecture::Arm64}));
    put(folder / platform::client_program, elf_header(3));
    // Machine 3 is not one the launcher knows, so the gap can't be filled and the record counts
    // for nothing.
    EXPECT_EQ(read_installed_architecture(folders, "v2026.1.1"), std::nullopt);

    const InstalledGameArchitecture record{GameArchitecture::Arm64, GameArchitecture::X64};
    EXPECT_EQ(write_installed_architecture(record), R"({"requested":"arm64","binary":"x64"})");
    put(folder / architecture_file, R"({"requested":"x64","binary":"x64"})");

    select(std::nullopt, GameArchitecture::Arm64);
    // The build is x64 and the setting ARM64, yet an x86_64 host and an unknown one both pass. Of
    // these three calls just the one for an aarch64 host is refused.
    EXPECT_TRUE(check_game_architecture(folders, "v2026.1.1", "x86_64"));
    EXPECT_TRUE(check_game_architecture(folders, "v2026.1.1", std::nullopt));
    EXPECT_EQ(check_game_architecture(folders, "v2026.1.1", "aarch64").error().message(),
              "This version has a x64 game build, but Settings selects ARM64. Install the selected build from "
              "Versions before launching.");
    fs::remove(folder / architecture_file);
    fs::remove(folder / platform::client_program);
    EXPECT_EQ(check_game_architecture(folders, "v2026.1.1", "aarch64").error().message(),
              "This version has a Unknown game build, but Settings selects ARM64. Install the selected build from "
              "Versions before launching.");
    // The refusal depends on the host as well as on the setting: with the same ARM64 selection,
    // x86_64 passes.
    EXPECT_EQ(ensure_native_build_architecture(folders, "aarch64").error().message(),
              "Native mods cannot build for the selected ARM64 game yet. The available compiler builds x64 only.");
    EXPECT_TRUE(ensure_native_build_architecture(folders, "x86_64"));
    select(std::nullopt, GameArchitecture::X64);
    put(folder / architecture_file, R"({"requested":"x64","binary":"arm64"})");
    EXPECT_TRUE(check_game_architecture(folders, "v2026.1.1", "aarch64"));  // the requested value matches
    select(std::nullopt, GameArchitecture::Auto);
    fs::remove(folder / architecture_file);
    EXPECT_TRUE(check_game_architecture(folders, "v2026.1.1", "aarch64"));

    // The window shows these refusals in its own language.
    constexpr i18n::Language french = 1;
    const std::string before(i18n::catalogue(french));
    i18n::testing::replace_catalogue(french, R"({"Unknown": "inconnue", "Automatic": "Automatique",
        "This version has a {installed} game build, but Settings selects {selected}. Install the selected build from Versions before launching.": "Version {installed}, réglage {selected}.",
        "No version is installed yet.": "Aucune version.", "Run `torvane-launcher install latest` to get one.": "Installez-en une."})");
    // Read while the language is still English, as the text is recognised by its English ending.
    // Builds without a release key give another message, and for them the French one is not
    // compared.
    const bool can_install = no_version_installed_text().ends_with("to get one.");  // a build with release keys
    i18n::set_language(french);
    select(std::nullopt, GameArchitecture::Arm64);
    // The three texts are made while French is set and compared after English is back, so the
    // shared catalogue is restored first.
    const auto refused = check_game_architecture(folders, "v2026.1.1", "aarch64");
    const std::string automatic = architecture_display_name(GameArchitecture::Auto);
    const std::string nothing = no_version_installed_text();
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    // `Unknown` is translated before it is put into the sentence; `ARM64` has no entry and stays.
    EXPECT_EQ(refused.error().message(), "Version inconnue, réglage ARM64.");
    EXPECT_EQ(automatic, "Automatique");
    if (can_install) {
        EXPECT_EQ(nothing, "Aucune version. Installez-en une.");
    }
}

TEST(ElfHeader, Machines) {
    struct Case {
        std::string header;
        std::optional<platform::Machine> machine;
    };
    std::string big_endian = elf_header(0);
    // Byte 5 set to 2 means big-endian, so the machine number has its high byte first and 183 goes
    // into byte 19.
    big_endian[5] = 2;
    big_endian[19] = 183;
    std::string class32 = elf_header(62);
    // Byte 4 set to 1 means 32-bit, which is refused although the machine number itself is a known
    // one.
    class32[4] = 1;
    const Case cases[] = {
        {elf_header(62), platform::Machine::X64},
        {elf_header(183), platform::Machine::Arm64},
        {big_endian, platform::Machine::Arm64},
        {class32, std::nullopt},
        {elf_header(40), std::nullopt},
        {"MZ" + std::string(62, '\0'), std::nullopt},
        {elf_header(62).substr(0, 19), std::nullopt},
    };
    // The case cut to 19 bytes ends in the middle of the machine number, which needs bytes 18 and
    // 19, so a short file gives no machine.
    for (const auto& c : cases) EXPECT_EQ(platform::elf_machine_of(c.header), c.machine);
}

TEST_F(Builds, ApiLevelsAreKeptOnlyForTheProgramTheyWereReadFrom) {
    // A long-lived process (the MCP server, the window) asks again and again:
    // an unchanged program is scanned once, a missing one is looked for again,
    // and a build reinstalled under its tag is read afresh.
    build("v2031.1.1");
    build("v2031.2.1");
    put(folders.versions() / "v2031.1.1" / platform::client_program, "\x7f" "ELF...torvane-mod-api-level:0007;...");
    // Counts real scans, because the returned levels alone can't tell a kept answer from a fresh
    // one.
    int scans = 0;
    const ApiLevelScan scan = [&](std::string_view bytes) {
        ++scans;
        return torvane_mods::scan_api_level_mark(bytes);
    };
    EXPECT_EQ(current_api_level(folders, scan), 0u);  // the newest has no program: no mark
    select("v2031.1.1");
    EXPECT_EQ(current_api_level(folders, scan), 7u);
    EXPECT_EQ(version_api_level(folders, "v2031.1.1", scan), 7u);
    // Three questions have cost two scans: the last two ask about the same unchanged program, once
    // through the selection and once by tag.
    EXPECT_EQ(scans, 2);

    put(folders.versions() / "v2031.1.1" / platform::client_program, "torvane-mod-api-level:0009;");
    EXPECT_EQ(version_api_level(folders, "v2031.1.1", scan), 9u);
    put(folders.versions() / "v2031.2.1" / platform::client_program, "torvane-mod-api-level:0008;");
    // The earlier 0 for this build, from when it had no program, must not be kept.
    EXPECT_EQ(version_api_level(folders, "v2031.2.1", scan), 8u);
    EXPECT_EQ(version_api_level(folders, "v2031.2.1", scan), 8u);
    // Two scans before, one for the changed program and one for the new one; the repeated question
    // adds none.
    EXPECT_EQ(scans, 4);

    // The same tag in another data root is another program.
    const Folders other{nullptr, {dir / "other", dir / "other-game"}};
    put(other.versions() / "v2031.1.1" / platform::client_program, "torvane-mod-api-level:0003;");
    EXPECT_EQ(version_api_level(other, "v2031.1.1", scan), 3u);
    // No installed build gives no value, which differs from the 0 of a build without a mark.
    EXPECT_EQ(current_api_level(Folders{nullptr, {dir / "empty", dir / "game"}}, scan), std::nullopt);
}

namespace {

// What a reinstall that crashed between its renames left is settled by the
// next sweep: each tag ends with one whole installed build, and a folder of a
// process still running is left to it.
TEST_F(Builds, AReinstallCutShortBetweenItsRenamesIsSettled) {
    const std::string gone = "2147483646";  // no process has this id
    const std::string running = std::to_string(::getpid());
    // Makes the folder that a reinstall sets the old build aside in. The process id in its name
    // tells the sweep whether the reinstall may still be under way.
    const auto aside = [&](std::string_view tag, const std::string& pid, std::string_view marker) {
        const fs::path folder = folders.versions() / fmt::format(".{}{}{}-0", tag, replaced_mark, pid);
        put(folder / "old.txt", "old");
        put(folder / installed_marker);
        put(folder / marker);
        return folder;
    };
    struct Case {
        std::string tag;
        std::string pid;
        // What stands under the tag decides which build survives. An `Installed` target is
        // complete, so the old build is deleted; with `None` or `Unmarked` the old build moves
        // back, and an unmarked new one is given up.
        enum { None, Installed, Unmarked } target;
        std::string kept;  // the file the tag's build holds afterwards
        bool aside_left;
    };
    const Case cases[] = {
        {"v1", gone, Case::None, "old.txt", false},       // crashed between the two renames
        {"v2", gone, Case::Installed, "new.txt", false},  // crashed before deleting the old build
        {"v3", gone, Case::Unmarked, "old.txt", false},   // crashed before marking the new build
        {"v4", running, Case::None, "", true},            // still under way
    };
    // The four leftovers are set up before the single sweep, so one tag's recovery must not
    // disturb another's.
    for (const auto& c : cases) {
        aside(c.tag, c.pid, "x");
        if (c.target != Case::None) {
            const auto folder = folders.versions() / c.tag;
            put(folder / "new.txt", "new");
            if (c.target == Case::Installed) put(folder / installed_marker);
        }
    }
    recover_replaced_builds(folders.versions());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(fs::exists(folders.versions() / fmt::format(".{}{}{}-0", c.tag, replaced_mark, c.pid)), c.aside_left);
        // For v4 the sweep may neither delete the old build nor move it back, so the tag itself
        // still has no folder.
        if (c.kept.empty()) {
            EXPECT_FALSE(fs::exists(folders.versions() / c.tag));
            continue;
        }
        EXPECT_TRUE(fs::exists(folders.versions() / c.tag / c.kept));
        EXPECT_TRUE(fs::exists(folders.versions() / c.tag / installed_marker));
    }
    // v4 is not listed: its old build carries a marker, but it is still under the set-aside name.
    EXPECT_EQ(installed_versions(folders), (std::vector<std::string>{"v3", "v2", "v1"}));
    for (const auto& entry : fs::directory_iterator(folders.versions()))
        EXPECT_TRUE(!entry.path().filename().string().starts_with(".") ||
                    entry.path().filename().string().starts_with(".v4"))
            << entry.path();
}

}  // namespace
