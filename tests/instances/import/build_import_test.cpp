// Game builds the player brings, through `instance import` and the module:
// the ELF stand-in client found in archives, reuse by the whole digest, and
// the refusals before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "build_import/build_import.hpp"
#include "fixtures.hpp"
#include "i18n/i18n.hpp"
#include "platform/constants.hpp"
#include "run_context/folders.hpp"
#include "support/build_archives.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using import_test::Entry;
using import_test::read_file;
using import_test::write_file;

// A 64-bit little-endian ELF header for x86-64, then the API level mark.
std::string stand_in_client(std::string_view tail = "") {
    // The literal is split after \x7f because a hex escape takes every hex digit that follows and
    // would swallow the E. After the magic come 2 for 64-bit, 1 for little-endian and 1 for the
    // ELF version.
    std::string bytes("\x7f" "ELF\x02\x01\x01", 7);
    // Pads up to offset 18, where an ELF header stores the machine type.
    bytes.resize(18, '\0');
    // 0x3e is x86-64, low byte first. The explicit length keeps the zero byte, at which a plain C
    // string would end.
    bytes += std::string("\x3e\x00", 2);
    // A 64-bit ELF header is 64 bytes long, so the mark starts right behind it; a test below cuts
    // at 64 to get a header without the mark.
    bytes.resize(64, '\0');
    return bytes + "torvane-mod-api-level:0007;" + std::string(tail);
}

// The environment map is handed to the launcher process and leaves the test's own environment
// alone. Tests that call the module directly pass Folders over the same directories instead.
struct Builds {
    support::TempDir dir;
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path versions() const { return dir / "launcher" / "versions"; }
    void install_release(std::string_view tag) const {
        const fs::path v = versions() / std::string(tag);
        write_file(v / ".installed", "");
        write_file(v / std::string(platform::client_program), "release client");
        write_file(v / "data" / "game.pak", "game files");
        write_file(v / ".torvane-game-architecture.json", R"({"requested":"auto","binary":"x64"})");
    }
    support::Ran run(std::vector<std::string> args) const {
        return support::run_program(support::launcher_path(), args, env);
    }
    // A missing versions folder gives an empty list. Directory order is unspecified, so index the
    // result only after checking that it holds one entry.
    std::vector<std::string> imported() const {
        std::vector<std::string> out;
        if (fs::exists(versions()))
            for (const auto& e : fs::directory_iterator(versions()))
                if (e.path().filename().string().starts_with("imported-")) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST(BuildImportCommand, ZipInAZipImportsOnceAndIsSelected) {
    Builds b;
    const fs::path file = b.dir / "build.zip";
    const std::string client = stand_in_client();
    import_test::write_zip(file, {{"readme.txt", "r"},
                                  {"inner.zip", import_test::zip_bytes({{"bin/", "", Entry::Folder},
                                                                        {"bin/torvane-client", client}})},
                                  {"second.zip", import_test::zip_bytes({{"torvane-client", "other"}})}});

    // No release is installed yet either, but the missing flag is reported first, so the trust
    // question comes before the search for a base.
    auto unsigned_run = b.run({"instance", "import", file.string()});
    EXPECT_EQ(unsigned_run.exit_code, 1);
    EXPECT_EQ(unsigned_run.err, "error: An imported build is unsigned: Torvane can't check where it came from. If you "
                                "trust it, pass --trust-unsigned.\n");
    EXPECT_EQ(b.run({"instance", "import", file.string(), "--trust-unsigned"}).err,
              "error: Install a release or Nightly first: an imported build plays with its game files.\n");
    // Neither refusal may leave a version folder behind.
    EXPECT_TRUE(b.imported().empty());

    b.install_release("v2026.12.1");
    auto first = b.run({"instance", "import", file.string(), "--trust-unsigned"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_EQ(b.imported().size(), 1u);
    const std::string tag = b.imported()[0];
    EXPECT_EQ(first.out, "Imported the build as " + tag + ", and selected it.\n");
    // The command uses the real date, so only the length can be checked: 9 for the prefix, 10 for
    // the date, 1 for the dash and 7 for the digits make 27.
    EXPECT_EQ(tag.size(), std::string("imported-YYYY-MM-DD-xxxxxxx").size());
    const fs::path v = b.versions() / tag;
    // The program comes from the archive while the data and the architecture record come from the
    // base release.
    EXPECT_EQ(read_file(v / std::string(platform::client_program)), client);
    EXPECT_EQ(read_file(v / "data" / "game.pak"), "game files");
    EXPECT_TRUE(fs::exists(v / ".torvane-game-architecture.json"));
    // The first 32 characters end inside the "file" key, which fixes the layout and the base
    // without depending on the values after it.
    EXPECT_EQ(read_file(v / "imported.json").substr(0, 32), "{\n  \"base\": \"v2026.12.1\",\n  \"fil");
    EXPECT_NE(read_file(b.dir / "launcher" / "settings.json").find(tag), std::string::npos);

    // Again: the same tag, nothing copied anew.
    fs::remove(v / "data" / "game.pak");
    // The data file was just removed as a tell-tale: a second copy from the base would bring it
    // back.
    auto again = b.run({"--json", "instance", "import", file.string(), "--trust-unsigned"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, "{\n  \"version\": \"" + tag + "\"\n}\n");
    EXPECT_FALSE(fs::exists(v / "data" / "game.pak"));
    EXPECT_EQ(b.imported().size(), 1u);
    // The working folder may stay, but nothing may be left in it.
    EXPECT_TRUE(!fs::exists(b.versions() / ".importing") || fs::is_empty(b.versions() / ".importing"));
}

TEST(BuildImport, ProgramsThatAreNoGameForThisComputer) {
    Builds b;
    b.install_release("v2026.12.1");
    run_context::Folders folders{nullptr, {b.dir / "launcher", b.dir / "game"}};
    struct Case {
        std::string name;
        std::string content;
        std::string error;
    };
    // A Windows program start with the right mark behind it, so the mark alone must not be enough.
    const std::string mz = "MZ" + std::string(100, '\0') + "torvane-mod-api-level:0007;";
    // The 64-byte case is a valid header without the mark, and game.exe has valid content under
    // the wrong name. In big.zip the client is 64 + 27 + 2000 = 2091 bytes, above the cap of 1024.
    // In empty.zip the client itself is fine, but inside an archive the name must match in case as
    // well.
    const std::vector<Case> cases = {
        {"torvane-client", mz, "torvane-client is not a Torvane game for this computer."},
        {"Torvane-Client (1)", stand_in_client().substr(0, 64), "Torvane-Client (1) is not a Torvane game for this computer."},
        {"game.exe", stand_in_client(), "game.exe is not a Torvane game for this computer."},
        {"big.zip", import_test::zip_bytes({{"torvane-client", stand_in_client(std::string(2000, 'x'))}}),
         "big.zip is not a Torvane game for this computer."},
        {"empty.zip", import_test::zip_bytes({{"Torvane-Client", stand_in_client()}}), "empty.zip holds no torvane-client."},
        {"b.tar.gz", support::make_tar_gz({{.name = "torvane-client-x/readme", .data = "r"}}), "b.tar.gz holds no torvane-client."},
        // A broken zip is named with the zip reader's reason, not the instance import's advice.
        {"broken.zip", "PK\x03\x04 cut short", "broken.zip: Not a zip archive"},
    };
    for (const auto& c : cases) {
        write_file(b.dir / c.name, c.content);
        auto outcome = build_import::import_game_build(folders, b.dir / c.name, std::nullopt, {.cap = 1024, .today = {}, .installed = {}});
        ASSERT_FALSE(outcome) << c.name;
        EXPECT_EQ(outcome.error().message(), c.error);
    }
    EXPECT_TRUE(b.imported().empty());

    // A tar.gz holding the program, with a later date: the same version again.
    write_file(b.dir / "t.tgz", support::make_tar_gz({{.name = "x/torvane-client", .data = stand_in_client()}}));
    auto day1 = build_import::import_game_build(folders, b.dir / "t.tgz", std::nullopt, {.cap = 1 << 20, .today = [] { return std::string("2026-12-15"); }, .installed = {}});
    ASSERT_TRUE(day1) << day1.error().message();
    EXPECT_TRUE(day1->starts_with("imported-2026-12-15-"));
    write_file(b.dir / "torvane-client", stand_in_client());
    // The same program as a loose file, one day later: the match is made on the program's bytes
    // and not on the archive's, so the first tag comes back with its old date.
    auto day2 = build_import::import_game_build(folders, b.dir / "torvane-client", std::nullopt, {.cap = 1 << 20, .today = [] { return std::string("2026-12-16"); }, .installed = {}});
    ASSERT_TRUE(day2) << day2.error().message();
    EXPECT_EQ(*day2, *day1);
    // A different program whose digest shares the folder's seven digits is not taken for it.
    const fs::path folder = b.versions() / *day1;
    // Replacing the recorded digest makes the folder look like the import of some other program.
    write_file(folder / "imported.json", R"({"base":"v2026.12.1","file":"t.tgz","sha256":"0000"})");
    // The recorded text equals the one searched for, yet that alone does not make the folder a
    // match.
    EXPECT_EQ(build_import::find_imported_version(b.versions(), "0000"), std::nullopt);
    // The date goes back to the 15th on purpose: same day and same digits give the folder name
    // that is already taken. The import has to fail there instead of replacing the folder.
    auto clash = build_import::import_game_build(folders, b.dir / "torvane-client", std::nullopt, {.cap = 1 << 20, .today = [] { return std::string("2026-12-15"); }, .installed = {}});
    ASSERT_FALSE(clash);
    EXPECT_TRUE(clash.error().message().starts_with("Could not import the build: ")) << clash.error().message();

    EXPECT_EQ(build_import::imported_build_label("imported-2026-12-15-3f9a0c2"), "Imported · 2026-12-15");
    // A translation with a brace that opens no placeholder is shown as written, never thrown on.
    constexpr i18n::Language french = 1;
    // Copied into a string before the catalogue is replaced, so the old text can be put back
    // afterwards.
    const std::string before(i18n::catalogue(french));
    i18n::testing::replace_catalogue(french, R"({"Imported · {date}": "Importé {le} {date}",
        "{file} is not a Torvane game for this computer.": "{file} n'est pas un jeu Torvane} pour cet ordinateur."})");
    i18n::set_language(french);
    // Both results are collected before any check, because a failing ASSERT returns at once and
    // would leave the French language and the altered catalogue to later tests.
    const auto label = build_import::imported_build_label("imported-2026-12-15-3f9a0c2");
    // The file game.exe was written by the loop over the cases above.
    const auto refused = build_import::import_game_build(folders, b.dir / "game.exe", std::nullopt);
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    // {le} matches no argument and stays as it is, while {date} is still filled in.
    EXPECT_EQ(label, "Importé {le} 2026-12-15");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "game.exe n'est pas un jeu Torvane} pour cet ordinateur.");
    // A tag whose date is cut short has no label, so callers need another text for it.
    EXPECT_EQ(build_import::imported_build_label("imported-2026-12"), std::nullopt);
    // The prefix with its dash decides; what follows is not examined.
    EXPECT_TRUE(build_import::is_imported_tag("imported-"));
    EXPECT_FALSE(build_import::is_imported_tag("imported"));
}

}  // namespace

namespace {

// The version an imported build plays on, and the one a native build on
// `current` could move to: the first release or Nightly of the installed list
// (newest first), native, imported and the two earliest tags passed over;
// offered only when it is newer than the build's own.
TEST(BuildImport, TheFirstReleaseOrNightlyAndANewerOne) {
    struct Case {
        std::vector<std::string> installed;
        std::optional<std::string> first;
        std::string current;
        std::optional<std::string> newer;
    };
    // In the row with v1.2.0 before v1.10.0 the first entry is returned as it stands, so the list
    // is not sorted again. Nothing is offered there because 2 is less than 10; compared as text,
    // v1.2.0 would wrongly count as newer. Nightlies are compared by date: 12-30 is offered to a
    // build of 12-01, 11-30 is not.
    const Case cases[] = {
        {{}, std::nullopt, "v1.2.0", std::nullopt},
        {{"native-1234567-aaaaaaaaaaaa", "imported-2026-12-01-abcdef0", "v1.0.1", "v1.0.0"}, std::nullopt, "v1.2.0",
         std::nullopt},
        {{"native-1234567-aaaaaaaaaaaa", "v1.3.0", "v1.2.0"}, "v1.3.0", "v1.2.0", "v1.3.0"},
        {{"v1.3.0"}, "v1.3.0", "v1.3.0", std::nullopt},
        {{"v1.2.0", "v1.10.0"}, "v1.2.0", "v1.10.0", std::nullopt},
        {{"nightly-2026-12-30-abcdef0", "v1.3.0"}, "nightly-2026-12-30-abcdef0", "nightly-2026-12-01-1234567",
         "nightly-2026-12-30-abcdef0"},
        {{"nightly-2026-11-30-abcdef0"}, "nightly-2026-11-30-abcdef0", "nightly-2026-12-01-1234567", std::nullopt},
    };
    for (const auto& c : cases) {
        // Several rows share v1.2.0 as the current version, so the list size is added to tell them
        // apart when one fails.
        SCOPED_TRACE(c.current + " among " + std::to_string(c.installed.size()));
        EXPECT_EQ(build_import::first_release_or_nightly(c.installed), c.first);
        EXPECT_EQ(build_import::newer_installed_version(c.current, c.installed), c.newer);
    }
}

}  // namespace
