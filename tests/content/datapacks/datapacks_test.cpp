// A world's data packs: listing with the game's on/off record, adding,
// forgetting, and what an archive holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datapacks/datapacks.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using datapacks::Census;

// Missing parent folders are made first, so a test can name a deep path straight away. The stream
// is a temporary, so the file is closed and its bytes written out before put returns.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
// A file that cannot be opened reads as an empty string, not as an error.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The description is a list of texts with a § colour code in it; the listing has to show it joined
// and without the code, as "Extra stuff".
const std::string mcmeta = R"({"pack":{"pack_format":48,"description":["Extra ","§bstuff"]}})";

TEST(DatapackSummary, CountsAndTails) {
    // Makes n kinds named a, b, c and so on, each with a count of 1 except the third, which has 9,
    // so the order of the summary can be told from the order given.
    auto kinds = [](int n) {
        std::vector<datapacks::KindCount> out;
        for (int i = 0; i < n; ++i) out.emplace_back(std::string(1, char('a' + i)), i == 2 ? 9 : 1);
        return out;
    };
    struct Case {
        Census census;
        const char* summary;
    };
    // The largest count comes first, so "c" leads although it was given third, and equal counts
    // stay in letter order. At most six kinds are named and the rest become a number: seven kinds
    // leave 1 other, eight leave 2. "worldgen" takes no plural ending.
    const Case cases[] = {
        {{{{"recipe", 3}, {"loot_table", 1}}, {}}, "Runs its 3 recipes, 1 loot table."},
        {{{{"worldgen", 4}}, {}}, "Runs its 4 worldgen."},
        {{{}, {{"function", 2}}}, "Nothing in it runs in Torvane yet. Not read yet: 2 functions."},
        {{{}, kinds(6)}, "Nothing in it runs in Torvane yet. Not read yet: 9 cs, 1 a, 1 b, 1 d, 1 e, 1 f."},
        {{{}, kinds(7)}, "Nothing in it runs in Torvane yet. Not read yet: 9 cs, 1 a, 1 b, 1 d, 1 e, 1 f and 1 other kind."},
        {{{}, kinds(8)},
         "Nothing in it runs in Torvane yet. Not read yet: 9 cs, 1 a, 1 b, 1 d, 1 e, 1 f and 2 other kinds."},
    };
    for (const auto& c : cases) EXPECT_EQ(datapacks::datapack_support_summary(c.census), c.summary);

    // Each sentence and tail is looked up; the counted kinds are filled in after.
    constexpr i18n::Language german = 3;
    // Language and catalogue outlive a single call, so both are put back at the end of the test;
    // otherwise later tests would meet German text.
    i18n::testing::replace_catalogue(german, R"({"Runs its {list}.": "Führt {list} aus.",
        "Nothing in it runs in Torvane yet.": "Nichts davon läuft in Torvane.",
        "{first} Not read yet: {list}.": "{first} Noch nicht gelesen: {list}.",
        " and 1 other kind": " und 1 weitere Art", " and {n} other kinds": " und {n} weitere Arten"})");
    i18n::set_language(german);
    // The catalogue has no entry for the kinds themselves, so "recipes" stays English inside the
    // German sentence.
    EXPECT_EQ(datapacks::datapack_support_summary({{{"recipe", 3}}, {}}), "Führt 3 recipes aus.");
    EXPECT_EQ(datapacks::datapack_support_summary({{{"function", 1}}, kinds(7)}),
              "Führt 1 function aus. Noch nicht gelesen: 9 cs, 1 a, 1 b, 1 d, 1 e, 1 f und 1 weitere Art.");
    EXPECT_EQ(datapacks::datapack_support_summary({{}, kinds(8)}),
              "Nichts davon läuft in Torvane. Noch nicht gelesen: 9 cs, 1 a, 1 b, 1 d, 1 e, 1 f und 2 weitere Arten.");
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
}

TEST(DatapackCensus, CountsKindsOfDataFiles) {
    support::TempDir dir;
    // A kind is the folder below the namespace, and a folder under tags counts as a kind of its
    // own, such as "item tag". The bare "data/" entry, data/top.json, which lies in no kind's
    // folder, and the file under assets are not counted. Only the paths matter here, since the
    // data files are empty.
    put(dir / "a.zip", support::make_zip({{"pack.mcmeta", mcmeta},
                                          {"data/", ""},
                                          {"data/ns/recipe/a.json", ""},
                                          {"data/ns/recipe/b.json", ""},
                                          {"data/ns/tags/item/c.json", ""},
                                          {"data/ns/worldgen/biome/d.json", ""},
                                          {"data/ns/function/e.mcfunction", ""},
                                          {"data/ns/tags/function/f.json", ""},
                                          {"data/top.json", ""},
                                          {"assets/ns/x/y.png", ""}}));
    auto census = datapacks::count_datapack_contents(dir / "a.zip");
    ASSERT_TRUE(census) << census.error().message();
    EXPECT_EQ(census->runs, (std::vector<datapacks::KindCount>{{"function", 1}, {"function tag", 1}}));
    EXPECT_EQ(census->not_read, (std::vector<datapacks::KindCount>{{"item tag", 1}, {"recipe", 2}, {"worldgen", 1}}));
    put(dir / "no.zip", "plain text");
    EXPECT_EQ(datapacks::count_datapack_contents(dir / "no.zip").error().message(),
              (dir / "no.zip").string() + " is not a zip file that can be read.");
}

// Gives each test a fresh world in a temporary folder. Members are built in the order they are
// declared, so dir has to come first: the trash path, world and packs are made from it. The
// world's folders do not exist until a test puts something in them.
struct World : ::testing::Test {
    support::TempDir dir;
    // Sends trashed packs to a folder inside dir, where the trashing test looks for them.
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path world = dir / "saves" / "W";
    fs::path packs = world / "datapacks";
    std::string data_zip = support::make_zip({{"pack.mcmeta", mcmeta}, {"data/ns/recipe/a.json", "{}"}});
    // Gives each row as its name and "on" or "off", in the order of the listing, so one comparison
    // covers order, names and state.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const auto& row : datapacks::list_datapacks(world)) out.push_back(row.name + (row.enabled ? " on" : " off"));
        return out;
    }
};

TEST_F(World, ListsPacksWithTheGamesRecord) {
    // A world without a datapacks folder lists as empty and is not an error.
    EXPECT_TRUE(datapacks::list_datapacks(world).empty());
    put(packs / "b.zip", data_zip);
    put(packs / "A.ZIP", data_zip);
    put(packs / "c.jar", data_zip);
    put(packs / "Folder" / "pack.mcmeta", mcmeta);
    put(packs / "empty" / "x", "");
    put(packs / "bad.zip", support::make_zip({{"pack.mcmeta", "not json"}}));
    // Left out are the .jar, the folder without pack.mcmeta and the zip whose pack.mcmeta is not
    // JSON. The ending is matched in either case, so A.ZIP counts. The order ignores case too: by
    // plain bytes, Folder would come before b.zip.
    EXPECT_EQ(listed(), (std::vector<std::string>{"A.ZIP on", "b.zip on", "Folder on"}));
    EXPECT_EQ(datapacks::list_datapacks(world)[1].description, "Extra stuff");
    // The record names a pack as "file/" and its file name. A pack it does not mention is on, and
    // the stray 3 does no harm.
    put(world / "datapacks.json", R"({"enabled":["vanilla"],"disabled":["file/b.zip", 3]})");
    EXPECT_EQ(listed(), (std::vector<std::string>{"A.ZIP on", "b.zip off", "Folder on"}));
    put(world / "datapacks.json", "{broken");
    EXPECT_EQ(listed(), (std::vector<std::string>{"A.ZIP on", "b.zip on", "Folder on"}));
    // Forgetting succeeds on a record that cannot be read, and leaves its text as it was instead
    // of writing a new one over it.
    ASSERT_TRUE(datapacks::forget_datapack(world, "b.zip"));
    EXPECT_EQ(read(world / "datapacks.json"), "{broken");

    // A zip may be asked for without its ending, but only in small letters: "b" finds b.zip, while
    // "A" does not find A.ZIP.
    EXPECT_EQ(datapacks::find_datapack(world, "b")->name, "b.zip");
    EXPECT_EQ(datapacks::find_datapack(world, "A").error().message(), "No data pack A in " + packs.string());
}

TEST_F(World, AddingChecksCopiesAndForgetsStaleEntries) {
    put(dir / "extra.zip", data_zip);
    // The record still turns off a pack of this name that is no longer there. Left in place, that
    // entry would switch the new copy off from the start.
    put(world / "datapacks.json", "{\n  \"enabled\": [\"vanilla\"],\n  \"disabled\": [\"file/extra.zip\"],\n  \"x\": 1\n}");
    auto first = datapacks::add_datapack(world, dir / "extra.zip");
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->name, "extra.zip");
    EXPECT_TRUE(first->enabled);  // the stale "disabled" entry is gone
    // The file is written anew with two-space indents, but the order of the keys and the unrelated
    // "x" survive.
    EXPECT_EQ(read(world / "datapacks.json"), "{\n  \"enabled\": [\n    \"vanilla\"\n  ],\n  \"disabled\": [],\n  \"x\": 1\n}");
    auto second = datapacks::add_datapack(world, dir / "extra.zip");
    ASSERT_TRUE(second) << second.error().message();
    // A name already taken gets its number before the ending, starting from 2, and the pack that
    // is there stays untouched.
    EXPECT_EQ(second->name, "extra (2).zip");
    // A .jar keeps its name, which the game does not list: refused, and its copy stays; a
    // second copy takes a numbered .zip name, which the game lists.
    put(dir / "more.jar", data_zip);
    EXPECT_EQ(datapacks::add_datapack(world, dir / "more.jar").error().message(),
              (packs / "more.jar").string() + " is not a data pack the game reads");
    EXPECT_EQ(read(packs / "more.jar"), data_zip);
    auto jar = datapacks::add_datapack(world, dir / "more.jar");
    ASSERT_TRUE(jar) << jar.error().message();
    EXPECT_EQ(jar->name, "more (2).zip");

    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
        bool copied;
    };
    // The first three fail checks made on the source file, so nothing reaches the world and the
    // message gives the bare name. q.zip has both a pack.mcmeta and a data folder, so it is
    // copied. Only then does its unreadable pack.mcmeta show, and the message gives the path of
    // the copy.
    const Case refused[] = {
        {"x.zip", support::make_zip({{"pack.mcmeta", mcmeta}, {"assets/ns/a.png", ""}}),
         "x.zip has no data folder: it is a resource pack, not a data pack.", false},
        {"y.zip", support::make_zip({{"data/ns/recipe/a.json", ""}}), "y.zip is not a pack: it has no pack.mcmeta.",
         false},
        {"z.zip", "text", "z.zip is not a zip file that can be read.", false},
        {"q.zip", support::make_zip({{"pack.mcmeta", "nope"}, {"data/ns/recipe/a.json", ""}}),
         (packs / "q.zip").string() + " is not a data pack the game reads", true},
    };
    for (const auto& c : refused) {
        put(dir / c.name, c.bytes);
        auto added = datapacks::add_datapack(world, dir / c.name);
        ASSERT_FALSE(added) << c.name;
        EXPECT_EQ(added.error().message(), c.message);
        EXPECT_EQ(fs::exists(packs / c.name), c.copied) << c.name;  // only a copy made before the refusal stays
    }
}

// A name of the longest length a folder takes has no room for a number: the
// second copy fails as a copy does instead of counting for ever.
TEST_F(World, ALongestNameAddedTwiceEndsWithTheCopysFailure) {
    // 251 letters and ".zip" make 255 bytes, the longest file name common Linux file systems take.
    // Adding " (2)" would make 259, which the system refuses with error 36.
    const fs::path file = dir / (std::string(251, 'n') + ".zip");
    put(file, data_zip);
    auto first = datapacks::add_datapack(world, file);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->name, file.filename().string());
    auto second = datapacks::add_datapack(world, file);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().message(), "Could not copy " + file.string() + ": File name too long (os error 36)");
}

TEST_F(World, TrashingForgetsOnlyWhatWasRecorded) {
    put(packs / "a.zip", data_zip);
    put(packs / "b.zip", data_zip);
    // The record is kept on one line on purpose: writing it anew would add indents, so an equal
    // text proves that the file was not rewritten for b.zip, which it does not name.
    const std::string record = "{\"enabled\":[\"file/a.zip\"]}";
    put(world / "datapacks.json", record);
    ASSERT_TRUE(datapacks::trash_datapack(world, *datapacks::find_datapack(world, "b.zip")));
    EXPECT_EQ(read(world / "datapacks.json"), record);  // byte for byte
    // This pack is in the record, so its entry goes and the file is written again, with the
    // emptied "enabled" list kept.
    ASSERT_TRUE(datapacks::trash_datapack(world, *datapacks::find_datapack(world, "a")));
    EXPECT_EQ(read(world / "datapacks.json"), "{\n  \"enabled\": []\n}");
    EXPECT_TRUE(fs::exists(dir / "trash" / "a.zip"));
    EXPECT_TRUE(datapacks::list_datapacks(world).empty());
}

}  // namespace

TEST(DatapackKeys, DropJsonStringRemovesEveryEqualStringOnly) {
    auto list = json::parse(R"(["file/a", 3, "file/b", "file/a", "FILE/A", ["file/a"]])");
    ASSERT_TRUE(list);
    // Works on the list in place. Both equal strings go, while the number, the spelling in
    // capitals and the same string inside the nested list stay, so neither case folding nor
    // descending into inner lists takes place.
    datapacks::drop_json_string(*list->as_array(), "file/a");
    EXPECT_EQ(json::to_string(*list), R"([3,"file/b","FILE/A",["file/a"]])");
}
