// A fixture port read into its record, and carried mods that load together.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "instances/instances.hpp"
#include "ports/import_pack.hpp"
#include "ports/ports.hpp"
#include "manifest_check.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace fs = std::filesystem;

namespace {

// Writes port folders as files and checks what is read back from them: the list of ports with
// their notes, the carried mods that can load together, the fetch record, and the resource packs
// counted and then staged when the port is played. The later tests skip the disk where they can
// and fill records in memory to compare the sentences shown to the player. Tests that need files
// use their own TempDir, and the helpers below supply manifests and pack records that a test
// varies in one or two places.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The extra text goes after the four fixed keys as it is, so it must be whole TOML lines, each
// ending in a newline.
std::string manifest(const std::string& id, const std::string& extra = "") {
    return "id = \"" + id + "\"\nname = \"M\"\nversion = \"1\"\napi = \"0.2\"\n" + extra;
}

// The pointer leads into one static string that the next call overwrites, so use the text before
// calling again. The calls below pass it straight to write, which takes it as a std::string of its
// own. The name is pasted in without JSON escaping.
const char* pack_json(const char* name) {
    static std::string text;
    text = std::string(R"({"name":")") + name +
           R"(","format":"mrpack","minecraft":"1.20.1","loader":"fabric","loader_version":"0.15","files":[],)"
           R"("overrides":{},"curseforge_files":0})";
    return text.c_str();
}

}  // namespace

// Four entries lie in the ports folder but two are listed: the one with broken JSON and the stray
// file are passed over without failing the rest.
TEST(Ports, FixturePortListsByDisplayNameWithSortedNotes) {
    support::TempDir dir;
    const fs::path ports = dir / "ports";
    const fs::path hill = ports / "hill";
    write(hill / "pack.json", pack_json("zed Hill"));
    // An empty name makes the port show under its folder name, "b-folder".
    write(ports / "b-folder" / "pack.json", pack_json(""));
    write(ports / "broken" / "pack.json", "{");
    write(ports / "stray.txt", "x");
    write(hill / "mods" / "good" / "carry" / "torvane-mod.toml", manifest("good"));
    // The unknown side gets this mod refused, so it must turn up as a note and not among the mods
    // to load.
    write(hill / "mods" / "bad" / "carry" / "torvane-mod.toml", manifest("bad", "side = \"nowhere\"\n"));
    // Only the outcome that needs a key becomes a note; the downloaded file gives none. The same
    // goes for the packs below, where the missing one is noted and the available one is not.
    write(hill / "fetch.json", R"({"files":[{"key":"jei","file":"jei.jar","how":"needs-key"},)"
                               R"({"key":"ok","file":"ok.jar","how":"downloaded","detail":"https://x"}]})");
    write(hill / "resourcepacks.json", R"({"files":{"resourcepacks/a.zip":{"state":"missing","detail":"not obtained yet; run port"},)"
                                       R"("resourcepacks/b.zip":{"state":"available","detail":"already staged"}}})");
    write(hill / "resourcepacks" / "b.zip", "zip");

    auto listed = ports::read_ports_in(ports, instances_test::check_manifest);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].display_name(), "b-folder");
    EXPECT_EQ(listed[1].display_name(), "zed Hill");
    const auto& port = listed[1];
    EXPECT_EQ(port.dev_mods, (std::vector<fs::path>{hill / "mods" / "good" / "carry"}));
    ASSERT_EQ(port.notes.size(), 3u);
    // The notes come sorted as text, so the absolute path with its leading slash stands before
    // "jei" and "resourcepacks". Only the start is compared, which leaves the wording after the
    // colon open.
    EXPECT_TRUE(port.notes[0].starts_with(hill.string() + "/mods/bad/carry: ")) << port.notes[0];
    EXPECT_EQ(port.notes[1], "jei: CurseForge downloads coming soon");
    EXPECT_EQ(port.notes[2], "resourcepacks/a.zip: Missing: not obtained yet; run port");
    using torvane_port_pack::fetch::How;
    EXPECT_EQ(torvane_port_pack::fetch::count_outcomes(port.fetched, How::downloaded), 1u);
}

// Mods are taken in the order given and the first to use a namespace keeps it. A refused mod gives
// a message and the rest are still tried.
TEST(Ports, CarriedModsThatClash) {
    support::TempDir dir;
    auto mod = [&](const std::string& folder, const std::string& text) {
        write(dir / folder / "torvane-mod.toml", text);
        return dir / folder;
    };
    auto a = mod("a", manifest("a", "capabilities = [\"registries\"]\nnamespaces = [\"shared\"]\n"));
    auto b = mod("b", manifest("b", "capabilities = [\"registries\"]\nnamespaces = [\"shared\"]\n"));
    // c claims the namespace b, which is also the id of the mod refused just before. It still
    // loads, because a refused mod holds no namespace.
    auto c = mod("c", manifest("c", "capabilities = [\"registries\"]\nnamespaces = [\"b\"]\n"));
    // This manifest lists no namespaces, so the clash shows that a mod's id counts as a namespace
    // too.
    auto again = mod("again", manifest("a"));
    auto missing = dir / "missing";
    auto loaded = torvane_port_pack::load_carried_mods({a, b, c, again, missing}, instances_test::check_manifest);
    // a takes "a" and "shared", b fails on "shared", c loads, and the second a fails on "a". The
    // messages keep the order of the input, with the missing folder last.
    EXPECT_EQ(loaded.accepted, (std::vector<fs::path>{a, c}));
    EXPECT_EQ(loaded.messages,
              (std::vector<std::string>{"b not loaded: mods a and b both use the namespace shared",
                                        "a not loaded: mods a and a both use the namespace a",
                                        missing.string() + ": No such file or directory (os error 2)"}));
    EXPECT_TRUE(torvane_port_pack::load_carried_mods({}, instances_test::check_manifest).accepted.empty());
}

TEST(Ports, FetchRecordFile) {
    using namespace torvane_port_pack::fetch;
    // One outcome has no detail and one has: the empty detail is left out of the JSON, and must
    // still read back as an equal record.
    Fetched fetched{{{"a", "a.jar", How::present, ""}, {"b", "b.jar", How::needs_key, "cf"}}};
    EXPECT_EQ(fetch_json(fetched),
              "{\n  \"files\": [\n    {\n      \"key\": \"a\",\n      \"file\": \"a.jar\",\n      \"how\": \"present\"\n"
              "    },\n    {\n      \"key\": \"b\",\n      \"file\": \"b.jar\",\n      \"how\": \"needs-key\",\n"
              "      \"detail\": \"cf\"\n    }\n  ]\n}");
    EXPECT_EQ(fetch_json(Fetched{}), "{\n  \"files\": []\n}");
    EXPECT_EQ(*parse_fetch_json(fetch_json(fetched)), fetched);
    // Entries may be objects or arrays by position, and the whole record may itself be an array,
    // so "[[]]" is a record with no files. Unknown keys are ignored and the detail may be absent,
    // but the how value is required and must be spelled exactly, lower case with a hyphen.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {R"({"files":[["k","f","local"]],"extra":1})", true},
        {R"([[]])", true},
        {R"({"files":[{"key":"k","file":"f","how":"Needs-Key"}]})", false},
        {R"({"files":[{"key":"k","file":"f","how":"needs_key"}]})", false},
        {R"({"files":[{"key":"k","file":"f","how":0}]})", false},
        {R"({"files":[["k","f"]]})", false},
        {R"({})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_fetch_json(c.text).has_value(), c.ok) << c.text;
    support::TempDir dir;
    // A port without a fetch.json has no outcomes; that is not an error.
    EXPECT_TRUE(load_fetch_outcomes(dir.path()).empty());
    ASSERT_TRUE(write_fetched(dir / "fetch.json", fetched));
    EXPECT_EQ(load_fetch_outcomes(dir.path()), fetched.files);
}

TEST(Ports, CountsOfAPortAndItsPacksStagedIntoHomeWhenPlayed) {
    support::TempDir dir;
    const fs::path game = dir / "game", port = game / "ports" / "hill";
    // The paths test the borders of what counts as a resource pack: the bare folder name, a pack
    // the client does not support, a folder whose name merely begins the same way, and a jar. Two
    // of the five must count.
    write(port / "pack.json",
          R"({"name":"Hill","format":"mrpack","minecraft":"1.20.1","loader":"fabric","loader_version":"0.15","files":[)"
          R"({"path":"resourcepacks/a.zip","client":"required","server":"unsupported","downloads":[]},)"
          R"({"path":"resourcepacks","client":"optional","server":"unsupported","downloads":[]},)"
          R"({"path":"resourcepacks/shader-only.zip","client":"unsupported","server":"required","downloads":[]},)"
          R"({"path":"resourcepacksx/b.zip","client":"required","server":"required","downloads":[]},)"
          R"({"path":"mods/c.jar","client":"required","server":"required","downloads":[]}],)"
          R"("overrides":{},"curseforge_files":0})");
    // The old_layout key is left out entirely when false, so the rows also cover reading a record
    // without it.
    auto row = [](const std::string& key, bool old_layout) {
        return R"({"key":")" + key + R"(","name":"n","class":"content","tier":"data","license":"MIT",)"
               R"("license_kind":"open","status":"ported","reason":"r")" +
               (old_layout ? R"(,"old_layout":true})" : "}");
    };
    // The key "old" appears twice on purpose: both rows stay in the coverage, which makes three,
    // though they name one mod.
    write(port / "coverage.json", "[" + row("old", true) + "," + row("old", true) + "," + row("new", false) + "]");
    auto record = [](const std::string& key, const std::string& class_, const std::string& tier) {
        return R"({"key":")" + key + R"(","name":"n","version":"1","path":"mods/x.jar","class":")" + class_ +
               R"(","tier":")" + tier + R"(","confidence":"high","source":"modrinth","license":"MIT",)"
               R"("client":"required","server":"required","depends":[],"layer":0})";
    };
    // Of the five records, "other" falls out by its tier, "third" by its class and "old" by its
    // layout. "fourth" has no coverage row at all and still counts as portable.
    write(port / "inventory.json", "[" + record("old", "content", "data") + "," + record("new", "content", "data") +
                                       "," + record("other", "content", "code") + "," +
                                       record("third", "library", "data") + "," + record("fourth", "content", "data") +
                                       "]");
    write(port / "resourcepacks" / "a.zip", "zip");
    write(port / "resourcepacks" / "Loose.ZIP", "not a pack by its name");
    write(game / "options.txt", "fov:80\n");

    auto read = ports::read_port(port);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->coverage.size(), 3u);
    EXPECT_EQ(read->portable, 2u) << "new and fourth; old is kept back by its layout";
    // Only a.zip is ready; the loose file in the same folder does not add to the count.
    EXPECT_EQ(read->packs_ready, 1u);
    EXPECT_EQ(read->packs_in_pack, 2u);

    // Playing stages the packs into home and records what became of them.
    platform::Command command;
    command.argv = {"/opt/torvane-client"};
    // This port carries no mods, so a resource pack alone is enough for it to be played.
    ASSERT_TRUE(ports::apply_pack_to_command(command, port, game));
    EXPECT_EQ(*platform::read_bytes(port / "home" / "resourcepacks" / "a.zip"), "zip");
    // The record names just the staged a.zip, and its state "available" is why the port then reads
    // back without notes.
    EXPECT_EQ(*platform::read_bytes(port / "profile-resourcepacks.json"),
              "{\n  \"files\": {\n    \"resourcepacks/a.zip\": {\n      \"state\": \"available\",\n      \"detail\": "
              "\"staged; enable in Resource Packs (rendering not checked)\"\n    }\n  }\n}");
    EXPECT_TRUE(ports::read_port(port)->notes.empty());

    // The player changed the staged pack and options: both stay, the conflict becomes a note.
    write(port / "home" / "resourcepacks" / "a.zip", "edited");
    write(port / "home" / "options.txt", "fov:90\n");
    // The second play finds "edited" in home and "zip" in the port. The player's file must win, or
    // playing again would undo their changes.
    ASSERT_TRUE(ports::apply_pack_to_command(command, port, game));
    EXPECT_EQ(*platform::read_bytes(port / "home" / "resourcepacks" / "a.zip"), "edited");
    EXPECT_EQ(*platform::read_bytes(port / "home" / "options.txt"), "fov:90\n");
    EXPECT_EQ(ports::read_port(port)->notes,
              std::vector<std::string>{
                  "resourcepacks/a.zip: Conflict: existing pack preserved; different incoming content"});
}

TEST(Ports, CollectionHelpers) {
    struct Case {
        std::string name;
        std::vector<std::string> words;
        std::string folder;
    };
    // Words are runs of ASCII letters and digits in lower case. An accented letter separates like
    // punctuation, so "Création" gives "cr" and "ation". The folder name joins the words with
    // hyphens and falls back to "pack" when there are none.
    const std::vector<Case> cases = {
        {"All the Mods 9 - To the Sky!", {"all", "the", "mods", "9", "to", "the", "sky"}, "all-the-mods-9-to-the-sky"},
        {"Création", {"cr", "ation"}, "cr-ation"},
        {"Über Pack!", {"ber", "pack"}, "ber-pack"},
        {"---", {}, "pack"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ports::name_words(c.name), c.words) << c.name;
        EXPECT_EQ(ports::port_folder_name(c.name), c.folder) << c.name;
    }
    torvane_port_pack::Row old_row, plain_row;
    old_row.key = "b";
    old_row.old_layout = true;
    plain_row.key = "a";
    // The repeated key collapses in the set. The set holds string views, so the rows must outlive
    // it; the temporary rows here last until the comparison ends.
    EXPECT_EQ(ports::old_layout_keys({old_row, plain_row, old_row}), (std::set<std::string_view>{"b"}));

    using torvane_port_pack::fetch::How;
    std::vector<torvane_port_pack::fetch::Outcome> fetched(3);
    fetched[0].key = "z";
    fetched[0].how = How::needs_key;
    fetched[1].key = "y";
    fetched[1].how = How::present;
    fetched[2].key = "a";
    fetched[2].how = How::needs_key;
    // The notes list already has an entry to show that new notes are added behind it. z stays
    // before a, so this step does not sort, and the file already present is skipped.
    std::vector<std::string> notes{"first"};
    ports::curseforge_key_notes(fetched, notes);
    EXPECT_EQ(notes, (std::vector<std::string>{"first", "z: CurseForge downloads coming soon",
                                               "a: CurseForge downloads coming soon"}));

    support::TempDir dir;
    // A folder is found by the presence of its manifest, not by what it says: this one has nothing
    // but an id. The other two entries lack the manifest or are no folder.
    write(dir / "mods" / "m" / "carry" / "torvane-mod.toml", "id = \"m\"\n");
    write(dir / "mods" / "n" / "carry" / "other.txt", "");
    write(dir / "mods" / "file", "");
    EXPECT_EQ(ports::port_carry_folders(dir / "mods"), (std::vector<fs::path>{dir / "mods" / "m" / "carry"}));
}

TEST(Ports, CoverageSentencesSayWhatCameOverAndOnlyWhatApplies) {
    using torvane_port_pack::PortStatus;
    // The defaults describe a content mod, so a row given only a status is one that Port could
    // carry over.
    auto row = [](PortStatus status, std::string class_ = "content", std::string tier = "data") {
        torvane_port_pack::Row r;
        r.status = status;
        r.class_ = std::move(class_);
        r.tier = std::move(tier);
        return r;
    };
    struct Case {
        std::vector<torvane_port_pack::Row> rows;
        std::vector<std::string> lines;
    };
    // In the last case the row that needs no porting drops out, leaving 4. The partial one counts
    // as come over, and the three not yet done fall one each into content, needing mod support and
    // unsorted. The closing sentence about partial mods appears only because one is partial.
    const std::vector<Case> cases = {
        {{}, {}},
        // Nothing needs porting: not a single sentence.
        {{row(PortStatus::not_needed, "performance", "none"), row(PortStatus::not_needed)}, {}},
        // A resource pack is no mod.
        {{row(PortStatus::not_yet, "resourcepack", "data")}, {}},
        {{row(PortStatus::ported)}, {"1 of 1 mods that need porting come over as content (blocks, items and "
                                     "structures); their own code does not run."}},
        {{row(PortStatus::partial), row(PortStatus::not_yet), row(PortStatus::not_yet, "machines", "machines"),
          row(PortStatus::not_yet, "unknown", "unknown"), row(PortStatus::not_needed)},
         {"1 of 4 mods that need porting come over as content (blocks, items and structures); their own code does "
          "not run.",
          "Not yet: 1 are content mods Port can carry over, 1 need mod support Torvane does not have yet (machines, "
          "menus, behaviour, mobs, dimensions, client features), 1 are not sorted yet (not identified, or waiting on "
          "other mods or other work).",
          "Partial means part of a mod came over, but something is left out, differs from the original or has not "
          "been checked yet."}},
    };
    for (const Case& c : cases) {
        ports::Port port;
        port.coverage = c.rows;
        EXPECT_EQ(ports::port_coverage_lines(port), c.lines) << c.rows.size();
    }
}

TEST(Ports, SummaryAndJarLinesSayOnlyWhatThePortHas) {
    ports::Port port;
    // The two sizes differ on purpose: with 10 files and 12 rows the summary must say 12.
    port.pack.files.resize(10);
    port.coverage.resize(12);
    // No Minecraft version and no loader: the count alone, and the larger of files and rows.
    EXPECT_EQ(ports::port_summary_lines(port), "12 files");
    port.pack.minecraft = "1.21.1";
    port.pack.loader = "neoforge";
    EXPECT_EQ(ports::port_summary_lines(port), "Minecraft 1.21.1  \u00B7  neoforge   \u00B7  12 files");

    EXPECT_EQ(ports::port_jars_summary(port), std::nullopt);
    using torvane_port_pack::fetch::How;
    // Outcomes left at their defaults count as already here, so three untouched ones give "3
    // already here".
    port.fetched.resize(3);
    EXPECT_EQ(ports::port_jars_summary(port), "Jars: 3 already here.");
    // Changing two of the three leaves one already here. The sentence has a fixed order, so the
    // failed jar comes last although it is the first outcome.
    port.fetched[0].how = How::failed;
    port.fetched[1].how = How::needs_key;
    EXPECT_EQ(ports::port_jars_summary(port),
              "Jars: 1 already here, 1 only on CurseForge (CurseForge downloads coming soon: choose your installed "
              "instance instead), 1 failed.");
}
