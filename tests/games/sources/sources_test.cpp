/*
 * Builds small launcher folders in a temporary folder and checks how the client jar is found
 * there, and how it is staged for use. The files hold short made-up texts: a jar is the right one
 * when its digest equals the one in the pins, so different text stands for another release. A
 * search gives a FoundVersion or the reason for the miss, and the functions for a chosen folder or
 * jar then use a complete folder in place or fill the staged folder with links. FakeMojang answers
 * and counts requests for the version file, and Said keeps the progress lines, so tests can tell
 * which source was used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "sources/sources.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given, on which the digests in the pins depend.
void put(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

constexpr std::string_view client_jar = "the client jar";
constexpr std::string_view version_json = R"({"id":"1.21.1"})";

// The digests are computed from the two texts above, so changing a text keeps the pins in step
// with it.
mojang::MinecraftPins pins() {
    return {"1.21.1", mojang::bytes_sha1_hex(client_jar), {mojang::bytes_sha1_hex(version_json)}};
}

// The version file from "Mojang", counting the requests.
struct FakeMojang {
    int requests = 0;
    // The returned function points back to this object, which has to live as long as the function
    // is used. A temporary FakeMojang will do only if the call that uses it is part of the same
    // expression. The address asked for is ignored.
    mojang::Fetch fetch() {
        return [this](std::string_view) -> base::Result<std::string> {
            ++requests;
            return std::string(version_json);
        };
    }
};

struct Said {
    std::vector<std::string> lines;
    base::Progress progress() {
        // Each text is copied into a string, so the lines can be read after the reports are gone.
        return [this](const base::ProgressReport& r) { lines.emplace_back(r.text); };
    }
};

// Dots in the group become folders, the classifier follows the version in the file name, and the
// part after @ replaces jar as the extension. Refused are fewer than three parts or more than
// four, an empty part or extension, and parts that would change the folder, such as ".." or one
// with a slash.
TEST(MavenPath, Table) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"a.b:c:1.0", "a/b/c/1.0/c-1.0.jar"},
        {"a.b:c:1.0:natives@zip", "a/b/c/1.0/c-1.0-natives.zip"},
        {"a:b", std::nullopt},
        {"a::1", std::nullopt},
        {"a:..:1", std::nullopt},
        {"a:b/c:1", std::nullopt},
        {"a:b:1@", std::nullopt},
        {"a:b:1:c:d", std::nullopt},
    };
    for (const auto& [coordinate, path] : cases) EXPECT_EQ(sources::maven_path(coordinate), path) << coordinate;
}

TEST(FoundVersion, PrismLibrariesJarIsFoundAndStagedByLinks) {
    support::TempDir dir;
    const std::string jar = "the client jar";
    // The version file's pin is the digest of "{}", the text written for it further down.
    const mojang::MinecraftPins pins{"1.21.1", mojang::bytes_sha1_hex(jar), {mojang::bytes_sha1_hex("{}")}};
    const fs::path prism = dir / "PrismLauncher";
    const fs::path client = prism / "libraries/com/mojang/minecraft/1.21.1/minecraft-1.21.1-client.jar";
    put(client, jar);
    put(prism / "assets" / "indexes" / "17.json", "{}");
    // A modded version beside the real one: its name only begins with 1.21.1 and its content
    // doesn't match, so it must not be reported.
    put(prism / "versions/1.21.1-fabric/1.21.1-fabric.jar", "other");

    auto found = sources::find_version_in_folder(prism, pins);
    ASSERT_TRUE(std::holds_alternative<sources::FoundVersion>(found)) << std::get<std::string>(found);
    // The jar alone is enough for a find. No version file exists yet, so json is empty.
    EXPECT_EQ(std::get<sources::FoundVersion>(found), (sources::FoundVersion{prism, client, std::nullopt}));

    put(prism / "versions/1.21.1/1.21.1.json", "{}");
    const fs::path staged = dir / "staged";
    // An older file already sits where the jar belongs; staging has to replace it instead of
    // failing.
    put(staged / "versions/1.21.1/1.21.1.jar", "stale");
    auto again = std::get<sources::FoundVersion>(sources::find_version_in_folder(prism, pins));
    ASSERT_TRUE(again.json);
    // The fetch is left empty, which is enough here because the version file was found along with
    // the jar.
    ASSERT_TRUE(sources::stage_found_version(staged, again, pins, {}, {}));
    // Being equivalent means being the same file on disk, so the jar was linked and not copied.
    EXPECT_TRUE(fs::equivalent(staged / "versions/1.21.1/1.21.1.jar", client));
    EXPECT_TRUE(fs::is_symlink(staged / "libraries"));
    EXPECT_TRUE(fs::is_symlink(staged / "assets"));
    // Staging again replaces the links; the other launcher's files stay as they were.
    ASSERT_TRUE(sources::stage_found_version(staged, again, pins, {}, {}));
    // Staging over links that lead to this jar could have written through them, so its content is
    // read back.
    std::ifstream in(client);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), jar);
    // Unlike the jar, the staged version file is a file of its own, not shared with the launcher.
    EXPECT_FALSE(fs::equivalent(staged / "versions/1.21.1/1.21.1.json", prism / "versions/1.21.1/1.21.1.json"));

    const fs::path other = dir / "other";
    put(other / "versions/1.21.1/1.21.1.jar", "not it");
    // A jar in the right place with the wrong content gets its own message, so the user can tell
    // it from a folder without a jar.
    EXPECT_EQ(std::get<std::string>(sources::find_version_in_folder(other, pins)),
              "versions/1.21.1/1.21.1.jar is not the 1.21.1 release Torvane was made for");
    EXPECT_EQ(std::get<std::string>(sources::find_version_in_folder(dir / "none", pins)), "the folder doesn't exist");
    put(dir / "empty" / "x", "");
    EXPECT_EQ(std::get<std::string>(sources::find_version_in_folder(dir / "empty", pins)), "no Minecraft 1.21.1 client jar");
}

TEST(FolderLists, AncestorsOthersAndPrefixedJars) {
    // The list holds the folder itself and at most three above it: /a/b/c/d/e stops at /a/b. A
    // trailing slash adds no extra entry, the root appears once, and a relative path ends at its
    // first part.
    const std::pair<fs::path, std::vector<fs::path>> ancestors[] = {
        {"/a/b/c/d/e", {"/a/b/c/d/e", "/a/b/c/d", "/a/b/c", "/a/b"}},
        {"/a/b/", {"/a/b", "/a", "/"}},
        {"/", {"/"}},
        {"a/b", {"a/b", "a"}},
    };
    for (const auto& [folder, want] : ancestors) EXPECT_EQ(sources::folder_and_ancestors(folder), want) << folder;

    const std::vector<fs::path> folders{"/games/mc", "/games//mc/", "/games/./mc", "/games/mc2", "games/mc"};
    // Paths are compared after normalising, so the doubled slash, the "." and the trailing slash
    // all count as /games/mc. The relative games/mc is a different folder and stays.
    EXPECT_EQ(sources::folders_except(folders, "/games/mc/"), (std::vector<fs::path>{"/games/mc2", "games/mc"}));

    support::TempDir dir;
    for (std::string_view name : {"1.21.1-forge-52.0.1", "1.21.1", "1.21-fabric", "1.21.1-fabric"})
        fs::create_directories(dir / "versions" / name);
    // A plain file with the right prefix is listed as well: the paths are made from the names
    // alone, without checking that the jar exists. The names 1.21.1 and 1.21-fabric lack the
    // prefix with its dash.
    put(dir / "versions" / "1.21.1-file", "");
    fs::create_directory_symlink(dir / "versions", dir / "linked");
    auto jars = sources::prefixed_version_jars(dir / "versions", "1.21.1-");
    // The order of directory entries is not fixed, so the list is sorted before comparing.
    std::ranges::sort(jars);
    EXPECT_EQ(jars, (std::vector<std::string>{"versions/1.21.1-fabric/1.21.1-fabric.jar",
                                              "versions/1.21.1-file/1.21.1-file.jar",
                                              "versions/1.21.1-forge-52.0.1/1.21.1-forge-52.0.1.jar"}));
    // A versions folder that is itself a link gives nothing, although its target holds matches.
    EXPECT_TRUE(sources::prefixed_version_jars(dir / "linked", "1.21.1-").empty());
    EXPECT_TRUE(sources::prefixed_version_jars(dir / "missing", "1.21.1-").empty());
}

TEST(ChosenFolder, AnInstanceFolderClimbsToItsLauncherAndIsStaged) {
    support::TempDir dir;
    const fs::path prism = dir / "PrismLauncher";
    const fs::path client = prism / "libraries/com/mojang/minecraft/1.21.1/minecraft-1.21.1-client.jar";
    put(client, client_jar);
    put(prism / "assets/indexes/17.json", "{}");
    // The launcher's folder is the last one the climb reaches: .minecraft, MyPack, instances,
    // PrismLauncher makes four.
    const fs::path chosen = prism / "instances/MyPack/.minecraft";
    fs::create_directories(chosen / "saves");
    FakeMojang mojang;
    Said said;
    auto outcome = sources::find_in_chosen_folder(chosen, pins(), {}, dir / "staged", mojang.fetch(), said.progress());
    ASSERT_TRUE(outcome) << outcome.error().message();
    ASSERT_EQ(*outcome, sources::SearchOutcome(dir / "staged"));
    // The message names the folder where the version was found, not the one that was chosen.
    EXPECT_EQ(said.lines.front(), "Using Minecraft 1.21.1 from the chosen folder (" + prism.string() + ")");
    // The launcher has the jar but no version file, so exactly one request is made for it.
    EXPECT_EQ(mojang.requests, 1);
    EXPECT_EQ(read(dir / "staged/versions/1.21.1/1.21.1.json"), version_json);
    EXPECT_TRUE(fs::equivalent(dir / "staged/versions/1.21.1/1.21.1.jar", client));
    // The staged link points straight at the launcher's own folder, so its libraries are shared
    // and not copied.
    EXPECT_EQ(fs::read_symlink(dir / "staged/libraries"), prism / "libraries");
}

TEST(ChosenFolder, AStandardFolderIsUsedAsItIsAndDawnIsClimbedTo) {
    support::TempDir dir;
    // Deeper than the four nearest folders: ".dawn" is still tried.
    const fs::path dawn = dir / ".dawn";
    put(dawn / "versions/1.21.1/1.21.1.jar", client_jar);
    put(dawn / "versions/1.21.1/1.21.1.json", version_json);
    // The four nearest folders are d, c, b and a, which leaves .dawn two levels out of reach of
    // the normal climb.
    const fs::path chosen = dawn / "profiles/a/b/c/d";
    fs::create_directories(chosen);
    auto outcome = sources::find_in_chosen_folder(chosen, pins(), {}, dir / "staged", {}, {});
    ASSERT_TRUE(outcome) << outcome.error().message();
    // With the jar and the version file both in their standard places, the folder itself is the
    // result and nothing is staged.
    EXPECT_EQ(*outcome, sources::SearchOutcome(dawn));
    EXPECT_FALSE(fs::exists(dir / "staged"));

    // The jar in its place without its version file is no Minecraft folder
    // to use as it is: it is staged, the version file asked of Mojang.
    fs::remove(dawn / "versions/1.21.1/1.21.1.json");
    FakeMojang mojang;
    outcome = sources::find_in_chosen_folder(chosen, pins(), {}, dir / "staged", mojang.fetch(), {});
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_EQ(*outcome, sources::SearchOutcome(dir / "staged"));
    EXPECT_EQ(mojang.requests, 1);
    EXPECT_EQ(read(dir / "staged/versions/1.21.1/1.21.1.json"), version_json);
    EXPECT_TRUE(fs::equivalent(dir / "staged/versions/1.21.1/1.21.1.jar", dawn / "versions/1.21.1/1.21.1.jar"));
}

TEST(ChosenFolder, LaunchersAreSearchedInOrderAndTheMissesListed) {
    support::TempDir dir;
    const fs::path chosen = dir / "home/games";
    fs::create_directories(chosen / "saves");
    put(dir / "home/versions/1.21.1/1.21.1.jar", "an ancestor's miss is not listed");
    // The four places differ in one respect each: prism has a wrong jar, .minecraft and later have
    // the right one, and the list below adds a missing folder and a link back to the chosen one.
    const fs::path wrong = dir / "prism", official = dir / ".minecraft", later = dir / "later";
    // Lies one level down, under data, which is searched as well; the message for the miss
    // includes that part of the path.
    put(wrong / "data/versions/1.21.1/1.21.1.jar", "another release");
    put(official / "versions/1.21.1/1.21.1.jar", client_jar);
    put(later / "versions/1.21.1/1.21.1.jar", client_jar);
    fs::create_directory_symlink(chosen, dir / "same-as-chosen");
    const std::vector<sources::LauncherFolder> launchers{{"Gone", dir / "gone"},
                                                         {"Same", dir / "same-as-chosen"},
                                                         {"Prism Launcher", wrong},
                                                         {"the official launcher", official},
                                                         {"Later", later}};
    Said said;
    auto found = sources::find_in_chosen_folder(chosen, pins(), launchers, dir / "staged", FakeMojang{}.fetch(),
                                                said.progress());
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(*found, sources::SearchOutcome(dir / "staged"));
    // Both official and later would match, so this shows that the first match in list order wins.
    EXPECT_EQ(said.lines.front(), "Using Minecraft 1.21.1 from the official launcher (" + official.string() + ")");
    EXPECT_TRUE(fs::equivalent(dir / "staged/versions/1.21.1/1.21.1.jar", official / "versions/1.21.1/1.21.1.jar"));

    // The first three launchers hold no match. Of them, only the wrong jar is listed, with its
    // launcher's name in front: the missing folder is skipped, and the link to the chosen folder
    // is not reported a second time.
    auto missed = sources::find_in_chosen_folder(chosen, pins(), {launchers.begin(), launchers.begin() + 3},
                                                 dir / "staged", {}, {});
    ASSERT_TRUE(missed);
    EXPECT_EQ(*missed, sources::SearchOutcome(sources::NotFound{{
                           {chosen, "no Minecraft 1.21.1 client jar"},
                           {wrong, "Prism Launcher: data/versions/1.21.1/1.21.1.jar is not the 1.21.1 release Torvane "
                                   "was made for"},
                       }}));
}

// The right content can be reached through the versions link and through the linked
// client-1.21.1.jar, so what makes this search miss is the rule about links and not the digest.
TEST(ChosenFolder, LinksInsideTheFoldersAreNotFollowed) {
    support::TempDir dir;
    const fs::path outside = dir / "outside";
    put(outside / "1.21.1/1.21.1.jar", client_jar);
    put(outside / "com/mojang/minecraft/1.21.1/minecraft-1.21.1-client.jar", client_jar);
    put(outside / "client.jar", client_jar);
    const fs::path chosen = dir / "pack";
    fs::create_directories(chosen / "libraries/net/minecraft/client/1.21.1");
    fs::create_directory_symlink(outside, chosen / "versions");
    fs::create_directory_symlink(outside, chosen / "libraries/com");
    fs::create_symlink(outside / "client.jar", chosen / "libraries/net/minecraft/client/1.21.1/client-1.21.1.jar");
    fs::create_directory_symlink(outside, chosen / "data");
    auto outcome = sources::find_in_chosen_folder(chosen, pins(), {}, dir / "staged", {}, {});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, sources::SearchOutcome(sources::NotFound{{{chosen, "no Minecraft 1.21.1 client jar"}}}));

    // A chosen folder that is itself a link is the player's own choice.
    put(dir / "real/versions/1.21.1/1.21.1.jar", client_jar);
    fs::create_directory_symlink(dir / "real", dir / "moved");
    // Only the top folder may be a link; the rule above applies to what lies inside it.
    EXPECT_TRUE(std::holds_alternative<sources::FoundVersion>(sources::find_version_in_folder(dir / "moved", pins())));
}

TEST(ChosenJar, RootBesideTheJarOrInAnotherFolder) {
    support::TempDir dir;
    const fs::path official = dir / ".minecraft";
    const fs::path jar = official / "versions/1.21.1/1.21.1.jar";
    put(jar, client_jar);
    put(official / "versions/1.21.1/1.21.1.json", version_json);
    fs::create_directories(official / "assets");
    Said said;
    auto used = sources::use_chosen_jar(jar, pins(), {}, dir / "staged", {}, said.progress());
    ASSERT_TRUE(used) << used.error().message();
    // The folder comes back in canonical form, so the expected path is made canonical too, in case
    // the temporary folder is itself reached through a link.
    EXPECT_EQ(*used, fs::canonical(official));
    EXPECT_EQ(said.lines, std::vector<std::string>{"Using the Minecraft 1.21.1 jar you chose (" + jar.string() + ")"});

    // A jar on its own takes the libraries of the first other folder that has some.
    // Six folders up from it hold neither assets nor libraries.
    const fs::path lone = fs::canonical(dir.path()) / "a/b/c/d/e/Downloads/client.jar";
    put(lone, client_jar);
    put(lone.parent_path() / "client.json", version_json);
    const fs::path prism = dir / "PrismLauncher";
    fs::create_directories(prism / "data/libraries");
    // Cleared because the check below looks at the first line of this call alone.
    said.lines.clear();
    FakeMojang mojang;
    // The candidates are tried in order: the first two don't exist, so the third is used, whose
    // libraries lie under data.
    used = sources::use_chosen_jar(lone, pins(), {dir / "staged", dir / "none", prism}, dir / "staged",
                                   mojang.fetch(), said.progress());
    ASSERT_TRUE(used) << used.error().message();
    EXPECT_EQ(*used, dir / "staged");
    EXPECT_EQ(said.lines.front(), "No libraries beside the jar: using those in " + (prism / "data").string());
    EXPECT_EQ(mojang.requests, 0);  // the jar's neighbour client.json is the version file
    EXPECT_EQ(read(dir / "staged/versions/1.21.1/1.21.1.json"), version_json);
    EXPECT_EQ(fs::read_symlink(dir / "staged/libraries"), prism / "data/libraries");
    // The folder that supplied the libraries has no assets, so no link to a missing folder is
    // made.
    EXPECT_FALSE(fs::exists(dir / "staged/assets"));

    // Chosen through a link: the file itself is shared, not the link.
    fs::create_symlink(lone, dir / "picked.jar");
    // No other folders are offered this time: a jar can be staged without libraries being found
    // anywhere.
    ASSERT_TRUE(sources::use_chosen_jar(dir / "picked.jar", pins(), {}, dir / "staged2", mojang.fetch(), {}));
    EXPECT_FALSE(fs::is_symlink(dir / "staged2/versions/1.21.1/1.21.1.jar"));
    EXPECT_TRUE(fs::equivalent(dir / "staged2/versions/1.21.1/1.21.1.jar", lone));
}

// A folder given in place of a jar is reported like a missing file. A file with the wrong content
// gets the longer text, which tells the user which jar to pick.
TEST(ChosenJar, Refusals) {
    support::TempDir dir;
    put(dir / "other.jar", "another release");
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "missing.jar", (dir / "missing.jar").string() + ": the file doesn't exist"},
        {dir.path(), dir.path().string() + ": the file doesn't exist"},
        {dir / "other.jar", (dir / "other.jar").string() +
                                " is not the Minecraft 1.21.1 release client jar. Pick the 1.21.1.jar your launcher "
                                "downloaded (versions/1.21.1/1.21.1.jar in its folder): Torvane is made for 1.21.1 only."},
    };
    for (const auto& [jar, text] : cases) {
        auto used = sources::use_chosen_jar(jar, pins(), {}, dir / "staged", {}, {});
        ASSERT_FALSE(used) << jar;
        EXPECT_EQ(used.error().message(), text);
    }
    // The jar is checked before anything is written, so a refusal leaves no half-filled staged
    // folder behind.
    EXPECT_FALSE(fs::exists(dir / "staged"));
}

// Staging has to clear old links without touching the launcher files behind them. A real folder
// with files in it gives a failure, and a path that doesn't exist counts as already removed.
TEST(RemoveExisting, ALinkGoesNotItsTarget) {
    support::TempDir dir;
    put(dir / "target" / "kept", "k");
    fs::create_directory_symlink(dir / "target", dir / "link");
    ASSERT_TRUE(sources::remove_existing(dir / "link"));
    EXPECT_TRUE(fs::exists(dir / "target" / "kept"));
    EXPECT_FALSE(sources::remove_existing(dir / "target"));
    EXPECT_TRUE(sources::remove_existing(dir / "missing"));
}

// The launcher is recognised by the .dawn part of the chosen folder, and the advice then names it.
// The searched folders are listed first, each with its reason in brackets.
TEST(NotFoundMessage, NamesTheLauncherOfTheChosenFolder) {
    const std::vector<sources::Searched> searched{{"/h/.dawn/x", "no Minecraft 1.21.1 client jar"}};
    EXPECT_EQ(sources::minecraft_not_found_message("1.21.1", searched, "/h/.dawn/instances/a"),
              "Minecraft 1.21.1 was not found. Torvane looked in:\n  /h/.dawn/x (no Minecraft 1.21.1 client jar)\n"
              "To fix it:\n  \u2022 Launch the 1.21.1 instance once in Dawn Client so it downloads the game, then "
              "prepare again.\n  \u2022 Or choose the folder Dawn Client keeps Minecraft 1.21.1 in (Minecraft folder "
              "\u203a Choose\u2026 in the launcher, --minecraft on the command line).");
    // A chosen folder without such a part gets the general advice about the official launcher; the
    // list of searched folders may be empty.
    EXPECT_NE(sources::minecraft_not_found_message("1.21.1", {}, "/h/games").find("Play 1.21.1 once in the official"),
              std::string::npos);
}

}  // namespace
