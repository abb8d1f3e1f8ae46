/*
 * Runs the porting steps on port folders built in a temporary directory and checks the files they
 * leave and the lines they say. Helpers write small jars, a pack and an inventory. The tests then
 * call the carrying step and the selection functions alone, the whole of run_port, and the
 * classifying and coverage steps with a folder placed where a file should go. The steps hand data
 * on through the port folder: classifying turns pack.json into inventory.json, which the coverage
 * needs. Said collects the progress lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/classify_pack.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/port_files.hpp"
#include "torvane-port-pack/port_run.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// With a mod id, puts a mods.toml in front of the entries, writes the jar under port/jars and
// fills in `info`; without one, the record has neither jar nor info. Class "content" and tier
// "data" make the record portable, and tests change them to get one that is not. The id is not
// checked, so an invalid one can be passed on purpose.
Record mod(const fs::path& port, std::string key, std::optional<std::string> mod_id,
           std::vector<support::ZipEntry> entries) {
    Record r;
    r.key = key;
    r.class_ = "content";
    r.tier = "data";
    if (mod_id) {
        entries.insert(entries.begin(), {"META-INF/neoforge.mods.toml",
                                         fmt::format("[[mods]]\nmodId = \"{}\"\n", *mod_id)});
        r.jar = port / "jars" / (key + ".jar");
        write(*r.jar, support::write_zip(entries));
        r.info = JarInfo{*mod_id, "", "1.0", "", {}, {}};
    }
    return r;
}

// Gives a mod one file in the namespace "shared" and two in its own, with a recipe that uses the
// shared tag. Two mods built this way both claim "shared".
std::vector<support::ZipEntry> claiming_shared(std::string_view id) {
    return {{"data/shared/tags/item/x.json", R"({"values": []})"},
            {fmt::format("data/{}/recipe/r.json", id), R"({"type": "x:y", "input": "#shared:x", "result": {"id": "a:b"}})"},
            {fmt::format("assets/{}/models/item/{}.json", id, id), R"({"parent": "item/generated"})"}};
}

struct Said {
    std::vector<std::string> lines;
    // The returned function keeps a pointer to this object, so the Said must outlive each run it
    // is passed to and must not be copied or moved in between.
    Say say() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    bool has(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

TEST(CarryPortableMods, OneFailedModLeavesTheOthersAndTheGameTablesNarrowOnlyWhatTheyCan) {
    support::TempDir dir;
    const fs::path port = dir / "port";
    const std::vector<Record> records = {
        mod(port, "gem", "gem", claiming_shared("gem")),
        mod(port, "ruby", "ruby", claiming_shared("ruby")),
        mod(port, "bad", "Bad-Id", {}),
        mod(port, "nojar", std::nullopt, {}),
    };
    ASSERT_TRUE(write_json_or_error(port / "inventory.json", records));
    write(port / "oracle/facts.json", R"({"blocks": {}, "items": {}, "tags": {"block": {}, "item": {}}})");
    const fs::path game = dir / "game";
    // Two different faults in the game tables: items.json does not parse, while facts.json parses
    // but has no defaults. Each costs one line and the carrying still goes on.
    write(game / "items.json", "[not json");
    write(game / "facts.json", R"({"blocks": {}})");

    Said said;
    auto carried = carry_portable_mods(port, game, {"gem", "ruby", "bad", "nojar"}, said.say());
    ASSERT_TRUE(carried) << carried.error().message();
    // gem and ruby are carried. bad and nojar each fail with a line of their own and do not turn
    // the whole result into an error.
    EXPECT_EQ(*carried, 2u);
    ASSERT_FALSE(said.lines.empty());
    // Only the start is compared, because the parser's own message follows it.
    EXPECT_TRUE(said.lines[0].starts_with(fmt::format("items patched without the game's tables: {}: ",
                                                      (game / "items.json").string())))
        << said.lines[0];
    for (const std::string& line : {
             std::string("oracle facts: 0 blocks, 0 items"),
             std::string("templates not limited to the game's blocks: facts.json: no defaults"),
             // Both take "shared" as their own: neither gets it.
             std::string("namespace shared is claimed by gem, ruby: left to none of them"),
             std::string("bad: mod id \"Bad-Id\" is not [a-z0-9_]{1,64}: rename it before carrying over"),
             fmt::format("nojar: no jar (put it in {})", (port / "jars/").string()),
             fmt::format("2 mods carried over into {}", (port / "mods").string()),
         })
        EXPECT_TRUE(said.has(line)) << line;
    // claiming_shared supplies three files. The one under data/shared is left out of the carried
    // mod, so two remain.
    EXPECT_TRUE(std::any_of(said.lines.begin(), said.lines.end(),
                            [](const std::string& l) { return l.starts_with("ruby: 2 files, "); }));
    EXPECT_TRUE(fs::exists(port / "mods/gem/carry/torvane-mod.toml"));
    EXPECT_FALSE(fs::exists(port / "mods/gem/carry/data/shared"));
    // The disputed file is not lost: it is kept under `outside`, next to `carry`.
    EXPECT_TRUE(fs::exists(port / "mods/gem/outside/data/shared/tags/item/x.json"));
    EXPECT_FALSE(fs::exists(port / "mods/bad/carry/torvane-mod.toml"));

    // Without the game folder and the oracle's facts nothing about them is said.
    fs::remove_all(port / "oracle");
    Said plain;
    // Only ruby is selected now. gem is still in the inventory but no longer competes for
    // "shared", so no namespace line is expected either.
    ASSERT_TRUE(carry_portable_mods(port, std::nullopt, {"ruby"}, plain.say()));
    for (const std::string& line : plain.lines) {
        EXPECT_FALSE(line.starts_with("oracle facts")) << line;
        EXPECT_FALSE(line.starts_with("templates")) << line;
        EXPECT_FALSE(line.starts_with("namespace")) << line;
    }
}

TEST(CarryPortableMods, AModFolderThatIsALinkIsNeverClearedThroughIt) {
    support::TempDir dir;
    const fs::path port = dir / "port";
    ASSERT_TRUE(write_json_or_error(port / "inventory.json",
                                    std::vector<Record>{mod(port, "ruby", "ruby", claiming_shared("ruby"))}));
    // The link's target has a `carry` folder of its own, so clearing mods/ruby/carry by path alone
    // would delete this file.
    write(dir / "elsewhere/carry/keep.txt", "the player's");
    fs::create_directories(port / "mods");
    fs::create_directory_symlink(dir / "elsewhere", port / "mods/ruby");
    Said said;
    auto carried = carry_portable_mods(port, std::nullopt, {"ruby"}, said.say());
    ASSERT_TRUE(carried);
    // Refusing the one selected mod still counts as a successful run, with nothing carried and the
    // reason given as a line.
    EXPECT_EQ(*carried, 0u);
    EXPECT_TRUE(fs::exists(dir / "elsewhere/carry/keep.txt"));
    EXPECT_TRUE(said.has(fmt::format("ruby: {}: not a folder of the port", (port / "mods/ruby").string())));
}

TEST(PortSelections, CoveredAndKnownNamesAndPortableKeys) {
    support::TempDir dir;
    const fs::path port = dir.path();
    Record carried_before = mod(port, "old", "old_id", {});
    carried_before.class_ = "library";
    fs::create_directories(port / "mods/old/carry");
    Record file_only = mod(port, "file", "file_id", {});
    write(port / "mods/file/carry", "a file, not a folder");
    Record no_info = mod(port, "noinfo", std::nullopt, {});
    // The record names a jar that is never written to disk. Its key is still expected among the
    // portable ones, so the selection goes by the record and not by the file.
    no_info.jar = port / "jars/noinfo.jar";
    Record cased = mod(port, "cased", "cased_id", {});
    cased.tier = "Data";
    const std::vector<Record> records = {mod(port, "now", "now_id", {}), carried_before, file_only, no_info, cased};
    // "old" drops out for its class and "cased" for its tier, since "Data" is not "data".
    EXPECT_EQ(portable_mod_keys(records), (std::vector<std::string>{"now", "file", "noinfo"}));
    // now_id counts because it is selected, and old_id because mods/old/carry is a folder from an
    // earlier carry. file_id does not, as its `carry` is a plain file, and noinfo is selected but
    // has no mod id to add. "minecraft" is there even with no records.
    EXPECT_EQ(covered_namespaces(records, {"now", "noinfo"}, port),
              (std::set<std::string>{"minecraft", "now_id", "old_id"}));
    EXPECT_EQ(covered_namespaces({}, {}, port), (std::set<std::string>{"minecraft"}));
    // A record without info is known by its key, and one that is not portable still counts as
    // known.
    EXPECT_TRUE(known_mod_names(records).contains("noinfo"));
    EXPECT_TRUE(known_mod_names(records).contains("cased_id"));
}

// A pack of one content mod whose jar is in place, one that Modrinth calls decoration but whose jar is
// nowhere, and a library; the port has not been classified yet.
fs::path unclassified_port(const support::TempDir& dir) {
    const fs::path port = dir / "port";
    write(port / "jars/lamps.jar",
          support::write_zip({{"fabric.mod.json", R"({"id": "lamps", "name": "Lamps", "version": "1"})"},
                              {"assets/lamps/blockstates/lamp.json", R"({"variants": {"": {"model": "lamps:block/lamp"}}})"},
                              {"assets/lamps/models/item/lamp.json", R"({"parent": "item/generated"})"}}));
    // The version is filed under the hash "aaaa", the same value as shelves.sha1 below. That is
    // how a mod without a jar can still be matched to its project and categories.
    write(port / "modrinth.json", R"({"versions": {"aaaa": {"project_id": "P1", "version_number": "2"}},
        "projects": {"P1": {"id": "P1", "slug": "shelves", "title": "Shelves", "categories": ["decoration"]}}})");
    Pack pack;
    pack.name = "Cozy";
    pack.format = "mrpack";
    PackFile lamps, shelves;
    lamps.path = "mods/lamps.jar";
    shelves.path = "mods/shelves.jar";
    shelves.sha1 = "aaaa";
    pack.files = {lamps, shelves};
    // EXPECT rather than ASSERT, because this function returns a value.
    EXPECT_TRUE(write_json_or_error(port / "pack.json", pack));
    return port;
}

TEST(RunPort, ClassifiesFetchesCarriesThePortableModsAndWritesTheCoverage) {
    support::TempDir dir;
    const fs::path port = unclassified_port(dir);
    // Covers a missing inventory and one that can't be parsed; in both cases run_port has to
    // classify the pack afresh. The second pass runs in the folder the first one left, so it also
    // carries lamps over an existing mods/lamps.
    for (const std::string_view inventory : {"", "not json"}) {
        SCOPED_TRACE(inventory);
        if (inventory.empty())
            fs::remove(port / "inventory.json");
        else
            write(port / "inventory.json", inventory);
        Said said;
        auto result = run_port({port, std::nullopt, std::nullopt, nullptr, {}, said.say()});
        ASSERT_TRUE(result) << result.error().message();

        auto records = read_json_or_error<std::vector<Record>>(port / "inventory.json");
        ASSERT_TRUE(records) << records.error().message();
        ASSERT_EQ(records->size(), 2u);
        // Both are content of tier data, so both jars are asked for; only the one in place is carried.
        std::map<std::string, fetch::How> how;
        for (const fetch::Outcome& outcome : result->fetched) how[outcome.key] = outcome.how;
        // The size has to be checked before the lookups below, because operator[] adds a missing
        // key and would hide an outcome that was never reported.
        EXPECT_EQ(how.size(), 2u);
        EXPECT_EQ(how["lamps"], fetch::How::present);
        EXPECT_NE(how["shelves"], fetch::How::present);
        EXPECT_EQ(portable_mod_keys(*records), std::vector<std::string>{"lamps"});
        EXPECT_TRUE(fs::is_directory(port / "mods/lamps/carry"));
        EXPECT_FALSE(fs::exists(port / "mods/shelves"));
        EXPECT_TRUE(said.has(fmt::format("1 mods carried over into {}", (port / "mods").string())));
        // The coverage has a row for shelves too, although it was not carried.
        EXPECT_EQ(result->coverage.size(), 2u);
        EXPECT_TRUE(fs::exists(port / "coverage.md"));
        EXPECT_EQ(*read_json_or_error<std::vector<Row>>(port / "coverage.json"), result->coverage);
        EXPECT_TRUE(fs::exists(port / "fetch.json"));
    }
}

TEST(RunPort, APackWithNothingPortableSaysSoAndStillWritesTheCoverage) {
    support::TempDir dir;
    const fs::path port = dir / "port";
    Pack pack;
    pack.name = "Tools";
    PackFile library;
    library.path = "mods/library.jar";
    library.client = library.server = "required";
    pack.files = {library};
    // write_json_or_error does not create missing parent folders, so the port folder has to exist
    // first.
    fs::create_directories(port);
    ASSERT_TRUE(write_json_or_error(port / "pack.json", pack));
    Said said;
    auto result = run_port({port, std::nullopt, std::nullopt, nullptr, {}, said.say()});
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_TRUE(result->fetched.empty());
    EXPECT_TRUE(said.has("no portable mod has its jar: nothing to carry over"));
    EXPECT_FALSE(fs::exists(port / "mods"));
    EXPECT_EQ(result->coverage.size(), 1u);
    EXPECT_TRUE(fs::exists(port / "coverage.json"));
    EXPECT_TRUE(fs::exists(port / "coverage.md"));
}

TEST(RunPort, AResourcePackFailureEndsTheRunBeforeAnyJarIsFetched) {
    support::TempDir dir;
    const fs::path port = unclassified_port(dir);
    // A folder in place of the file makes the resource-pack step fail on any system, without
    // relying on permissions.
    fs::create_directories(port / "resourcepacks.json");
    Said said;
    auto result = run_port({port, std::nullopt, std::nullopt, nullptr, {}, said.say()});
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().message().starts_with((port / "resourcepacks.json").string())) << result.error().message();
    // The inventory shows that classifying came before the failure. The missing files and folder
    // show that fetching, carrying and coverage would have come after it.
    EXPECT_TRUE(fs::exists(port / "inventory.json"));
    EXPECT_FALSE(fs::exists(port / "fetch.json"));
    EXPECT_FALSE(fs::exists(port / "mods"));
    EXPECT_FALSE(fs::exists(port / "coverage.json"));
}

TEST(PortFiles, TheReportFilesFailUnderTheirOwnNamesAndTheCoverageNeedsAnInventory) {
    support::TempDir dir;
    const fs::path port = unclassified_port(dir);
    auto uncovered = write_coverage(port, {});
    ASSERT_FALSE(uncovered);
    EXPECT_TRUE(uncovered.error().message().starts_with((port / "inventory.json").string() + ": "))
        << uncovered.error().message();
    EXPECT_FALSE(fs::exists(port / "coverage.json"));

    // Takes the expected text from the system error helper, so the test does not depend on how the
    // platform words it.
    const std::string is_a_folder = base::system_text(EISDIR);
    fs::create_directories(port / "inventory.csv");
    auto classified = classify_pack(port, nullptr, {});
    ASSERT_FALSE(classified);
    EXPECT_EQ(classified.error().message(), "inventory.csv: " + is_a_folder);
    // The blocking folder must go so that classifying can succeed and leave the inventory that
    // write_coverage needs below.
    fs::remove(port / "inventory.csv");
    ASSERT_TRUE(classify_pack(port, nullptr, {}));

    fs::create_directories(port / "coverage.md");
    auto covered = write_coverage(port, {});
    ASSERT_FALSE(covered);
    EXPECT_EQ(covered.error().message(), "coverage.md: " + is_a_folder);
    // coverage.json is written before coverage.md, so it stays behind when the second file fails.
    EXPECT_TRUE(fs::exists(port / "coverage.json"));
}

// The record goes through a temporary, but a failure names the record's own file.
TEST(PortFiles, AJsonRecordThatCannotBeWrittenIsNamedByItsOwnPath) {
    support::TempDir dir;
    const std::string missing = base::system_text(ENOENT);
    // The folder "gone" is never created, so the temporary can't be opened either. Comparing the
    // whole message makes sure that the temporary's name does not show up in it.
    for (const fs::path& path : {dir / "gone" / "profile-resourcepacks.json", dir / "gone" / "pack.json"}) {
        auto written = write_json_or_error(path, std::vector<std::string>{"a"});
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message(), path.string() + ": " + missing);
    }
}

}  // namespace
