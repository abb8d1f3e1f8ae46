/*
 * Installs releases end to end from a fake GitHub with a throwaway signing key, then checks which
 * installed builds pruning removes. An install test publishes a signed archive, runs the installer
 * through a helper that turns a failure into an `error: ` string, and compares the folders, the
 * saved selection and the recorded calls. The pruning tests need no download: they make version
 * folders with marker files, save settings and read back what is left. Both fixtures work in a
 * temporary directory and use a `running` tag to say which build a game runs from.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_builds/game_install.hpp"
#include "game_builds/pruning.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "platform/files.hpp"
#include "settings/settings.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace game_builds;
using namespace run_context;
using support::ArchiveEntry;

namespace {

constexpr std::string_view archive_name = "torvane-linux-x86_64.tar.gz";

// The client's content is the given text, so a test can read it back and tell which archive was
// installed. Extra entries come last, which lets a case put something on a path the installer
// needs itself.
std::string build_archive(std::string client, std::vector<ArchiveEntry> extra = {}) {
    std::vector<ArchiveEntry> entries = {{"torvane/", ArchiveEntry::Kind::Folder},
                                         {"torvane/torvane-client", ArchiveEntry::Kind::File, std::move(client), 0755}};
    for (auto& e : extra) entries.push_back(std::move(e));
    return support::make_tar_gz(entries);
}

// Members are initialised in the order they are declared, and that order matters: `env` needs the
// overrides file made from `github` and `dir`, and `source` needs `session` and `web`.
class Install : public ::testing::Test {
protected:
    support::TempDir dir;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(dir.path()).string()},
                           {"TORVANE_GITHUB_TOKEN", std::nullopt}};
    Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    http_agent::Session session;
    // `now` gives 1'001'000 at its first call and 1'002'000 at the next. It reaches `clock`
    // through `this`, and `clock` is declared further down, so nothing may call `now` while the
    // fixture is still being built.
    http_agent::WebSettings web = [this] {
        http_agent::WebSettings settings;
        settings.launcher_home = dir / "launcher";
        settings.now = [this] { return clock += 1000; };  // every list read asks again
        return settings;
    }();
    std::uint64_t clock = 1'000'000;
    ReleaseSource source{session, web, std::string(support::FakeGithub::web_host)};
    std::vector<std::string> lines;
    std::vector<float> fractions;
    std::optional<std::string> running;  // the tag a game runs from
    std::vector<std::string> after;       // what followed each install, through the seams

    // The closures look at the fixture when they are called, not when the context is made, so a
    // test can set or clear `running` between two installs and the next one sees it.
    InstallContext context() {
        BuildUpkeep upkeep{folders, default_removal([this](const fs::path& build) {
                               return running && build == folders.version(*running);
                           }),
                           {}, {}, [this](std::string_view line) { lines.emplace_back(line); }};
        InstallSeams installed;
        // Notes at the moment of the call whether the marker exists, since a look after the
        // install couldn't tell which came first.
        installed.stage_client_resources = [this](const fs::path& versions, std::string_view tag) {
            after.push_back(fmt::format("stage {} in {}, installed: {}", tag, versions.filename().string(),
                                        fs::exists(versions / tag / ".installed")));
        };
        installed.add_missing_resource_parts = [this](std::string_view tag) { after.push_back(fmt::format("parts {}", tag)); };
        return InstallContext{std::move(upkeep), source, ReleaseTrust{signer.public_key(), ""},
                              GamePlatform{"linux", "x86_64", shared_enums::GameArchitecture::Auto}, std::move(installed)};
    }
    void publish(const std::string& tag, std::string client, std::string title = "") {
        github.publish_signed({.tag = tag, .name = title, .files = {{std::string(archive_name), build_archive(std::move(client))}}},
                              signer);
    }
    std::string install(std::string_view requested, bool update = false) {
        auto result = install_game_release(context(), requested, update, [this](const base::ProgressReport& r) { fractions.push_back(*r.fraction); });
        return result ? *result : "error: " + result.error().message();
    }
    std::string client_of(std::string_view tag) { return platform::read_text(folders.version(tag) / "torvane-client").value(); }
    std::optional<std::string> selected() { return settings::load_settings(folders).selected; }
};

// `latest` passes over v2026.2.1, though it is newer, because it is a prerelease. Its archive is
// just the text `x`, so picking it couldn't end in a working build.
TEST_F(Install, LatestInstallsTheSignedBuildAndSelectsIt) {
    publish("v2026.1.1", "client 1");
    github.publish({.tag = "v2026.2.1", .prerelease = true, .files = {{std::string(archive_name), "x"}}});
    EXPECT_EQ(install("latest"), "v2026.1.1");
    EXPECT_EQ(client_of("v2026.1.1"), "client 1");
    EXPECT_TRUE(fs::exists(folders.version("v2026.1.1") / ".installed"));
    EXPECT_FALSE(fs::exists(folders.version("v2026.1.1") / architecture_file));  // a tar.gz has no Windows name
    EXPECT_FALSE(fs::exists(folders.versions() / ".v2026.1.1.partial"));
    EXPECT_EQ(selected(), "v2026.1.1");
    EXPECT_EQ(after, (std::vector<std::string>{"stage v2026.1.1 in versions, installed: true", "parts v2026.1.1"}));
    // Guards the indexes below: the size is unsigned, so `size() - 3` would wrap round with fewer
    // than three reports.
    ASSERT_GE(fractions.size(), 3u);
    EXPECT_FLOAT_EQ(fractions[fractions.size() - 3], 0.9f);
    EXPECT_FLOAT_EQ(fractions[fractions.size() - 2], 0.97f);
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    EXPECT_EQ(github.requests().front().query, "per_page=100");
    EXPECT_EQ(install("Latest"), "error: No Torvane release is tagged Latest.");
}

// Each case installs the tag properly, changes one thing on the server and installs the same tag
// again. The second install must fail with its own message and leave the first build whole, so a
// new build may replace the old one only once it is checked, unpacked and marked.
TEST_F(Install, ARefusedDownloadLeavesThePreviousBuildInstalledAndSelected) {
    const std::string tag = "v2026.1.1";
    const std::string sums_file = "SHA256SUMS";
    struct Case {
        std::string name;
        std::function<void()> change;
        std::string message;
    };
    const std::string other_archive = build_archive("tampered");
    const Case cases[] = {
        {"a changed archive", [&] { github.put_file(tag, std::string(archive_name), other_archive); },
         "torvane-linux-x86_64.tar.gz doesn't match its signed checksum (corrupted or tampered with), so it was not "
         "installed. Try again."},
        {"a signature over another tag",
         [&] {
             // The checksums match the new archive and the key is the right one; just the signed
             // tag differs, v2026.1.2 against v2026.1.1. The signature has to cover the tag too,
             // or a signed list could be moved to another release.
             github.put_file(tag, "SHA256SUMS.sig",
                             signer.sign("v2026.1.2", support::sha256_sums({{std::string(archive_name), other_archive}})));
             github.put_file(tag, std::string(archive_name), other_archive);
             github.put_file(tag, sums_file, support::sha256_sums({{std::string(archive_name), other_archive}}));
         },
         "v2026.1.1's signature doesn't match Torvane's release key, so it was not installed. The download may have "
         "been tampered with: please report it on Discord or GitHub."},
        {"no checksums", [&] { github.remove_file(tag, sums_file); },
         "v2026.1.1 is not signed, and Torvane installs only signed releases: pick a newer version."},
        {"an unlisted archive",
         [&] {
             // The list is signed for the right tag, so the refusal comes from the missing line
             // for this platform's archive.
             const auto sums = support::sha256_sums({{"torvane-macos-arm64.zip", other_archive}});
             github.put_file(tag, sums_file, sums);
             github.put_file(tag, "SHA256SUMS.sig", signer.sign(tag, sums));
         },
         "torvane-linux-x86_64.tar.gz is not in v2026.1.1's signed checksums, so it was not installed."},
        {"a failing checksum file", [&] { github.fail_file(tag, sums_file, 500); },
         "https://github.com/torvane/torvane/releases/download/v2026.1.1/SHA256SUMS answered 500"},
        {"a marker that can't be written",
         [&] {
             // The archive holds a folder where the marker file has to be written. Signature and
             // checksum pass, so this failure comes late, after unpacking, and the old build must
             // still be in place.
             github.publish_signed(
                 {.tag = tag,
                  .files = {{std::string(archive_name), build_archive("new", {{"torvane/.installed/", ArchiveEntry::Kind::Folder}})}}},
                 signer);
         },
         "exists"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir / "launcher");
        github.clear();
        publish(tag, "old client");
        ASSERT_EQ(install(tag), tag) << c.name;
        c.change();
        const auto outcome = install(tag);
        EXPECT_TRUE(outcome.starts_with("error: ")) << c.name;
        EXPECT_NE(outcome.find(c.message), std::string::npos) << c.name << ": " << outcome;
        EXPECT_EQ(installed_versions(folders), std::vector<std::string>{tag}) << c.name;
        EXPECT_EQ(client_of(tag), "old client") << c.name;
        EXPECT_EQ(selected(), tag) << c.name;
    }
}

TEST_F(Install, ARunningBuildIsNotReplacedAndAReinstallReplacesItOtherwise) {
    publish("v2026.1.1", "old client");
    ASSERT_EQ(install("v2026.1.1"), "v2026.1.1");
    publish("v2026.1.1", "new client");
    running = "v2026.1.1";
    // With the log emptied, the count below covers the refused install alone: the running check
    // comes before the archive is downloaded.
    github.http().clear_log();
    EXPECT_EQ(install("v2026.1.1"), "error: v2026.1.1 is running. Quit it first.");
    EXPECT_EQ(github.count(github.file_path("v2026.1.1", archive_name)), 0u);
    running.reset();
    EXPECT_EQ(install("v2026.1.1"), "v2026.1.1");
    EXPECT_EQ(client_of("v2026.1.1"), "new client");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folders.versions())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"v2026.1.1"});  // nothing set aside is left
}

// The archives are signed and listed correctly, so signature and checksum let them through and the
// unpacker itself has to refuse the entry.
TEST_F(Install, SignedHostileArchivesReachTheUnpackerAndAreRefused) {
    using K = ArchiveEntry::Kind;
    // In turn: a step up, an absolute path, a link out of the folder with a file written through
    // it, and a hard link to something outside. The third needs both entries, as `torvane/out/x`
    // has no step up by itself.
    const std::vector<std::vector<ArchiveEntry>> archives = {
        {{"../x", K::File, "out"}},
        {{(dir / "x").string(), K::File, "out"}},
        {{"torvane/out", K::Symlink, "../../.."}, {"torvane/out/x", K::File, "out"}},
        {{"torvane/x", K::Hardlink, "../../../x"}},
    };
    for (const auto& entries : archives) {
        github.clear();
        fs::remove_all(dir / "launcher");
        auto bytes = support::make_tar_gz(entries);
        github.publish_signed({.tag = "v2026.1.1", .files = {{std::string(archive_name), std::move(bytes)}}}, signer);
        const auto outcome = install("v2026.1.1");
        EXPECT_TRUE(outcome.starts_with("error: The archive's entry \"")) << outcome;
        EXPECT_TRUE(installed_versions(folders).empty());
        EXPECT_FALSE(fs::exists(dir / "x"));
        EXPECT_FALSE(fs::exists(dir / "launcher" / "x"));
        EXPECT_FALSE(fs::exists(folders.versions() / "x"));
        // Only the staging folder was written to, and it stays for a look.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folders.versions())) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{".v2026.1.1.partial"});
    }
}

TEST_F(Install, TagsThatAreNotOnePathStepNeverBecomeFolders) {
    // The length 4 keeps the NUL inside the third tag; without it the string would end at `v1`.
    for (std::string tag : {std::string("v1/../../x"), std::string("v1\\x"), std::string("v1\0x", 4), std::string("..")}) {
        Release release{.tag = tag, .asset = ReleaseAsset{"https://github.com/x/torvane-linux-x86_64.tar.gz", 1}};
        auto result = install_release_build(context(), release, {});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), tag + " is not a Torvane release.");
    }
    EXPECT_FALSE(fs::exists(folders.versions()));
}

// A nightly has two names: its tag on GitHub, such as `nightly-old`, and the signed one it is
// installed under, such as `nightly-2026-10-14-a1b2c3d`. The second is matched through the release
// title.
TEST_F(Install, AnOlderNightlyIsARollbackAndItsTitleMustBeSigned) {
    const std::string newer = "nightly-2026-10-20-bbbbbbb", older = "nightly-2026-10-14-a1b2c3d";
    for (const auto& [github_tag, signed_tag] : {std::pair{std::string("nightly"), newer}, std::pair{std::string("nightly-old"), older}}) {
        // Builds the title from the signed tag. In `nightly-2026-10-20-bbbbbbb` the prefix takes 8
        // characters, the date the next 10, and the commit starts at 19, after a dash: `Nightly
        // 2026-10-20 · bbbbbbb`.
        github.publish_signed({.tag = github_tag,
                               .name = "Nightly " + signed_tag.substr(8, 10) + " \u00b7 " + signed_tag.substr(19),
                               .files = {{std::string(archive_name), build_archive(signed_tag)}}},
                              signer, signed_tag, "SHA256SUMS.v2.sig");
    }
    EXPECT_EQ(install(newer), newer);
    EXPECT_EQ(install(older), older);
    // `lines` holds the messages of both installs, so a single entry also shows that the newer
    // build gave no notice.
    EXPECT_EQ(lines, std::vector<std::string>{older + " is older than " + newer +
                                              ", which is installed: installing it as a rollback. The selection only "
                                              "moves to it when you pick it."});
    EXPECT_EQ(selected(), older);  // `install` still selects it

    github.publish_signed({.tag = "nightly-upper", .name = "Nightly 2026-10-25 \u00b7 A1B2C3D",
                           .files = {{std::string(archive_name), build_archive("x")}}},
                          signer, std::nullopt, "SHA256SUMS.v2.sig");
    EXPECT_EQ(install("nightly-2026-10-25-A1B2C3D"),
              "error: This Nightly's title (\"Nightly 2026-10-25 \u00b7 A1B2C3D\") doesn't name its date and commit as "
              "Torvane signs them, so it can't be checked: it was not installed.");
}

// The install's notices and refusals are filled by placeholder name in the window's language.
TEST(RollbackNotice, IsInTheWindowsLanguage) {
    constexpr i18n::Language french = 1;
    const std::string before(i18n::catalogue(french));
    // Placeholders are filled by name: `{tag}` and `{newest}` are replaced, while `{est}`, which
    // the notice doesn't know, has to stay as written instead of spoiling the line.
    i18n::testing::replace_catalogue(french, R"({"{tag} is older than {newest}, which is installed: installing it as a rollback. The selection only moves to it when you pick it.": "{tag} {est} plus ancien que {newest}."})");
    i18n::set_language(french);
    game_builds::Release release;
    release.tag = "nightly-2026-10-14-a1b2c3d";
    release.github_tag = "nightly-old";
    const auto notice = game_builds::rollback_notice(release, {"v2026.1.1", "nightly-2026-10-20-bbbbbbb"});
    // Language and catalogue outlive this test, so both are put back before the comparison; later
    // tests expect English text.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    EXPECT_EQ(notice, "nightly-2026-10-14-a1b2c3d {est} plus ancien que nightly-2026-10-20-bbbbbbb.");
}

// Among releases, just the newest installed one follows: v2026.2.1 does, v2026.1.1 doesn't. A
// nightly follows although a newer one is installed, and so does having no selection. `imported-1`
// stays put among other builds, while `mine` follows as the sole build.
TEST(SelectionFollowsUpdate, OnlyAPlayerOnTheNewestBuildFollows) {
    const std::vector<std::string> installed = {"nightly-2026-10-14-a1b2c3d", "v2026.2.1", "v2026.1.1", "imported-1"};
    struct Case {
        std::optional<std::string> selected;
        std::vector<std::string> installed;
        bool follows;
    };
    const Case cases[] = {
        {std::nullopt, installed, true},
        {"nightly-2026-10-01-abc", installed, true},
        {"v2026.2.1", installed, true},
        {"v2026.1.1", installed, false},
        {"imported-1", installed, false},
        {"v2026.3.1", installed, false},  // newer than the newest installed release
        {"mine", {"mine"}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(selection_follows_update(c.selected, c.installed), c.follows) << c.selected.value_or("-");
}

class Prune : public ::testing::Test {
protected:
    support::TempDir dir;
    Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    std::vector<std::string> lines;
    std::optional<std::string> running;

    void build(const std::string& tag, bool auto_installed = false) {
        fs::create_directories(folders.version(tag));
        platform::write_atomically(folders.version(tag) / ".installed", "").value();
        if (auto_installed) platform::write_atomically(folders.version(tag) / ".auto-installed", "").value();
    }
    BuildUpkeep upkeep(std::vector<std::string> pinned = {}) {
        return BuildUpkeep{folders,
                           default_removal([this](const fs::path& b) { return running && b == folders.version(*running); }),
                           [pinned] { return pinned; }, {}, [this](std::string_view line) { lines.emplace_back(line); }};
    }
    // Loads the settings first so that the other values survive. An empty optional means unset,
    // which is not the same as off or 0: the default then applies.
    void set(std::optional<bool> prune, std::optional<std::uint64_t> keep, std::optional<std::string> selected) {
        auto s = settings::load_settings(folders);
        s.prune_old_versions = prune;
        s.keep_versions = keep;
        s.selected = std::move(selected);
        settings::save_settings(folders, s).value();
    }
};

// With 0 to keep, v2026.5.1 and nightly-2026-10-03 still stay as the newest of their kind.
// v2026.2.1 is selected, v2026.1.1 pinned, v2026.3.1 running, and nightly-2026-10-01 has no
// auto-install marker. `imported-7` and `local` are neither release nor nightly. That leaves
// v2026.4.1 and nightly-2026-10-02 to go.
TEST_F(Prune, OldReleasesAndAutoInstalledNightliesGoUnlessKept) {
    for (auto tag : {"v2026.5.1", "v2026.4.1", "v2026.3.1", "v2026.2.1", "v2026.1.1", "imported-7", "local"}) build(tag);
    build("nightly-2026-10-03-ccccccc", true);
    build("nightly-2026-10-02-bbbbbbb", true);
    build("nightly-2026-10-01-aaaaaaa");  // installed by hand
    set(true, 0, "v2026.2.1");
    running = "v2026.3.1";
    const auto removed = prune_installed_versions(upkeep({"v2026.1.1"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"nightly-2026-10-02-bbbbbbb", "v2026.4.1"}));
    // The running build was picked for removal and then refused, so it gets a line; the selected
    // and pinned ones get none.
    EXPECT_EQ(lines, (std::vector<std::string>{"Removed old version nightly-2026-10-02-bbbbbbb.", "Removed old version v2026.4.1.",
                                               "Keeping old version v2026.3.1: the game is running from it."}));
    auto left = installed_versions(folders);
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string>{"imported-7", "local", "nightly-2026-10-01-aaaaaaa", "nightly-2026-10-03-ccccccc",
                                              "v2026.1.1", "v2026.2.1", "v2026.3.1", "v2026.5.1"}));
}

TEST_F(Prune, SelectionCountsEachKindNewestFirstAndAKeptTagTakesAPlace) {
    const std::vector<std::string> installed = {"v2026.3.1", "nightly-2026-05-02-bbbbbbb", "v2026.2.1",
                                                "nightly-2026-05-01-aaaaaaa", "v2026.1.1", "nightly-2026-04-30-ccccccc"};
    for (const auto& tag : installed) build(tag, tag.starts_with("nightly-2026-05"));
    // With 2 to keep, v2026.3.1 and v2026.2.1 fill the release places and the May nightlies fill
    // theirs. The April nightly is over the limit but has no auto-install marker, so it stays.
    EXPECT_EQ(select_pruned_versions(folders, installed, 2, {}), std::vector<std::string>{"v2026.1.1"});
    // The kept v2026.3.1 uses up the one release place, so v2026.2.1 goes too instead of staying
    // as the next newest.
    EXPECT_EQ(select_pruned_versions(folders, installed, 1, {"v2026.3.1"}),
              (std::vector<std::string>{"v2026.2.1", "nightly-2026-05-01-aaaaaaa", "v2026.1.1"}));
    // No count applies here: an auto-installed nightly older than the new tag goes, unless it is
    // the selected one, as in the second call.
    EXPECT_EQ(select_superseded_nightlies(folders, installed, "nightly-2026-05-02-bbbbbbb", std::nullopt, {}),
              std::vector<std::string>{"nightly-2026-05-01-aaaaaaa"});
    EXPECT_TRUE(select_superseded_nightlies(folders, installed, "nightly-2026-05-02-bbbbbbb",
                                            "nightly-2026-05-01-aaaaaaa", {})
                    .empty());
}

TEST_F(Prune, NothingGoesWhenPruningIsOffAndTwoOfEachStayByDefault) {
    for (auto tag : {"v2026.3.1", "v2026.2.1", "v2026.1.1"}) build(tag);
    set(false, std::nullopt, std::nullopt);
    EXPECT_TRUE(prune_installed_versions(upkeep()).empty());
    EXPECT_TRUE(lines.empty());
    // Unset is on, as the settings show it.
    set(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(prune_installed_versions(upkeep()), std::vector<std::string>{"v2026.1.1"});
}

// Just nightly-2026-10-03 goes: it is older than the new build, auto-installed, not selected and
// not pinned. The other old ones each miss one of these conditions.
TEST_F(Prune, RetiringNightliesKeepsTheSelectedPinnedAndHandInstalledOnes) {
    build("nightly-2026-10-04-ddddddd", true);  // the new one
    build("nightly-2026-10-03-ccccccc", true);
    build("nightly-2026-10-02-bbbbbbb", true);
    build("nightly-2026-10-01-aaaaaaa", true);
    build("nightly-2026-09-01-eeeeeee");
    set(std::nullopt, std::nullopt, "nightly-2026-10-02-bbbbbbb");
    auto with_pins = upkeep({"nightly-2026-10-01-aaaaaaa"});
    std::string followed;
    with_pins.follow_nightly = [&](std::string_view tag) { followed = tag; };
    retire_old_nightlies(with_pins, "nightly-2026-10-04-ddddddd");
    EXPECT_EQ(followed, "nightly-2026-10-04-ddddddd");
    EXPECT_EQ(installed_versions(folders),
              (std::vector<std::string>{"nightly-2026-10-04-ddddddd", "nightly-2026-10-02-bbbbbbb", "nightly-2026-10-01-aaaaaaa",
                                        "nightly-2026-09-01-eeeeeee"}));
}

}  // namespace
