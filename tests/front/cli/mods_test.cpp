// The `mods` group through the built launcher, over a local registry index and
// a fake Modrinth.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "json/reader.hpp"
#include "process.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/registry_fixture/registry_fixture.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;
using cli_test::Ran;
using torvane_mods::Capability;

// Turns %XX escapes back into bytes so that expected queries can be written with plain brackets
// and quotes. For "%5B", i is 0 and 0 + 2 < 3 holds, so "5B" is read as hex and '[' is added. An
// escape cut short at the end, such as "a%2", fails the bound and is copied as it stands. A '+'
// stays a '+', and two characters that aren't hex make std::stoi throw.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Steps over the two digits; the loop's own increment steps over the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One set of data roots, a local registry index and a fake Modrinth.
struct ModsRoots {
    // Members are initialised in the order they are declared, and env reads both dir and modrinth,
    // so these two have to stay above it.
    cli_test::TempDir dir;
    support::FakeHttp modrinth;
    // Tests edit this copy in memory. The launcher reads index.json, so an edit reaches it through
    // save() and not before.
    torvane_mods::Index index = rf::index({});
    // The environment handed to the launcher on each run. The roots lie inside the temporary
    // folder, and Modrinth's API address is mapped to the fake. Tests add or replace keys between
    // runs, which changes the runs that follow.
    std::map<std::string, std::string> env{
        {"HOME", dir.path().string()},
        {"TORVANE_HOME", (dir / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
        {"TORVANE_MOD_INDEX", (dir / "index.json").string()},
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", modrinth.url("/")}}).string()}};
    fs::path game() const { return dir / "game"; }

    // Writes the whole index anew, so call it again after a change to index. Tests that never call
    // it run with TORVANE_MOD_INDEX naming a file they did not write.
    void save() { rf::write_file(dir / "index.json", rf::index_text(index)); }
    // Runs the launcher to its end with env as it is at the time of the call. Files under dir
    // persist between calls, so a later run in the same test sees what an earlier one left.
    Ran run(std::vector<std::string> args) const { return cli_test::run_program(cli_test::launcher_path(), args, env); }
};

// Builds an entry as the Torvane registry would leave it, with version and number both "1.0". Pass
// sha256 as bare hex, since the "SHA-256:" prefix is added here. Page, dependency, verdict,
// skipped and namespaces keep their defaults, and tests overwrite source or slug to imitate the
// other stores.
installed::Entry registry_entry(std::string id, std::string title, installed::Kind kind, std::string file,
                                std::string sha256) {
    installed::Entry e;
    e.source = shared_enums::SourceId::Torvane;
    // The assignment runs from right to left: id is moved into slug, then slug is copied into
    // project, so both hold the same text.
    e.project = e.slug = std::move(id);
    e.title = std::move(title);
    e.kind = kind;
    e.version = e.number = "1.0";
    e.file = std::move(file);
    e.checksum = "SHA-256:" + sha256;
    return e;
}

// With nothing installed, the text form gives a hint on how to search while --json gives an empty
// array, so a program reading it gets a valid document either way.
TEST(ModsCommand, AnEmptyInstanceListsNothing) {
    ModsRoots r;
    Ran text = r.run({"mods", "list"});
    EXPECT_EQ(text.exit_code, 0) << text.err;
    EXPECT_EQ(text.out, "Nothing installed from the browser yet: torvane-launcher mods search <text>\n");
    Ran json = r.run({"--json", "mods", "list"});
    EXPECT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out, "[]\n");
    // A source that can't be searched is an error with exit code 1 and not an empty result.
    Ran curse = r.run({"mods", "search", "x", "--source", "curseforge"});
    EXPECT_EQ(curse.exit_code, 1);
    EXPECT_EQ(curse.err, "error: CurseForge support is coming soon.\n");
}

// The three entries differ in which optional fields they carry. An unset verdict, an empty skipped
// list and an empty namespaces list leave their keys out, whereas page and dependency are printed
// even when empty or false.
TEST(ModsCommand, ListedEntriesKeepTheirKeysInOrderAndLeaveOutWhatTheyLack) {
    ModsRoots r;
    auto plain = registry_entry("tools", "Tools", installed::Kind::Mod, "torvane-mods/tools.tvmod", std::string(64, 'a'));
    auto checked = plain;
    checked.source = shared_enums::SourceId::Modrinth;
    checked.project = checked.slug = "port";
    checked.title = "Port";
    checked.file = "mods/port.jar";
    checked.page = "https://modrinth.com/mod/port";
    checked.dependency = true;
    // Set but empty is not the same as unset: this entry prints "verdict": "", while plain, which
    // never sets it, has no such key.
    checked.verdict = "";
    checked.skipped = {"a"};
    // Copied from checked, so it keeps the title "Port", the page and the dependency flag. The
    // expected text below repeats "Port" for that reason.
    auto spaced = checked;
    spaced.project = spaced.slug = "spaced";
    spaced.file = "mods/spaced.jar";
    spaced.verdict = "ported";
    spaced.skipped = {};
    spaced.namespaces = {"spaced", "lib"};
    fs::create_directories(r.game());
    ASSERT_TRUE(content::write_installed_entries(std::vector<installed::Entry>{plain, checked, spaced}, r.game()));

    Ran json = r.run({"--json", "mods", "list"});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    const std::string common_a = "    \"kind\": \"mod\",\n    \"version\": \"1.0\",\n    \"number\": \"1.0\",\n";
    const std::string checksum = "    \"checksum\": \"SHA-256:" + std::string(64, 'a') + "\",\n";
    // The text is compared whole instead of being parsed, because key order, indentation and the
    // final newline are part of what is checked.
    EXPECT_EQ(json.out,
              "[\n  {\n    \"source\": \"torvane\",\n    \"project\": \"tools\",\n    \"slug\": \"tools\",\n"
              "    \"title\": \"Tools\",\n" + common_a + "    \"file\": \"torvane-mods/tools.tvmod\",\n" + checksum +
              "    \"page\": \"\",\n    \"dependency\": false\n  },\n"
              "  {\n    \"source\": \"modrinth\",\n    \"project\": \"port\",\n    \"slug\": \"port\",\n"
              "    \"title\": \"Port\",\n" + common_a + "    \"file\": \"mods/port.jar\",\n" + checksum +
              "    \"page\": \"https://modrinth.com/mod/port\",\n    \"dependency\": true,\n    \"verdict\": \"\",\n"
              "    \"skipped\": [\n      \"a\"\n    ]\n  },\n"
              "  {\n    \"source\": \"modrinth\",\n    \"project\": \"spaced\",\n    \"slug\": \"spaced\",\n"
              "    \"title\": \"Port\",\n" + common_a + "    \"file\": \"mods/spaced.jar\",\n" + checksum +
              "    \"page\": \"https://modrinth.com/mod/port\",\n    \"dependency\": true,\n    \"verdict\": \"ported\",\n"
              "    \"namespaces\": [\n      \"spaced\",\n      \"lib\"\n    ]\n  }\n]\n");
}

// Two kinds of takedown meet here. A revoked mod is switched off in torvane-mods.txt, whereas a
// revoked shader pack has no line there, so the player is asked to remove it.
TEST(ModsCommand, RevokedContentIsTurnedOffBeforeAnySubcommand) {
    ModsRoots r;
    const std::string tools_digest(64, 'a'), shiny_digest(64, 'b');
    // The tools takedown names no digest, while the shiny one names the digest that is installed.
    // Both have to match their entries. One reason ends in a full stop and the other doesn't,
    // which shows up in the messages expected below.
    r.index.revoked = {{"tools", std::nullopt, "it mined bitcoin", ""}, {"shiny", shiny_digest, "stolen art.", ""}};
    r.save();
    const std::vector<installed::Entry> entries = {
        registry_entry("tools", "Tools", installed::Kind::Mod, "torvane-mods/tools.tvmod", tools_digest),
        registry_entry("shiny", "Shiny", installed::Kind::Shader, "shaderpacks/shiny.zip", shiny_digest)};
    fs::create_directories(r.game());
    ASSERT_TRUE(content::write_installed_entries(entries, r.game()));
    // The line for mod.other is there to show that the sweep takes out the revoked mod's line and
    // leaves the rest of the file alone.
    rf::write_file(r.game() / "torvane-mods.txt", "mod.tools:true\nmod.other:true\n");

    Ran listed = r.run({"mods", "list"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    // The notices go to standard error, so the listing on standard output stays the same as it
    // would be without a takedown.
    EXPECT_EQ(listed.err, "Tools was taken down and is off: it mined bitcoin\nShiny was taken down: stolen art. Remove it.\n");
    // The line of the revoked mod is removed, not rewritten to false.
    EXPECT_EQ(rf::read_file(r.game() / "torvane-mods.txt"), "mod.other:true\n");
    EXPECT_EQ(listed.out,
              "Tools  1.0  (Torvane, tools)\n  torvane-mods/tools.tvmod  SHA-256:" + tools_digest +
                  "\nShiny  1.0  (Torvane, shiny)\n  shaderpacks/shiny.zip  SHA-256:" + shiny_digest + "\n");

    // By now tools is already off, so its "is off" notice doesn't come again and the refusal
    // itself gives the reason. The notice for shiny is repeated because that pack is still
    // installed.
    Ran enabled = r.run({"mods", "enable", "tools"});
    EXPECT_EQ(enabled.exit_code, 1);
    EXPECT_EQ(enabled.err, "Shiny was taken down: stolen art. Remove it.\nerror: Tools was taken down: it mined bitcoin\n");
    EXPECT_FALSE(content::is_mod_enabled(r.game(), "tools"));
    // Turning off a revoked mod that is off already succeeds, so the takedown blocks enabling but
    // not disabling.
    Ran disabled = r.run({"mods", "disable", "tools"});
    EXPECT_EQ(disabled.exit_code, 0) << disabled.err;
    EXPECT_EQ(disabled.out, "Tools is off.\n");
}

// The sweep before the subcommand reads the entries too; what is left out is told once.
TEST(ModsCommand, AnEntryLeftOutIsToldOnce) {
    ModsRoots r;
    r.save();
    // The file of the second entry climbs out of the mod folder with "..", which is what gets it
    // left out; the first entry is ordinary and must keep working beside it.
    const std::vector<installed::Entry> entries = {
        registry_entry("tools", "Tools", installed::Kind::Mod, "torvane-mods/tools.tvmod", std::string(64, 'a')),
        registry_entry("stray", "Stray", installed::Kind::Mod, "../stray.tvmod", std::string(64, 'b'))};
    fs::create_directories(r.game());
    ASSERT_TRUE(content::write_installed_entries(entries, r.game()));
    const std::string told = "mod-browser.json: left out Stray, whose file ../stray.tvmod isn't in a pack or mod folder\n";
    // The same saved entries serve three runs, one of them a command that changes state. Each run
    // has to tell of the stray entry again, so leaving it out must not depend on what an earlier
    // run reported.
    for (const auto& args : {std::vector<std::string>{"mods", "list"}, std::vector<std::string>{"--json", "mods", "list"},
                             std::vector<std::string>{"mods", "disable", "tools"}}) {
        Ran ran = r.run(args);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        // Equality, not a search for the message, is what catches a second telling within one run.
        EXPECT_EQ(ran.err, told) << args.back();
        EXPECT_EQ(ran.out.find("stray"), std::string::npos) << ran.out;
    }
}

// Each of the four projects matches both search words, so whatever is missing from the answer was
// dropped for what its version needs and not for its text.
TEST(ModsCommand, RegistrySearchOnlyFindsWhatTheGameRuns) {
    ModsRoots r;
    auto tools = rf::project("tools", "mod");
    tools.name = "Tools";
    // The summary has "stone" but not "tools", which comes from the name and id. A project is
    // found when its words are spread over different fields, and the upper-case TOOLS in the
    // search shows that case is ignored.
    tools.summary = "Picks and axes of stone";
    tools.authors = {"Torvane"};
    tools.source = "https://github.com/torvane/tools";
    tools.versions[0].capabilities = {Capability::Registries};
    auto old = rf::project("oldtools", "mod");
    old.summary = "stone tools";
    // Made for another game version, which alone keeps it out.
    old.versions[0].game = "1.21.4";
    auto chatty = rf::project("chattools", "mod");
    chatty.summary = "stone tools that talk";
    // Chat is this version's sole capability, and it is enough to hide the project.
    chatty.versions[0].capabilities = {Capability::Chat};
    // Storage reaches outside the game's own files: never offered.
    auto hoarder = rf::project("storetools", "mod");
    hoarder.summary = "stone tools that keep files";
    // Registries alone is fine, as tools shows, so a single capability that isn't offered hides
    // the project even beside an accepted one.
    hoarder.versions[0].capabilities = {Capability::Registries, Capability::Storage};
    r.index.projects = {old, tools, chatty, hoarder};
    r.save();

    Ran found = r.run({"--json", "mods", "search", "stone", "TOOLS", "--kind", "mod", "--source", "torvane"});
    EXPECT_EQ(found.exit_code, 0) << found.err;
    EXPECT_EQ(found.out,
              "[\n  {\n    \"id\": \"tools\",\n    \"slug\": \"tools\",\n    \"title\": \"Tools\",\n"
              "    \"summary\": \"Picks and axes of stone\",\n    \"author\": \"Torvane\",\n    \"downloads\": 0,\n"
              "    \"page\": \"https://torvane.net/mods/tools\",\n    \"license\": \"MIT\",\n    \"support\": \"Works\",\n"
              "    \"reason\": null,\n    \"about\": [\n      \"Made by Torvane\",\n"
              "      \"Unsigned: the launcher checks its checksum only\",\n"
              "      \"May add blocks, items, mob effects and entity types to your worlds\"\n    ]\n  }\n]\n");
    // The text form carries the same about lines as the JSON, indented under the title, but leaves
    // out the licence, the page and the support word.
    Ran text = r.run({"mods", "search", "stone", "--kind", "mod", "--source", "torvane"});
    EXPECT_EQ(text.out, "Tools  (tools)  Torvane\n  Picks and axes of stone\n  Made by Torvane\n"
                        "  Unsigned: the launcher checks its checksum only\n"
                        "  May add blocks, items, mob effects and entity types to your worlds\n");
}

// Covers the answer's three fates: a usable list, a refusal to serve, and a body over the size
// limit. The route is replaced before each run, so the order of the blocks matters.
TEST(ModsCommand, ModrinthSearch) {
    ModsRoots r;
    // Sodium is for a version that can be ported and is offered for checking. Old is for 1.20.1,
    // so it is listed with the reason it doesn't run, and it has no author, which must not break
    // the line. The shader is dropped because mods were asked for.
    r.modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits":[
        {"project_type":"mod","project_id":"AA","slug":"sodium","title":"Sodium","description":"Fast.",
         "author":"jelly","downloads":42,"versions":["1.21.4"],"categories":["fabric","optimization"]},
        {"project_type":"mod","project_id":"BB","slug":"old","title":"Old","description":"Older.",
         "downloads":1,"versions":["1.20.1"],"categories":["forge"]},
        {"project_type":"shader","project_id":"CC","slug":"s","title":"S"}]})"});
    // No search text is given, so the query below has no query parameter and sorts by downloads.
    // With text, as in the later runs, it sorts by relevance.
    Ran text = r.run({"mods", "search", "--kind", "mod"});
    EXPECT_EQ(text.exit_code, 0) << text.err;
    EXPECT_EQ(text.out,
              "Sodium  (sodium)  Not checked \u00b7 42 downloads\n  Fast.\n  torvane-launcher mods check sodium\n"
              "Old  (old)  Doesn't run \u00b7 1 downloads\n  Older.\n"
              "  Made for 1.20.1: Torvane ports mods made for 1.21 and later.\n");
    const auto requests = r.modrinth.requests();
    // One search makes one request; this also guards the index into requests below.
    ASSERT_EQ(requests.size(), 1u);
    const auto query = percent_decoded(requests[0].query);
    // In Modrinth's facets the outer lists must all match and the entries of an inner list are
    // alternatives, so a hit needs the type, the version and any one of the four loaders.
    EXPECT_EQ(query,
              R"(facets=[["project_type:mod"],["versions:26.3"],["categories:neoforge","categories:fabric",)"
              R"("categories:forge","categories:quilt"]]&index=downloads&limit=20&offset=0)");

    // A 429 status gets its own wording telling the player to wait, not a general failure with a
    // number.
    r.modrinth.route("GET", "/v2/search", support::Reply{.status = 429});
    Ran slow = r.run({"mods", "search", "lamps"});
    EXPECT_EQ(slow.exit_code, 1);
    EXPECT_EQ(slow.err, "error: Modrinth asks to slow down: try again in a minute.\n");
    EXPECT_NE(r.modrinth.requests().back().query.find("&query=lamps"), std::string::npos);
    EXPECT_NE(r.modrinth.requests().back().query.find("index=relevance"), std::string::npos);

    // An answer far larger than any search's is cut off, not held whole.
    r.modrinth.route("GET", "/v2/search", support::Reply{.generated_size = 33u << 20});
    // 33u << 20 is 34,603,008 bytes, one MiB more than the limit of 32 MiB named in the error.
    Ran huge = r.run({"mods", "search", "lamps"});
    EXPECT_EQ(huge.exit_code, 1);
    EXPECT_EQ(huge.err, "error: Modrinth's answer wasn't readable: api.modrinth.com answered with more than 32 MiB\n");
}

}  // namespace

namespace {

// game_commit is the game revision the mod manifests pin, and repo_commit is the commit that main
// of the fake repository points to. Messages shorten a commit to seven characters, so the latter
// appears as 89abcde.
const std::string game_commit = "0123456789abcdef0123456789abcdef01234567";
const std::string repo_commit = "89abcdef0123456789abcdef0123456789abcdef";

// The least a native mod folder needs here: an id, a version and the pinned game revision. The
// version is the "1.0" seen in the install messages.
std::string mixin_toml(const std::string& id) {
    return "[mod]\nid = \"" + id + "\"\nversion = \"1.0\"\n\n[compatibility]\ntorvane_revision = \"" + game_commit +
           "\"\n";
}

// GitHub's API, web and archive hosts on one fake: o/r has no release and
// holds two native mod folders.
struct FakeRepo {
    // One server plays three hosts, told apart by the /api/, /web/ and /archive/ prefixes set in
    // overrides(). The token check relies on these prefixes to know which host a request was meant
    // for.
    support::FakeHttp http;
    // The routes form a chain: the repository gives its default branch, the branch gives a commit,
    // and the archive is fetched by that commit. A test that changes the commit must therefore
    // also supply an archive under the new one.
    FakeRepo() {
        http.route("GET", "/api/repos/o/r", support::Reply{.body = R"({"default_branch":"main"})"});
        http.route("GET", "/api/repos/o/r/commits/main", support::Reply{.body = R"({"sha":")" + repo_commit + R"("})"});
        // As in GitHub's archives, everything sits under one top folder. Mod b comes first and
        // lies a level deeper than a, so finding both shows that depth doesn't matter, and the
        // expected "a, b" shows that the order is not the archive's.
        http.route("GET", "/archive/o/r/tar.gz/" + repo_commit,
                   support::Reply{.body = support::make_tar_gz({
                                      {"r-main/", support::ArchiveEntry::Kind::Folder},
                                      {"r-main/README.md", support::ArchiveEntry::Kind::File, "read me"},
                                      {"r-main/mods/b/torvane-mixin.toml", support::ArchiveEntry::Kind::File,
                                       mixin_toml("b")},
                                      {"r-main/mods/b/src/lib.rs", support::ArchiveEntry::Kind::File, "// b"},
                                      {"r-main/a/torvane-mixin.toml", support::ArchiveEntry::Kind::File,
                                       mixin_toml("a")},
                                      {"r-main/a/src/lib.rs", support::ArchiveEntry::Kind::File, "// a"},
                                      {"r-main/a/icon.png", support::ArchiveEntry::Kind::File, "png"},
                                  })});
    }
    // The list holds GitHub's hosts and not Modrinth's. A test that assigns it to
    // TORVANE_ENDPOINT_OVERRIDES and also needs the fake Modrinth has to write a list of its own.
    std::string overrides(const fs::path& folder) const {
        return support::write_endpoint_overrides(folder, {{"https://api.github.com/", http.url("/api/")},
                                                          {"https://github.com/", http.url("/web/")},
                                                          {"https://codeload.github.com/", http.url("/archive/")}})
            .string();
    }
};

}  // namespace

// One long journey in which the steps build on each other: a refusal without trust, a choice
// between two mods, the install, an update check, the listing and the removal. Moving a step
// changes what the next ones find.
TEST(ModsCommand, NativeModsFromGithubAsANewPlayerMeetsThem) {
    ModsRoots r;
    FakeRepo gh;
    r.env["TORVANE_ENDPOINT_OVERRIDES"] = gh.overrides(r.dir.path());
    // Set for all the runs below so that the loop over the recorded requests can tell where it was
    // sent.
    r.env["TORVANE_GITHUB_TOKEN"] = "secret-token";
    const std::string label = "o/r @ " + repo_commit.substr(0, 7);
    // The link names the full commit and not the branch, so what the player reads is what would be
    // installed even if main moves.
    const std::string tree = "https://github.com/o/r/tree/" + repo_commit;
    const std::string review =
        "Not reviewed by the Torvane registry. Native mods run with full access to this computer. Read the source "
        "first.\n";

    // The commit is looked up before trust is asked for, because the message needs it for the
    // link.
    Ran untrusted = r.run({"mods", "add-github", "https://github.com/o/r"});
    EXPECT_EQ(untrusted.exit_code, 1);
    EXPECT_EQ(untrusted.out, label + "\nSource, to read: " + tree + "\n");
    EXPECT_EQ(untrusted.err, review + "error: Read the source at " + tree + ", then pass --trust-native-code.\n");
    // With --json a failure leaves standard output empty; the source to read and the note stay on standard error.
    Ran untrusted_json = r.run({"--json", "mods", "add-github", "https://github.com/o/r"});
    EXPECT_EQ(untrusted_json.exit_code, 1);
    EXPECT_EQ(untrusted_json.out, "");
    EXPECT_EQ(untrusted_json.err, review + "error: Read the source at " + tree + ", then pass --trust-native-code.\n");
    EXPECT_EQ(gh.http.count("/archive/o/r/tar.gz/" + repo_commit), 0u) << "nothing is downloaded untrusted";

    // Trusted now, but the source holds two mods and none was picked, so nothing is chosen on the
    // player's behalf.
    Ran two = r.run({"mods", "add-github", "https://github.com/o/r", "--trust-native-code"});
    EXPECT_EQ(two.exit_code, 1);
    // Only the end is compared, since the review note comes before it on standard error.
    EXPECT_TRUE(two.err.ends_with("error: It holds 2 mods: a, b. Pick one (--mod ID) or install them all (--all).\n"))
        << two.err;

    Ran all = r.run({"mods", "add-github", "https://github.com/o/r", "--all", "--trust-native-code"});
    ASSERT_EQ(all.exit_code, 0) << all.err;
    const auto folder = r.game() / "torvane-native-mods";
    // The digests are taken from the bundles on disk, so the messages and origin records below are
    // checked against the bytes really written.
    const auto sha_a = support::sha256_hex(rf::read_file(folder / "a.tvnmod"));
    const auto sha_b = support::sha256_hex(rf::read_file(folder / "b.tvnmod"));
    EXPECT_EQ(all.out, label + "\nSource, to read: " + tree + "\nInstalled a 1.0 from GitHub (" + label + "), sha256 " +
                           sha_a + ".\nInstalled b 1.0 from GitHub (" + label + "), sha256 " + sha_b +
                           ".\nBuild it next: torvane-launcher native-build --trust-native-code\n"
                           "Developing a mod? torvane-launcher settings native-profile dev (or native-build --profile "
                           "dev): a mod edit rebuilds about 6\u00d7 faster, while game logic runs up to about twice as "
                           "slow. Use it while developing, not for playing.\n");
    // The record ties the bundle to owner, repository, commit and digest, and an update check
    // compares against that commit. The text has no newline after the closing brace.
    EXPECT_EQ(rf::read_file(folder / "a.origin.json"),
              "{\n  \"id\": \"a\",\n  \"version\": \"1.0\",\n  \"owner\": \"o\",\n  \"repo\": \"r\",\n  \"commit\": \"" +
                  repo_commit + "\",\n  \"sha256\": \"" + sha_a + "\"\n}");
    // Installing also turns the mods on, without a separate enable.
    EXPECT_TRUE(content::is_mod_enabled(r.game(), "a"));
    EXPECT_TRUE(content::is_mod_enabled(r.game(), "b"));
    EXPECT_FALSE(fs::exists(r.dir / "launcher" / "native" / "github" / repo_commit)) << "the cache never outlives it";

    // A check installs nothing, so it runs without --trust-native-code. The fake's main has not
    // moved since the install, hence "up to date" for both.
    Ran check = r.run({"mods", "update-github", "--check"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(check.out, "a 1.0: up to date (" + label + ").\nb 1.0: up to date (" + label + ").\n");
    // The same check as one document: each mod with its origin, and nothing installed.
    Ran check_json = r.run({"--json", "mods", "update-github", "--check"});
    ASSERT_EQ(check_json.exit_code, 0) << check_json.err;
    const auto checked = json::parse(check_json.out);
    ASSERT_TRUE(checked) << check_json.out;
    // The size is asserted first because front() below needs a non-empty array.
    ASSERT_EQ(checked->find("checked")->as_array()->size(), 2u) << check_json.out;
    for (const auto& mod : *checked->find("checked")->as_array()) EXPECT_TRUE(*mod.find("current")->as_bool());
    EXPECT_EQ(*checked->find("checked")->as_array()->front().find("origin")->find("id")->as_string(), "a");
    // The installed key is present with an empty array, so a reader of the JSON needs no special
    // case for a check.
    EXPECT_TRUE(checked->find("installed")->as_array()->empty());
    Ran listed = r.run({"mods", "list"});
    EXPECT_EQ(listed.out, "a 1.0  (native mod, from GitHub: " + label + ")\n  " + tree + "\nb 1.0  (native mod, from GitHub: " +
                              label + ")\n  " + tree + "\n");

    // The token belongs to the API host alone (and never follows a rewrite).
    for (const auto& request : gh.http.requests()) {
        if (!request.path.starts_with("/api/")) {
            EXPECT_FALSE(request.header("Authorization")) << request.path;
        }
    }
    // Set just before the removal so that the removed files land in the test's own folder, where
    // they can be looked for.
    r.env["TORVANE_LAUNCHER_TRASH"] = (r.dir / "trash").string();
    Ran removed = r.run({"mods", "remove", "a"});
    EXPECT_EQ(removed.out, "Removed a (installed from GitHub).\n");
    EXPECT_FALSE(fs::exists(folder / "a.tvnmod"));
    // Into the trash with its origin record, so both can be put back.
    EXPECT_TRUE(fs::is_regular_file(r.dir / "trash" / "a.tvnmod"));
    EXPECT_TRUE(fs::is_regular_file(r.dir / "trash" / "a.origin.json"));
    // The id is typed by the player and would become part of a file name, so one that climbs out
    // of the folder has to be turned down.
    Ran escape = r.run({"mods", "remove", "../../x"});
    EXPECT_EQ(escape.exit_code, 1) << "a typed id that is no mod id reaches no origin";
}

TEST(ModsCommand, AGithubSourceThatUnpacksPastItsLimitInstallsNothing) {
    ModsRoots r;
    FakeRepo gh;
    // 300 * mib is 314,572,800 bytes against a limit of 256 MiB, or 268,435,456. The source holds
    // a single mod, so neither --mod nor --all is needed and the size is what stops the install.
    constexpr std::uint64_t mib = 1024 * 1024;
    // Small on the wire, 300 MiB unpacked: the download is refused while it
    // unpacks, not taken as a shorter source.
    gh.http.route("GET", "/archive/o/r/tar.gz/" + repo_commit,
                  support::Reply{.body = support::make_tar_gz({
                                     {"r-main/", support::ArchiveEntry::Kind::Folder},
                                     {"r-main/a/torvane-mixin.toml", support::ArchiveEntry::Kind::File, mixin_toml("a")},
                                     {"r-main/a/zeros.bin", support::ArchiveEntry::Kind::File, "", 0644, 300 * mib},
                                 })});
    r.env["TORVANE_ENDPOINT_OVERRIDES"] = gh.overrides(r.dir.path());

    Ran big = r.run({"mods", "add-github", "https://github.com/o/r", "--trust-native-code"});
    EXPECT_EQ(big.exit_code, 1);
    EXPECT_TRUE(big.err.ends_with("error: Could not unpack the source: it is larger than 256 MiB\n")) << big.err;
    // One request: an archive that is too large is not fetched again.
    EXPECT_EQ(gh.http.count("/archive/o/r/tar.gz/" + repo_commit), 1u);
    const auto folder = r.game() / "torvane-native-mods";
    // The folder may be absent or empty; either way no bundle was left.
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
    EXPECT_FALSE(content::is_mod_enabled(r.game(), "a"));
    EXPECT_EQ(r.run({"--json", "mods", "list"}).out, "[]\n");
    // Adds up the regular files under the launcher's root. The bound is one MiB and not zero
    // because the launcher may keep small files of its own there.
    std::uint64_t kept = 0;
    // The folder may not exist yet, and a directory iterator on a missing path throws.
    if (fs::exists(r.dir / "launcher"))
        for (const auto& entry : fs::recursive_directory_iterator(r.dir / "launcher"))
            if (entry.is_regular_file()) kept += entry.file_size();
    EXPECT_LT(kept, mib) << "no part of the source stays behind";
}

// Updating goes through the installed mods' sources one at a time: a source
// that cannot be fetched ends the update and is named in the error, and the
// mods keep what they had.
TEST(ModsCommand, AnUpdateWhoseSourceCannotBeFetchedNamesThatSource) {
    ModsRoots r;
    FakeRepo gh;
    r.env["TORVANE_ENDPOINT_OVERRIDES"] = gh.overrides(r.dir.path());
    // The install has to succeed at repo_commit first, so that the update has something older to
    // replace.
    ASSERT_EQ(r.run({"mods", "add-github", "https://github.com/o/r", "--all", "--trust-native-code"}).exit_code, 0);
    const auto folder = r.game() / "torvane-native-mods";
    // Kept to show later that the failed update didn't touch the record.
    const std::string origin_a = rf::read_file(folder / "a.origin.json");

    const std::string moved = "fedcba9876543210fedcba9876543210fedcba98";
    // Moves main to a new commit whose archive answers 500. The lookup still works, so the update
    // is announced and then fails at the download.
    gh.http.route("GET", "/api/repos/o/r/commits/main", support::Reply{.body = R"({"sha":")" + moved + R"("})"});
    gh.http.route("GET", "/archive/o/r/tar.gz/" + moved, support::Reply{.status = 500});
    const std::string label = "o/r @ " + moved.substr(0, 7);

    Ran update = r.run({"mods", "update-github", "--trust-native-code"});
    EXPECT_EQ(update.exit_code, 1);
    EXPECT_TRUE(update.out.starts_with("a: " + label + " is available (now o/r @ " + repo_commit.substr(0, 7) + ").\n"))
        << update.out;
    // Both mods come from the same source and a is handled first, so b is not even announced.
    EXPECT_EQ(update.out.find("b: "), std::string::npos) << "the first failure ends the update";
    // Other text may come before the error on standard error, so the comparison starts at "error:
    // ".
    const auto error_at = update.err.find("error: ");
    ASSERT_NE(error_at, std::string::npos) << update.err;
    EXPECT_TRUE(update.err.substr(error_at).starts_with("error: " + label + ": ")) << update.err;
    EXPECT_EQ(rf::read_file(folder / "a.origin.json"), origin_a);
    // Asked for once: there is no retry for a, and none on behalf of b.
    EXPECT_EQ(gh.http.count("/archive/o/r/tar.gz/" + moved), 1u);
}

TEST(ModsCommand, AJavaInstanceSearchesForWhatItPlays) {
    ModsRoots r;
    fs::create_directories(r.game() / "instances" / "jv");
    fs::create_directories(r.dir / "launcher");
    // The instance is a Java one with Minecraft 1.21.4 and the Quilt loader, the two values the
    // search has to take over.
    rf::write_file(r.dir / "launcher" / "instances.json",
                   R"({"instances":{"jv":{"name":"Jv","java":{"minecraft":"1.21.4","loader":{"kind":"quilt","version":"0.1"}}}}})");
    r.modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits":[
        {"project_type":"mod","project_id":"AA","slug":"sodium","title":"Sodium","description":"Fast.","author":"j",
         "downloads":1,"license":"MIT","versions":["1.21.4"],"categories":["fabric"]}]})"});
    Ran text = r.run({"mods", "search", "sodium", "--kind", "mod", "--everything", "--instance", "jv"});
    EXPECT_EQ(text.exit_code, 0) << text.err;
    // Unlike the searches without an instance, the line has no "Not checked" remark and no hint to
    // run a check.
    EXPECT_EQ(text.out, "Sodium  (sodium)  1 downloads\n  Fast.\n");
    // The version facet is the instance's own. Fabric stands beside Quilt as an alternative, since
    // Quilt can load Fabric mods.
    EXPECT_NE(percent_decoded(r.modrinth.requests().back().query)
                  .find(R"(facets=[["project_type:mod"],["versions:1.21.4"],["categories:quilt","categories:fabric"]])"),
              std::string::npos)
        << percent_decoded(r.modrinth.requests().back().query);
    Ran json = r.run({"--json", "mods", "search", "sodium", "--kind", "mod", "--instance", "jv"});
    // For a Java instance the support, reason and about keys are absent. The project is found
    // without --everything as well.
    EXPECT_EQ(json.out, "[\n  {\n    \"id\": \"AA\",\n    \"slug\": \"sodium\",\n    \"title\": \"Sodium\",\n"
                        "    \"summary\": \"Fast.\",\n    \"author\": \"j\",\n    \"downloads\": 1,\n"
                        "    \"page\": \"https://modrinth.com/mod/sodium\",\n    \"license\": \"MIT\"\n  }\n]\n");
}

// A Java instance's mods are its own jars: removal takes the jar, or the
// ".disabled" twin it was turned off as, and keeps the other entries.
TEST(ModsCommand, AJavaInstanceRemovesItsJars) {
    ModsRoots r;
    // A desktop trash lives under XDG_DATA_HOME, so pointing it into the temporary folder keeps
    // removed jars away from the real one.
    r.env["XDG_DATA_HOME"] = (r.dir / "data").string();
    const auto folder = r.game() / "instances" / "jv";
    fs::create_directories(r.dir / "launcher");
    rf::write_file(r.dir / "launcher" / "instances.json",
                   R"({"instances":{"jv":{"name":"Jv","java":{"minecraft":"1.21.4","loader":{"kind":"fabric","version":"0.16.9"}}}}})");
    auto sodium = registry_entry("AA", "Sodium", installed::Kind::Mod, "mods/sodium.jar", std::string(64, 'a'));
    sodium.source = shared_enums::SourceId::Modrinth;
    // Here the slug differs from the project id "AA". The removal below is given "sodium", so it
    // has to match by slug.
    sodium.slug = "sodium";
    auto jei = sodium;
    jei.source = shared_enums::SourceId::CurseForge;
    jei.project = jei.slug = "jei";
    jei.title = "JEI";
    jei.file = "mods/jei.jar";
    auto lib = jei;
    lib.source = shared_enums::SourceId::Modrinth;
    lib.project = lib.slug = "lib";
    lib.title = "Lib";
    lib.file = "mods/lib.jar";
    fs::create_directories(folder / "mods");
    ASSERT_TRUE(content::write_installed_entries(std::vector<installed::Entry>{sodium, jei, lib}, folder));
    rf::write_file(folder / "mods" / "sodium.jar", "s");
    // This jar exists under its disabled name alone, while its entry still records mods/jei.jar.
    rf::write_file(folder / "mods" / "jei.jar.disabled", "j");
    rf::write_file(folder / "mods" / "lib.jar", "l");

    // out is the message expected and gone is the file that must have left the disk. They differ
    // for jei: the message names the recorded jar although the disabled twin was removed.
    struct Case {
        std::string project, out;
        fs::path gone;
    };
    for (const auto& [project, out, gone] : {Case{"sodium", "Removed Sodium (mods/sodium.jar).\n", "mods/sodium.jar"},
                                             Case{"jei", "Removed JEI (mods/jei.jar).\n", "mods/jei.jar.disabled"}}) {
        Ran removed = r.run({"mods", "remove", project, "--instance", "jv"});
        EXPECT_EQ(removed.exit_code, 0) << removed.err;
        EXPECT_EQ(removed.out, out);
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    }
    EXPECT_TRUE(fs::exists(folder / "mods" / "lib.jar"));
    const auto left = content::read_installed_entries(folder);
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].project, "lib");
    // The entry went with the jar, so removing the same mod again is an error and not a silent
    // success.
    Ran missing = r.run({"mods", "remove", "sodium", "--instance", "jv"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "error: sodium wasn't installed by the browser.\n");
}

// A Java instance's mod is off exactly while its jar is missing under its own
// name: a ".disabled" copy beside a jar that is there does not make it off.
TEST(ModsCommand, AJavaInstanceListsAModOffWhenItsJarIsMissing) {
    ModsRoots r;
    const auto folder = r.game() / "instances" / "jv";
    fs::create_directories(r.dir / "launcher");
    rf::write_file(r.dir / "launcher" / "instances.json",
                   R"({"instances":{"jv":{"name":"Jv","java":{"minecraft":"1.21.4","loader":{"kind":"fabric","version":"0.16.9"}}}}})");
    std::vector<installed::Entry> entries;
    // The four mods cover each pairing of jar and disabled copy: alpha has the jar, beta the copy,
    // gamma both and delta neither. Expected off are beta and delta, the two without a jar.
    for (const char* name : {"alpha", "beta", "gamma", "delta"}) {
        auto e = registry_entry(name, name, installed::Kind::Mod, fmt::format("mods/{}.jar", name), std::string(64, 'a'));
        e.source = shared_enums::SourceId::Modrinth;
        entries.push_back(e);
    }
    // No file is written for the pack either, yet it isn't listed as off, since that rule is for
    // mods.
    auto pack = registry_entry("pack", "pack", installed::Kind::ResourcePack, "resourcepacks/pack.zip", std::string(64, 'a'));
    pack.source = shared_enums::SourceId::Modrinth;
    entries.push_back(pack);
    fs::create_directories(folder / "mods");
    ASSERT_TRUE(content::write_installed_entries(entries, folder));
    rf::write_file(folder / "mods" / "alpha.jar", "a");
    rf::write_file(folder / "mods" / "beta.jar.disabled", "b");
    rf::write_file(folder / "mods" / "gamma.jar", "g");
    rf::write_file(folder / "mods" / "gamma.jar.disabled", "g");

    Ran listed = r.run({"mods", "list", "--instance", "jv"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    std::vector<std::string> titles;
    // Collects the titles from the listing. Lines starting with a space are details and are
    // skipped; in the others the title runs up to the first double space, so the single space in
    // "beta (off)" stays part of it. If the last line has no newline, at is set to the size and
    // the loop ends.
    for (std::size_t at = 0; at < listed.out.size();) {
        auto end = listed.out.find('\n', at);
        if (listed.out[at] != ' ') titles.push_back(listed.out.substr(at, listed.out.find("  ", at) - at));
        at = end == std::string::npos ? listed.out.size() : end + 1;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"alpha", "beta (off)", "gamma", "delta (off)", "pack"})) << listed.out;
}

namespace {

// An instance playing a native build of one commit; registry native mods say
// whether they build on it, from its hooks API level on the GitHub fake.
TEST(ModsCommand, RegistryNativeModsSayWhetherTheyBuildOnTheGamePlayed) {
    ModsRoots r;
    support::FakeGithub github;
    const std::string played(40, '2'), pin(40, '1');
    // The tag carries the first seven characters of played, and the same tag names both the
    // version folder and the pin of instance t.
    const std::string tag = "native-2222222-abcdef012345";
    fs::create_directories(r.dir / "launcher" / "versions" / tag);
    // The build's own record says which Torvane commit it was made from, and the fit lines compare
    // mods against that commit.
    rf::write_file(r.dir / "launcher" / "versions" / tag / "native-mods.json",
                   R"({"base":"v1.0.0","torvane":")" + played + R"(","base_torvane":null})");
    rf::write_file(r.dir / "launcher" / "versions" / tag / ".installed", "");
    for (const char* id : {"t", "j", "u", "gone"}) fs::create_directories(r.game() / "instances" / id);
    // Instance t is pinned to the installed build, j is a Java instance, u has no pin, and gone is
    // pinned to a version that has no folder here.
    rf::write_file(r.dir / "launcher" / "instances.json",
                   R"({"instances":{"t":{"name":"T","version":")" + tag +
                       R"("},"j":{"name":"J","java":{"minecraft":"1.21.4","loader":{"kind":"quilt","version":"0.1"}}},)"
                       R"("u":{"name":"U"},"gone":{"name":"Gone","version":"v9.9.9"}}})");
    // The hooks level is read from the source of the commit being played, which gives 3. The mod
    // hooked asks for 4, hence "needs v4, has v3".
    github.http().route("GET", "/torvane-rust/torvane/" + played + "/crates/torvane-client/src/game/native_hooks.rs",
                        support::Reply{.body = "pub(crate) const NATIVE_HOOKS_API: u32 = 3;\n"});
    // Written out in full because it replaces the list from ModsRoots. GitHub's API and raw hosts
    // share one fake, with no prefix to tell them apart.
    r.env["TORVANE_ENDPOINT_OVERRIDES"] =
        support::write_endpoint_overrides(r.dir.path(), {{"https://api.modrinth.com/", r.modrinth.url("/")},
                                                         {"https://api.github.com/", github.http().url("/")},
                                                         {"https://raw.githubusercontent.com/", github.http().url("/")}})
            .string();
    // Makes a native mod whose api string has the pinned commit as its middle part. An unset hooks
    // means no demand on the hooks level, and broken lists the commits it fails to build on, each
    // with an error code.
    auto native = [](std::string id, std::string api, std::optional<std::uint32_t> hooks,
                     std::vector<torvane_mods::BrokenOn> broken) {
        auto p = rf::project(id, "native-mod");
        p.summary = "glowing lamps";
        p.versions[0].api = "0.2/" + api + "/x";
        p.versions[0].hooks = hooks;
        p.versions[0].broken_on = std::move(broken);
        return p;
    };
    // One project for each outcome: pinned to the played commit, needing newer hooks, pinned
    // elsewhere, and known to fail on the played commit with E42.
    r.index.projects = {native("builds", played, {}, {}), native("hooked", played, 4, {}),
                        native("moved", pin, {}, {}), native("broken", played, {}, {{played, "E42"}})};
    r.save();
    // Returns the last about line of one project in the JSON answer. It finds the id, then the
    // next "about", then the closing bracket, so a line containing ']' would be cut short. If the
    // project is missing, the whole output comes back and shows up in the failed comparison.
    auto fit_line = [&](const std::string& instance, const std::string& id) {
        Ran found = r.run({"--json", "mods", "search", "lamps", "--kind", "mod", "--source", "torvane", "--instance", instance});
        EXPECT_EQ(found.exit_code, 0) << found.err;
        const auto at = found.out.find("\"id\": \"" + id + "\"");
        const auto about = found.out.find("\"about\"", at);
        const auto end = found.out.find(']', about);
        // Has to come before the substr below, which would throw if about were npos.
        if (at == std::string::npos || about == std::string::npos) return "(no " + id + ") " + found.out + found.err;
        const auto block = found.out.substr(about, end - about);
        // The pattern is eight characters long: a newline, six spaces and a quote. So last + 8 is
        // where the text starts, and the block's last quote is where it ends.
        const auto last = block.rfind("\n      \"");
        return block.substr(last + 8, block.rfind('"') - last - 8);
    };
    EXPECT_EQ(fit_line("t", "builds"), "Builds on the Torvane you play");
    // An instance without a pin plays the launcher's choice, the one build installed.
    EXPECT_EQ(fit_line("u", "builds"), "Builds on the Torvane you play");
    EXPECT_EQ(fit_line("u", "moved"),
              "Made for Torvane 1111111, you play 2222222: the launcher builds your game on 1111111");
    // One pinned to a build that is not installed plays nothing yet.
    EXPECT_EQ(fit_line("gone", "builds"), "Built by the launcher on Torvane 2222222");
    EXPECT_EQ(fit_line("t", "hooked"), "Needs native hook points v4, the Torvane you play has v3: update Torvane first");
    EXPECT_EQ(fit_line("t", "moved"),
              "Made for Torvane 1111111, you play 2222222: the launcher builds your game on 1111111");
    EXPECT_EQ(fit_line("t", "broken"),
              "Doesn't build on the Torvane you play (E42): a build leaves it out until its author updates it");
    // The other native mods of the instance pin other commits.
    fs::create_directories(r.game() / "instances" / "t" / "torvane-native-mods");
    // These bundles change the answer for instance t from here on, so the checks that expect no
    // other native mods must stay above.
    rf::write_native_bundle(r.game() / "instances" / "t" / "torvane-native-mods" / "a.tvnmod", "a", std::string(40, 'a'));
    rf::write_native_bundle(r.game() / "instances" / "t" / "torvane-native-mods" / "b.tvnmod", "b", std::string(40, 'b'));
    // The same question as before now gets a different answer: with a and b pinned to other
    // commits, building the game on 1111111 no longer suits them all.
    EXPECT_EQ(fit_line("t", "moved"),
              "Made for Torvane 1111111, but a, b pin another commit: the build will ask you to Build anyway and may "
              "not compile");
    // A Java instance plays no Torvane build, so the remark about one has no place in its results.
    Ran java = r.run({"mods", "search", "lamps", "--kind", "mod", "--source", "torvane", "--instance", "j"});
    EXPECT_EQ(java.out.find("Torvane you play"), std::string::npos) << java.out;
}

}  // namespace

namespace {

// Zips a manifest and a single sky stage, leaving the API version and the WGSL source to the test.
// The api text goes between single quotes in the TOML, so it can't hold one itself.
std::string shader_pack(std::string_view api, std::string_view sky) {
    return support::make_zip({{"torvane-shaders.toml", "schema = 1\nid = 'sky_pack'\nname = 'Sky'\nversion = '1.0'\napi = '" +
                                                            std::string(api) + "'\n[sky]\nfile = 'shaders/sky.wgsl'\n"},
                              {"shaders/sky.wgsl", std::string(sky)}});
}

// The game's own shader packs from the registry: a pack installs only when
// every stage passes its check, and a refusal lists each problem on its line.
TEST(ModsCommand, RegistryShaderPacksInstallOnlyWhenTheyPassTheirCheck) {
    ModsRoots r;
    fs::create_directories(r.game() / "instances" / "t");
    // The instance's id is "t" and its name is "T". The installs below pass the name, while the
    // files belong in the folder named by the id.
    rf::write_file(r.dir / "launcher" / "instances.json", R"({"instances":{"t":{"name":"T"}}})");
    auto publish = [&](const std::string& bytes, const std::string& api) {
        auto file = r.dir / "files" / "sky_pack-1.0.tvshader";
        fs::create_directories(file.parent_path());
        rf::write_file(file, bytes);
        auto p = rf::project("sky_pack", "shader", bytes);
        p.name = "Sky";
        p.versions[0].api = api;
        p.versions[0].file.url = "file://" + file.string();
        r.index.projects = {p};
        r.save();
    };
    const auto instance = r.game() / "instances" / "t";

    publish(shader_pack("0.1", "fn sky(input: SkyInput) -> vec4<f32> {\n    return foo(\n}\n"), "0.1");
    Ran broken = r.run({"mods", "install", "sky_pack", "--source", "torvane", "--instance", "T"});
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_NE(broken.err.find("the shader pack fails its check:\nshaders/sky.wgsl:3:1: expected expression, found \"}\"\n"),
              std::string::npos)
        << broken.err;
    // Checked after a refusal: not even the folder for shader packs may have been created.
    EXPECT_FALSE(fs::exists(instance / "shaderpacks"));

    // A line of opening brackets as long as a source may be: one located problem, at once.
    publish(shader_pack("0.1", "fn sky(input: SkyInput) -> vec4<f32> { return " + std::string(256 * 1024 - 64, '(') + "1.0; }\n"),
            "0.1");
    // The text before the run is 46 characters long, so column 174 is the run's 128th bracket.
    // Together with the function's own open brace that makes 129 open at once, one past the limit.
    Ran deep = r.run({"mods", "install", "sky_pack", "--source", "torvane", "--instance", "T"});
    EXPECT_EQ(deep.exit_code, 1);
    // On failure just the first 300 characters are shown, as the source holds some 262,000
    // brackets.
    EXPECT_NE(deep.err.find("the shader pack fails its check:\nshaders/sky.wgsl:1:174: brackets nest deeper than 128 levels\n"),
              std::string::npos)
        << deep.err.substr(0, 300);
    EXPECT_FALSE(fs::exists(instance / "shaderpacks"));

    // A manifest that does not decode: its error shows the line it points at, each on a line of its own.
    publish(support::make_zip({{"torvane-shaders.toml", "schema = 1\nid = 'sky_pack'\nname = 'Sky'\nversion = '1.0'\n"
                                                         "api = '0.1'\nshader = 1\n[sky]\nfile = 'shaders/sky.wgsl'\n"},
                               {"shaders/sky.wgsl", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n"}}),
            "0.1");
    Ran undecoded = r.run({"mods", "install", "sky_pack", "--source", "torvane", "--instance", "T"});
    EXPECT_EQ(undecoded.exit_code, 1);
    EXPECT_NE(undecoded.err.find("TOML parse error at line 6, column 1\n"), std::string::npos) << undecoded.err;
    // The stray key "shader" is on the manifest's sixth line, after schema, id, name, version and
    // api.
    EXPECT_NE(undecoded.err.find("\n6 | shader = 1\n"), std::string::npos) << undecoded.err;
    // A backslash followed by n would mean that the error was escaped onto one line instead of
    // printed over several.
    EXPECT_EQ(undecoded.err.find("\\n"), std::string::npos) << undecoded.err;

    // The shader itself is the valid one used further down, so the refusal comes from the API
    // version alone.
    publish(shader_pack("0.2", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n"), "0.2");
    Ran experimental = r.run({"mods", "install", "sky_pack", "--source", "torvane", "--instance", "T"});
    EXPECT_EQ(experimental.exit_code, 1);
    EXPECT_NE(experimental.err.find("it is written for shader API 0.2, which is experimental: the registry takes such "
                                    "packs once the game draws them without a switch"),
              std::string::npos)
        << experimental.err;

    // Kept in a variable so that the installed file can be compared with it byte for byte.
    const auto good = shader_pack("0.1", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n");
    publish(good, "0.1");
    // Without Node the translator cannot start: one problem, nothing installed.
    auto no_node = r.env;
    // This folder is never created, so looking up a program there ends in "No such file or
    // directory".
    no_node["PATH"] = (r.dir / "no-programs").string();
    // Called directly because run() uses r.env. Changing a copy leaves r.env as it was for the
    // install that follows.
    Ran without = cli_test::run_program(cli_test::launcher_path(),
                                        {"mods", "install", "sky_pack", "--source", "torvane", "--instance", "T"}, no_node);
    EXPECT_EQ(without.exit_code, 1);
    EXPECT_NE(without.err.find("the shader pack fails its check:\ntorvane-shaders.toml: the shader translator could not "
                               "start: No such file or directory (os error 2)\n"),
              std::string::npos)
        << without.err;
    EXPECT_FALSE(fs::exists(instance / "shaderpacks"));
    // The same published pack as in the run before, this time with the usual environment; Node has
    // to be available to the launcher for this step to pass.
    Ran installed = r.run({"mods", "install", "sky_pack", "--source", "torvane", "--instance", "T"});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    // The pack is stored unchanged under its published file name.
    EXPECT_EQ(rf::read_file(instance / "shaderpacks" / "sky_pack-1.0.tvshader"), good);
}

}  // namespace
