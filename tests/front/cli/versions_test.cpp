// The game-build commands run through the built launcher against a fake
// GitHub whose releases are signed with a key the test hands in.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.hpp"
#include "process.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;
using support::ArchiveEntry;

// Each test sets up a `Launcher` with its own folders, fake GitHub and signing key, puts releases
// or build folders in place, and then runs commands one after another. Each command is a new
// process, so what one leaves for the next lies in the launcher's home on disk, and the order of
// the calls within a test matters. Checks compare the printed text, often to the letter, and look
// at the version folders themselves.
constexpr std::string_view archive_name = "torvane-linux-x86_64.tar.gz";

// The client's bytes are the caller's choice, so a test can read the installed `torvane-client`
// back and tell which archive it came from, such as `old` or `tampered`.
std::string build_archive(std::string client) {
    return support::make_tar_gz({{"torvane/", ArchiveEntry::Kind::Folder},
                                 {"torvane/torvane-client", ArchiveEntry::Kind::File, std::move(client), 0755}});
}

// `env` reads `dir`, `github` and `signer`, so it has to stay below them: members are built in the
// order they stand. As each test makes its own, no installed version, selection or setting carries
// over.
struct Launcher {
    cli_test::TempDir dir;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                           {"TORVANE_HOME", (dir / "game").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()},
                                           {"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()},
                                           {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()}};

    Ran run(std::vector<std::string> args) const { return cli_test::run_program(cli_test::launcher_path(), args, env); }
    // A wrong exit code is recorded with the program's standard error, and the test goes on with
    // whatever was printed. Tests that also care about standard error on success call `run`
    // instead.
    std::string ok(std::vector<std::string> args) const {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    }
    // Asks for exit code 1 exactly, not just for a failure.
    std::string error(std::vector<std::string> args) const {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 1) << r.out;
        return r.err;
    }
    // The title is made from the tag, so `v2026.1.1` is shown as `v2026.1.1 title`. The one file
    // bears the archive name for this platform, which is what makes the release installable here.
    void publish(const std::string& tag, std::string client, std::string published = "2026-01-10T12:30:00Z",
                 std::string body = "") {
        github.publish_signed({.tag = tag,
                               .name = tag + " title",
                               .body = std::move(body),
                               .published_at = std::move(published),
                               .files = {{std::string(archive_name), build_archive(std::move(client))}}},
                              signer);
    }
    fs::path version(std::string_view tag) const { return dir / "launcher" / "versions" / tag; }
};

TEST(VersionCommands, InstallLatestThenListAndRemove) {
    Launcher l;
    l.publish("v2026.1.1", "client");
    Ran installed = l.run({"install", "latest"});
    EXPECT_EQ(installed.exit_code, 0) << installed.err;
    EXPECT_EQ(installed.out, "Installed v2026.1.1. Prepare it next: torvane-launcher prepare --version v2026.1.1\n");
    EXPECT_EQ(installed.err, "");  // standard error is no terminal: no percent line
    EXPECT_TRUE(fs::exists(l.version("v2026.1.1") / ".installed"));
    // Installing also selects the version: its tag is in the settings, and the `*` in the list
    // below marks it.
    const auto settings = platform::read_text(l.dir / "launcher" / "settings.json").value();
    EXPECT_NE(settings.find("\"v2026.1.1\""), std::string::npos) << settings;

    EXPECT_EQ(l.ok({"versions", "--installed"}), "* v2026.1.1  not prepared\n");
    EXPECT_EQ(l.ok({"--json", "versions", "--installed"}),
              "{\n  \"installed\": [\n    \"v2026.1.1\"\n  ],\n  \"selected\": \"v2026.1.1\"\n}\n");
    // Installing a tag that is already there is no error.
    EXPECT_EQ(l.ok({"--json", "install", "v2026.1.1"}), "{\n  \"installed\": \"v2026.1.1\",\n  \"prepared\": false\n}\n");

    // Removing the selected version clears the selection too, so the last list shows `null` and
    // not a tag without a build.
    EXPECT_EQ(l.ok({"--json", "remove", "v2026.1.1"}), "{\n  \"removed\": \"v2026.1.1\"\n}\n");
    EXPECT_FALSE(fs::exists(l.version("v2026.1.1")));
    EXPECT_EQ(l.ok({"versions", "--installed"}), "No version is installed.\n");
    EXPECT_EQ(l.ok({"--json", "versions", "--installed"}), "{\n  \"installed\": [],\n  \"selected\": null\n}\n");
}

TEST(VersionCommands, TheReleaseListAndItsJson) {
    Launcher l;
    l.publish("v2026.1.1", "client", "2026-01-10T12:30:00Z");
    l.publish("v2026.2.1-long-suffix", "client", "2026-02-01T08:00:00Z");
    // Has no files, so it is listed as having no build for this platform.
    l.github.publish({.tag = "v2026.3.1", .name = "no build", .published_at = "2026-03-01T00:00:00Z"});
    // A draft: although it has the latest date, it is missing from the list expected below.
    l.github.publish({.tag = "v2026.4.1", .published_at = "2026-04-01T00:00:00Z", .draft = true});
    l.ok({"install", "v2026.1.1"});
    // Leaves a folder whose name differs from the tag only in its first letter; the install that
    // follows then makes the proper one beside it.
    fs::rename(l.version("v2026.1.1"), l.version("V2026.1.1"));  // letter case counts
    l.ok({"install", "v2026.1.1"});
    // Newest first. The tag is padded to 15 characters and followed by a space, so the 21
    // characters of `v2026.2.1-long-suffix` push its date to the right instead of being cut. A
    // build that is available but not installed has an empty last column, hence the spaces at the
    // end of its line.
    EXPECT_EQ(l.ok({"versions"}),
              "v2026.3.1       2026-03-01  no build for this platform\n"
              "v2026.2.1-long-suffix 2026-02-01  \n"
              "v2026.1.1       2026-01-10  installed\n");
    // Only `V2026.1.1` is left now, so the JSON must say that `v2026.1.1` is not installed; a
    // comparison that ignored letter case would say it is.
    fs::remove_all(l.version("v2026.1.1"));
    const auto json = l.ok({"--json", "versions"});
    EXPECT_NE(json.find("{\n    \"tag\": \"v2026.3.1\",\n    \"name\": \"no build\",\n    \"date\": \"2026-03-01\",\n"
                        "    \"prerelease\": false,\n    \"available_here\": false,\n    \"installed\": false\n  }"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"tag\": \"v2026.1.1\",\n    \"name\": \"v2026.1.1 title\",\n    \"date\": \"2026-01-10\",\n"
                        "    \"prerelease\": false,\n    \"available_here\": true,\n    \"installed\": false"),
              std::string::npos)
        << json;
    for (const auto& request : l.github.requests()) {
        if (request.path == l.github.list_path()) {
            EXPECT_EQ(request.query, "per_page=100");
        }
    }
}

TEST(VersionCommands, RefusalsKeepThePreviousBuild) {
    Launcher l;
    l.publish("v2026.1.1", "old");
    l.ok({"install", "latest"});
    // Exchanges the served file but not its signature. The tag is installed already, yet `install
    // latest` fetches the archive again and so meets the change.
    l.github.put_file("v2026.1.1", std::string(archive_name), build_archive("tampered"));
    EXPECT_EQ(l.error({"install", "latest"}),
              "error: torvane-linux-x86_64.tar.gz doesn't match its signed checksum (corrupted or tampered with), so "
              "it was not installed. Try again.\n");
    // The refused archive held `tampered`, so reading `old` shows that the installed build was
    // left as it was.
    EXPECT_EQ(platform::read_text(l.version("v2026.1.1") / "torvane-client").value(), "old");
    EXPECT_EQ(l.ok({"versions", "--installed"}), "* v2026.1.1  not prepared\n");

    // Works on a copy, so `l` still has its key for the call after this one.
    auto unkeyed = l.env;
    unkeyed.erase("TORVANE_TEST_RELEASE_KEYS");
    Ran no_key = cli_test::run_program(cli_test::launcher_path(), {"install", "v2026.1.1"}, unkeyed);
    // The served archive is still the exchanged one, yet the message speaks of the key and not of
    // the checksum.
    EXPECT_EQ(no_key.err,
              "error: This build has no release key built in, so it can't check downloads: none are installed.\n");
    EXPECT_EQ(l.error({"install", "v9"}), "error: No Torvane release is tagged v9.\n");
}

TEST(VersionCommands, NotesAndTheUnsignedImport) {
    Launcher l;
    // Windows line ends and Markdown marks are there on purpose: the two outputs below treat them
    // differently.
    l.publish("v2026.1.1", "client", "2026-01-10T12:30:00Z", "## What's new\r\n\r\n- Faster chunk loading\r\n- Fixed *water* flow\r\n");
    // Plain text loses the heading and emphasis marks, so `*water*` becomes `water`, but keeps the
    // list dashes.
    EXPECT_EQ(l.ok({"notes"}), "v2026.1.1 title\nv2026.1.1  2026-01-10\n\nWhat's new\n\n- Faster chunk loading\n- Fixed water flow\n\n");
    // The JSON keeps the Markdown as written and changes only the line ends, from `\r\n` to `\n`.
    EXPECT_EQ(l.ok({"--json", "notes", "v2026.1.1"}),
              "{\n  \"tag\": \"v2026.1.1\",\n  \"name\": \"v2026.1.1 title\",\n  \"date\": \"2026-01-10\",\n"
              "  \"notes\": \"## What's new\\n\\n- Faster chunk loading\\n- Fixed *water* flow\\n\"\n}\n");
    EXPECT_EQ(l.error({"notes", "v1"}), "error: No Torvane release is tagged v1.\n");

    const auto zip = l.dir / "x.zip";
    // These bytes are no real zip archive; the refusal is about the missing switch all the same.
    platform::write_atomically(zip, "zip").value();
    // Counted before the call, so that the comparison after it shows the refusal sent no request.
    const auto requests = l.github.requests().size();
    EXPECT_EQ(l.error({"import-build", zip.string()}),
              "error: An imported build is unsigned: Torvane can't check where it came from. If you trust it, pass "
              "--trust-unsigned.\n");
    EXPECT_EQ(l.github.requests().size(), requests);
    EXPECT_FALSE(fs::exists(l.dir / "launcher" / "versions"));
}

}  // namespace

namespace {

// A reinstall killed between its two renames left the tag without a build;
// the next start of the launcher puts the old build back.
TEST(VersionCommands, TheNextStartPutsBackABuildAReinstallLeftAside) {
    Launcher l;
    // The tag stands between the leading dot and `.replaced-`, which tells where the build has to
    // go back to.
    const fs::path aside = l.dir / "launcher" / "versions" / ".v2026.1.1.replaced-2147483646-0";
    fs::create_directories(aside);
    ASSERT_TRUE(platform::write_atomically(aside / ".installed", ""));
    ASSERT_TRUE(platform::write_atomically(aside / "torvane-client", "old"));
    // The very command that puts the build back already lists it, so the repair comes before the
    // list is read.
    EXPECT_NE(l.ok({"versions", "--installed"}).find("v2026.1.1"), std::string::npos);
    EXPECT_EQ(platform::read_text(l.version("v2026.1.1") / "torvane-client").value_or(""), "old");
    // The folder was moved back, not copied.
    EXPECT_FALSE(fs::exists(aside));
}

}  // namespace

namespace {

// An install prunes by kind, newest first: releases and Nightlies the launcher
// installed by itself, a Nightly installed by hand never.
TEST(VersionCommands, AnInstallKeepsTheNewestOfEachKind) {
    Launcher l;
    // Builds a version folder by hand. `.installed` makes it count as installed; `.auto-installed`
    // tells a build the launcher fetched by itself from one the player asked for.
    auto placed = [&](const std::string& tag, bool automatic) {
        fs::create_directories(l.version(tag));
        platform::write_atomically(l.version(tag) / ".installed", "").value();
        if (automatic) platform::write_atomically(l.version(tag) / ".auto-installed", "").value();
    };
    placed("nightly-2026-05-02-bbbbbbb", true);
    placed("v2026.2.1", false);
    placed("nightly-2026-05-01-aaaaaaa", true);
    placed("v2026.1.1", false);
    // Older than both automatic Nightlies, which already fill the limit of 2, so it would be the
    // first to go if it were counted with them.
    placed("nightly-2026-04-30-ccccccc", false);
    l.publish("v2026.3.1", "client");
    // Set before the install, because pruning is part of installing.
    l.ok({"settings", "keep-versions", "2"});

    Ran installed = l.run({"install", "v2026.3.1"});
    EXPECT_EQ(installed.exit_code, 0) << installed.err;
    // With a limit of 2, the releases are v2026.3.1, v2026.2.1 and v2026.1.1, so the last goes.
    // The automatic Nightlies are exactly two, so both stay.
    EXPECT_EQ(installed.err, "Removed old version v2026.1.1.\n");
    EXPECT_EQ(l.ok({"versions", "--installed"}),
              "  nightly-2026-05-02-bbbbbbb  not prepared\n  nightly-2026-05-01-aaaaaaa  not prepared\n"
              "  nightly-2026-04-30-ccccccc  not prepared\n* v2026.3.1  not prepared\n  v2026.2.1  not prepared\n");

    // Switched off, nothing goes.
    l.ok({"settings", "prune-old-versions", "off"});
    // With this limit, v2026.2.1 would have to go if pruning were on, so finding it at the end
    // shows that the switch wins over the number.
    l.ok({"settings", "keep-versions", "1"});
    Ran again = l.run({"install", "v2026.3.1"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_TRUE(fs::exists(l.version("v2026.2.1")));
}

}  // namespace
