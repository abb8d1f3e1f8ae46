// Prepared builds kept whole by the built launcher: resources staged from an
// equal build on install and at start-up, the datagen reports put back and
// the missing parts filled before the game starts, against a fake GitHub and
// a fake Mojang and with the synthetic Minecraft install as the player's.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "process.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"
#include "support/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

// The asset name the archive is published under; the archive's own top folder is `torvane/`,
// whatever this name says.
constexpr std::string_view archive_name = "torvane-linux-x86_64.tar.gz";
// Relative to a build's folder, so each use joins it to `build(tag)`. Its last part is the
// Minecraft version, which `staging_leftovers` spells out again.
const std::string resources = ".local/torvane-client/1.21.4";

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, as an empty string matches at each position and the loop would
// not end. Without a match the text comes back unchanged, so a pattern for a lock has to match its
// spacing exactly.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// A build's archive with one top folder, as releases ship it.
std::string build_archive(const support::BuildLayout& layout) {
    std::vector<support::ArchiveEntry> entries = {{"torvane/", support::ArchiveEntry::Kind::Folder}};
    // `path` is still relative to the build here, so the client is matched without the `torvane/`
    // prefix. It alone gets the executable mode.
    for (const auto& [path, bytes] : support::build_files(layout))
        entries.push_back({"torvane/" + path, support::ArchiveEntry::Kind::File, bytes, path == "torvane-client" ? 0755u : 0644u});
    return support::make_tar_gz(entries);
}

// Lists temporary siblings of the finished folder: `.1.21.4.x` is found, while `1.21.4` itself has
// no leading dot and is passed over. With the error code given, a parent folder that does not
// exist yields an empty list instead of an exception.
std::vector<std::string> staging_leftovers(const fs::path& build) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(build / ".local/torvane-client", error)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with(".1.21.4.")) found.push_back(name);
    }
    return found;
}

struct Launcher {
    cli_test::TempDir dir;
    support::FakeGithub github;
    support::FakeMojang mojang;
    // Its public key goes into the launcher's environment, so a release has to be published with
    // this same signer to be accepted.
    support::ReleaseSigner signer;
    support::Scripted client{dir / "client"};
    fs::path versions = dir / "launcher/versions";
    std::map<std::string, std::string> env;

    Launcher() {
        auto prefixes = mojang.prefixes();
        // Both GitHub hosts lead to the one fake server, next to the prefixes the fake Mojang
        // brings for its own hosts.
        prefixes.emplace_back(std::string(support::FakeGithub::api_host) + "/", github.http().url("/"));
        prefixes.emplace_back(std::string(support::FakeGithub::web_host) + "/", github.http().url("/"));
        env = {{"HOME", dir.path().string()},
               {"XDG_DATA_HOME", (dir / "data").string()},
               {"XDG_CONFIG_HOME", (dir / "config").string()},
               {"TORVANE_HOME", (dir / "game").string()},
               {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
               {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()},
               {"TORVANE_NO_KEYCHAIN", "1"},
               {"TORVANE_ENDPOINT_OVERRIDES", support::write_endpoint_overrides(dir.path(), prefixes).string()},
               {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
               {"SCRIPTED_PROGRAM", client.variable()},
               {"PATH", "/usr/bin:/bin"}};
        // The answer for whatever arguments the client is started with: it exits at once with 0,
        // so `play` can finish.
        client.answer(R"({"*": {"exit": 0}})");
    }
    Ran run(std::vector<std::string> args) const { return cli_test::run_program(cli_test::launcher_path(), args, env); }
    fs::path build(std::string_view tag) const { return versions / tag; }
    // A build laid in as an install leaves it, with the stand-in as its client.
    fs::path lay_out(const std::string& tag, const support::BuildLayout& layout = {}) const {
        auto folder = support::lay_out_build(versions, tag, layout);
        client.install_as(folder / "torvane-client");
        return folder;
    }
    Ran play(const std::string& tag) const { return run({"play", "--version", tag}); }
    // Run before the first `play`; the account persists in the home, which is why later runs print
    // `Playing offline: Steve`.
    void play_offline() const { EXPECT_EQ(run({"account", "offline", "Steve"}).exit_code, 0); }
};

// Takes a layout by value, as `without` does, so changes can be combined without touching the
// caller's copy.
support::BuildLayout unprepared(support::BuildLayout layout = {}) {
    layout.prepared = false;
    return layout;
}
// Sets the text of the preparer's source, where the cases below vary the `OUTPUT_VERSION`
// declaration.
support::BuildLayout preparer(std::optional<std::string> lib_rs) {
    support::BuildLayout layout;
    layout.lib_rs = std::move(lib_rs);
    return layout;
}
// Drops the named resource groups and keeps the rest of the layout. A name the layout does not
// have is ignored.
support::BuildLayout without(std::vector<std::string> groups, support::BuildLayout layout = {}) {
    std::erase_if(layout.groups, [&](const std::string& g) { return std::ranges::find(groups, g) != groups.end(); });
    return layout;
}

// Each case puts `installed` on disk as v2026.1.1, publishes `released` as v2026.1.2 and installs
// the latter. The resources may be taken over only when the two builds are shown to be equal;
// otherwise the player is told to prepare the new one.
TEST(PreparedBuilds, AnInstallTakesTheResourcesOfAnEqualPreparedBuild) {
    const auto& mc = support::minecraft_install();
    // The hash becomes the bare number 5. Both builds get this same lock, so the case shows that
    // identical locks are not enough when the hash is not a string.
    const std::string numeric = replaced(mc.research_lock(), "\"client_sha1\": \"" + mc.client_sha1 + "\"", "\"client_sha1\": 5");
    const std::string undeclared = "// the preparer\n";
    struct Case {
        std::string name;
        support::BuildLayout installed, released;
        bool staged;
    };
    support::BuildLayout numeric_installed;
    numeric_installed.lock = numeric;
    // A declared `+1` counts as 1 and so equals the default, while 2 does not. Without a
    // declaration on either side the sources decide, and one of them is changed below.
    const std::vector<Case> cases = {
        {"both declare 1", {}, {}, true},
        {"the release declares +1", {}, preparer("pub const OUTPUT_VERSION: u32 = +1;\n"), true},
        {"the release declares 2", {}, preparer("pub const OUTPUT_VERSION: u32 = 2;\n"), false},
        {"neither declares, a stamped parity source differs", preparer(undeclared), preparer(undeclared), false},
        {"a numeric client_sha1 in both", numeric_installed, numeric_installed, false},
    };
    for (const auto& c : cases) {
        Launcher l;
        l.lay_out("v2026.1.1", c.installed);
        auto released = c.released;
        auto archive = build_archive(released);
        // The case's name selects this branch, so rewording the name would leave the archive
        // unchanged and the case testing something else.
        if (c.name.find("parity source differs") != std::string::npos) {
            std::vector<support::ArchiveEntry> entries = {{"torvane/", support::ArchiveEntry::Kind::Folder}};
            // Copies of path and bytes, not references, so that one file's content can be swapped
            // before it is packed.
            for (auto [path, bytes] : support::build_files(released)) {
                if (path.ends_with("VanillaEntityModelExporter.java")) bytes = "class Changed {}\n";
                entries.push_back({"torvane/" + path, support::ArchiveEntry::Kind::File, bytes, 0755u});
            }
            archive = support::make_tar_gz(entries);
        }
        l.github.publish_signed({.tag = "v2026.1.2", .name = "", .body = "", .published_at = "2026-01-10T12:30:00Z",
                                 .files = {{std::string(archive_name), archive}}},
                                l.signer);
        Ran installed = l.run({"install", "v2026.1.2"});
        ASSERT_EQ(installed.exit_code, 0) << c.name << ": " << installed.err;
        if (c.staged) {
            EXPECT_EQ(installed.out, "Installed v2026.1.2. It is prepared already, from another installed version.\n") << c.name;
            // Compares the whole trees, so a file left out or added by the staging fails too.
            EXPECT_EQ(support::files_under(l.build("v2026.1.2") / resources), support::files_under(l.build("v2026.1.1") / resources))
                << c.name;
        } else {
            EXPECT_EQ(installed.out, "Installed v2026.1.2. Prepare it next: torvane-launcher prepare --version v2026.1.2\n")
                << c.name;
            // Not even an empty folder may appear, as it could pass for a started preparation.
            EXPECT_FALSE(fs::exists(l.build("v2026.1.2") / resources)) << c.name;
        }
        // Checked for both outcomes: a staging folder must be gone whether the resources were
        // taken or refused.
        EXPECT_TRUE(staging_leftovers(l.build("v2026.1.2")).empty()) << c.name;
    }
}

TEST(PreparedBuilds, VersionsSaysWhichBuildItPreparedUnlessAskedForJson) {
    // The staging happens in both modes; only the report of it depends on `--json`.
    for (bool json : {false, true}) {
        Launcher l;
        l.lay_out("v2026.1.1");
        l.lay_out("v2026.1.2", unprepared());
        Ran listed = json ? l.run({"--json", "versions", "--installed"}) : l.run({"versions", "--installed"});
        ASSERT_EQ(listed.exit_code, 0) << listed.err;
        if (json) {
            // Standard output must parse as one JSON object, and the notice is not moved to
            // standard error either.
            EXPECT_EQ(listed.err.find("Prepared v2026.1.2"), std::string::npos) << listed.err;
            EXPECT_TRUE(json::parse(listed.out)) << listed.out;
            EXPECT_EQ(listed.out.front(), '{');
        } else {
            // Searched for rather than compared whole, so other lines on standard error do not
            // matter.
            EXPECT_NE(listed.err.find("Prepared v2026.1.2 with the resources of v2026.1.1.\n"), std::string::npos)
                << listed.err;
        }
        EXPECT_EQ(support::files_under(l.build("v2026.1.2") / resources), support::files_under(l.build("v2026.1.1") / resources));
    }
}

TEST(PreparedBuilds, PlayPutsBackTheDatagenReportsFromTheBuildElseAnEqualOne) {
    Launcher l;
    l.play_offline();
    support::BuildLayout other;
    // The marked text tells which build a restored report came from.
    other.extra = {{"commands.json", "from v2026.1.1"}};
    l.lay_out("v2026.1.1", other);
    support::BuildLayout reportless;
    // Only `registries.json` is laid out, so `commands.json` is the report that `play` has to put
    // back.
    reportless.reports = {"registries.json"};
    const auto build = l.lay_out("v2026.1.2", reportless);
    support::put_file(build / ".local/datagen/out/reports/commands.json", "its own");

    Ran played = l.play("v2026.1.2");
    ASSERT_EQ(played.exit_code, 0) << played.err;
    // The build's own datagen output wins, although v2026.1.1 has a report to offer too.
    EXPECT_EQ(support::read_file(build / resources / "commands.json"), "its own");
    EXPECT_EQ(l.client.calls().size(), 1u) << "the client started";

    // The restored copy has to go as well as the datagen output: with it in place nothing would be
    // missing and the equal build would not be asked.
    fs::remove(build / resources / "commands.json");
    fs::remove_all(build / ".local/datagen");
    played = l.play("v2026.1.2");
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_EQ(support::read_file(build / resources / "commands.json"), "from v2026.1.1");
}

TEST(PreparedBuilds, PlayFillsTheMissingSoundsFromThePlayersMinecraftOrSaysWhyNot) {
    Launcher l;
    l.play_offline();
    const auto build = l.lay_out("v2026.1.2", without({"sounds"}));
    Ran silent = l.play("v2026.1.2");
    // Missing sounds do not stop the game: the run succeeds, says why they were not added, and the
    // client starts.
    ASSERT_EQ(silent.exit_code, 0) << silent.err;
    // Each start also names the offline player it plays as.
    EXPECT_EQ(silent.err, "v2026.1.2: The sounds not added: no Minecraft folder found\nPlaying offline: Steve\n");
    EXPECT_EQ(l.client.calls().size(), 1u);

    // `HOME` is `dir`, so this is the player's default Minecraft folder and the next run finds it.
    support::minecraft_install().lay_out_official(l.dir / ".minecraft");
    Ran sounded = l.play("v2026.1.2");
    ASSERT_EQ(sounded.exit_code, 0) << sounded.err;
    EXPECT_EQ(sounded.err, "Sound assets ready: 12 files, 0.0 MB\nPlaying offline: Steve\n");
    EXPECT_TRUE(fs::is_regular_file(build / resources / "assets/minecraft/sounds.json"));
    // Kept to compare after the third run, where an unchanged time shows that the file was not
    // written again.
    const auto copied = fs::last_write_time(build / resources / "assets/minecraft/sounds/ambient/cave/cave1.ogg");

    // Nothing is missing now: the next play neither copies nor hashes, and says nothing of sounds.
    fs::remove_all(l.dir / ".minecraft/assets/objects");
    Ran again = l.play("v2026.1.2");
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "Playing offline: Steve\n");
    EXPECT_EQ(fs::last_write_time(build / resources / "assets/minecraft/sounds/ambient/cave/cave1.ogg"), copied);
    // One start for each of the three runs.
    EXPECT_EQ(l.client.calls().size(), 3u);
}

TEST(PreparedBuilds, AnUnpreparedBuildIsRefusedWithNothingCopied) {
    Launcher l;
    l.play_offline();
    l.lay_out("v2026.1.1");
    support::BuildLayout other_pin = unprepared();
    // Forty zeros in place of the server hash make the pins differ, so the prepared v2026.1.1 is
    // not equal and cannot lend its resources.
    other_pin.lock = replaced(support::minecraft_install().research_lock(), support::minecraft_install().server_sha1,
                              std::string(40, '0'));
    const auto build = l.lay_out("v2026.1.2", other_pin);
    // Even with the player's own Minecraft at hand, `play` does not prepare the build; it points
    // to the `prepare` command.
    support::minecraft_install().lay_out_official(l.dir / ".minecraft");
    Ran refused = l.play("v2026.1.2");
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.starts_with("error: v2026.1.2 is not prepared yet. Prepare it first: `torvane-launcher prepare "
                                        "--version v2026.1.2` uses your own Minecraft 1.21.4"))
        << refused.err;
    // The parent folder is checked, which covers both copied resources and staging leftovers.
    EXPECT_FALSE(fs::exists(build / ".local/torvane-client"));
    EXPECT_TRUE(l.client.calls().empty());
}

TEST(PreparedBuilds, TheStartUpPassDownloadsTheMissingAssetsOnceForTheNewestBuild) {
    // `own_assets` says whether the launcher has its own assets folder, without which nothing is
    // downloaded; `failing` makes Mojang answer the version file with 503.
    struct Case {
        bool own_assets;
        bool failing;
    };
    for (const auto& c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        Launcher l;
        const auto& world = l.mojang.world();
        // Doubled braces are literal ones to the formatter. The client and manifest hashes are
        // those of the fake's own files, so the download can match its pins.
        const std::string lock = fmt::format(
            R"({{"minecraft": {{"version": "{}", "java_major": 17, "client_sha1": "{}", "server_sha1": "{}", "manifest_sha1": "{}"}}}})",
            world.version, support::sha1_hex(world.client_jar), std::string(40, 'e'), l.mojang.version_file_sha1());
        support::BuildLayout newer = without({"sounds"});
        newer.lock = lock;
        l.lay_out("v2026.1.2", newer);
        // The older build pins a release the fake does not serve: a download for it would fail.
        support::BuildLayout older = without({"sounds"});
        older.minecraft = "1.21.3";
        // The quotes are part of the pattern, so only the whole version value changes, not a
        // longer string that contains it.
        older.lock = replaced(lock, "\"" + world.version + "\"", "\"1.21.3\"");
        l.lay_out("v2026.1.1", older);
        if (c.own_assets) fs::create_directories(l.dir / "launcher/minecraft/assets/indexes");
        const std::string version_file = fmt::format("https://piston-meta.mojang.com/v1/packages/{}/{}.json",
                                                     l.mojang.version_file_sha1(), world.version);
        if (c.failing) l.mojang.fail(version_file, 503);

        Ran listed = l.run({"versions", "--installed"});
        ASSERT_EQ(listed.exit_code, 0) << listed.err;
        // Both builds lack sounds, yet without the assets folder not a single request may go out.
        if (!c.own_assets) {
            EXPECT_EQ(l.mojang.requests(), 0u) << listed.err;
            continue;
        }
        // Exactly one request, also after the 503: the pass neither tries again nor asks once per
        // build.
        EXPECT_EQ(l.mojang.requests_for(version_file), 1u) << listed.err;
        // A message naming 1.21.3 would mean that the older build was tried too.
        EXPECT_EQ(listed.err.find("1.21.3 from Mojang"), std::string::npos) << listed.err;
        // Ends before the cause, so the test does not depend on how the HTTP error is worded.
        const std::string failure =
            "v2026.1.2: the missing assets were not downloaded: \n  \u2022 Could not download 1.21.4 from Mojang: ";
        if (c.failing)
            EXPECT_NE(listed.err.find(failure), std::string::npos) << listed.err;
        else
            EXPECT_EQ(listed.err.find(failure), std::string::npos) << listed.err;
    }
}

}  // namespace
