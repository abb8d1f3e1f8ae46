/*
 * Runs the carry pass on small jars and checks what lands on disk and in its report. A test turns
 * zip entries into a jar with jar_at, fills the settings through inputs, calls carry_mod and reads
 * the target folder: carry for files taken over, outside for files set aside, carry-report.json
 * for the summary. Two tests leave the folder out and check the manifest text and the namespace
 * scan directly. Much of the output is compared as exact text, so a change of spacing or order in
 * the written JSON or TOML shows up here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-mods/mod_manifest.hpp"
#include "torvane-port-pack/carry_pass.hpp"
#include "torvane-port-pack/oracle_facts.hpp"

namespace {

namespace fs = std::filesystem;
namespace carry = torvane_port_pack::carry;
using support::ZipEntry;
using torvane_port_pack::JarInfo;

// Replaces a file that is already there, so a loop may reuse one jar name. The stream is a
// temporary that closes at the end of its statement, which puts the bytes on disk before the path
// is returned and the jar is opened.
fs::path jar_at(const fs::path& path, const std::vector<ZipEntry>& entries) {
    std::ofstream(path, std::ios::binary) << support::write_zip(entries);
    return path;
}

// An unreadable file gives the text "(missing)", so a comparison fails with a readable message and
// no absent value is dereferenced.
std::string read(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    return bytes ? *bytes : "(missing)";
}

// An output stream makes no folders, so the parents come first.
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Name and licence are empty, which makes the manifest use the id as the name and "not stated" as
// the licence.
JarInfo ruby_info() { return JarInfo{"ruby", "", "1.0", "", {}, {}}; }

// The predicate accepts the mod's own id and minecraft, and fills two members of the inputs. It
// holds its own copy of the id because info is local to this function while the predicate lives on
// in the returned value. Tests that need facts or biome tags set those pointers afterwards.
carry::CarryInputs inputs(const fs::path& jar, const fs::path& folder, JarInfo info = ruby_info()) {
    auto own = [id = info.mod_id](std::string_view ns) { return ns == id || ns == "minecraft"; };
    return {jar, info, folder, nullptr, {}, own, own, nullptr};
}

// Written on one line, unlike the indented JSON the pass generates, so comparing the carried file
// with this text shows that it was copied as it stood.
const std::string pickaxe_tag = "{\"values\": [\"ruby:ruby_block\"]}";

// Twenty entries in four groups: ten are carried, three are set aside, three are skipped (the
// mods.toml, the class and pack.mcmeta) and four are dropped for their names. The bow's overrides
// also name the bow itself and hold a number as a model, so the bow must keep its own item and a
// non-string must be passed over. The counts in the test below follow from this list; adding an
// entry means working them out again.
std::vector<ZipEntry> ruby_entries() {
    return {
        {"META-INF/neoforge.mods.toml", "[[mods]]\nmodId = \"ruby\"\n"},
        {"ruby/RubyBlock.class", "\xCA\xFE\xBA\xBE"},
        {"pack.mcmeta", "{}"},
        {"assets/ruby/blockstates/ruby_block.json", R"({"variants": {"": {"model": "ruby:block/ruby_block"}}})"},
        {"assets/ruby/models/item/ruby.json", R"({"parent": "item/generated", "textures": {"layer0": "gems:item/ruby"}})"},
        {"assets/ruby/models/item/ruby_block.json", R"({"parent": "ruby:block/ruby_block"})"},
        {"assets/ruby/models/item/ruby_bow.json",
         R"({"overrides": [{"model": "ruby:item/ruby_bow_pulling_0"}, {"model": "ruby:item/ruby_bow_pulling_1"},
                           {"model": "ruby:item/ruby_bow"}, {"model": 3}]})"},
        {"assets/ruby/models/item/ruby_bow_pulling_0.json", "{}"},
        {"assets/ruby/models/item/ruby_bow_pulling_1.json", "{}"},
        {"data/ruby/recipe/ruby_block.json",
         R"({"type": "minecraft:shaped", "pattern": ["##"], "key": {"#": {"item": "ruby:ruby"}},
             "result": {"id": "ruby:ruby_block", "count": 1}})"},
        {"data/ruby/recipe/tools/grind.json",
         R"({"type": "grinder:grinding", "input": {"tag": "c:gems/ruby"}, "result": {"id": "ruby:ruby"}})"},
        {"data/othermod/recipe/x.json", "{}"},
        {"data/gems/tags/item/shiny.json", R"({"values": ["gems:dust"]})"},
        {"data/minecraft/tags/block/mineable/pickaxe.json", pickaxe_tag},
        {"assets/minecraft/textures/block/stone.png", "PNG"},
        {"data/ruby/../x.json", "{}"},
        {"data//ruby/x.json", "{}"},
        {"data/ruby/a\\b.json", "{}"},
        {"data/ruby/c:d.json", "{}"},
        {"data/ruby/advancement/broken.json", "{ not json"},
    };
}

TEST(CarryPass, CarriesTheModsOwnFilesSetsAsideTheRestAndWritesTheManifestLast) {
    support::TempDir dir;
    const fs::path folder = dir / "mods/ruby";
    const fs::path jar = jar_at(dir / "ruby-1.0.jar", ruby_entries());
    auto report = carry::carry_mod(inputs(jar, folder));
    ASSERT_TRUE(report) << report.error().message();

    // The mod's own id is not listed. Neither is grinder, which a recipe names as its type but
    // which has no files in the jar.
    EXPECT_EQ(report->namespaces, std::vector<std::string>{"gems"});  // the mod's model names a gems texture
    // Paths come in the order of the jar's entries. The broken advancement lies in the mod's own
    // namespace but does not parse as JSON, so it is set aside as well and is also listed as
    // unreadable.
    EXPECT_EQ(report->outside, (std::vector<std::string>{"data/othermod/recipe/x.json",
                                                        "assets/minecraft/textures/block/stone.png",
                                                        "data/ruby/advancement/broken.json"}));
    ASSERT_EQ(report->unreadable.size(), 1u);
    EXPECT_TRUE(report->unreadable.contains("data/ruby/advancement/broken.json"));
    // The shaped recipe is a vanilla type and its {"item": "ruby:ruby"} ingredient is rewritten.
    // The grinder type is not vanilla, so that recipe stays as it is and is listed by its path
    // below the recipe folder.
    EXPECT_EQ(report->recipes_upgraded, 1u);
    EXPECT_EQ(report->recipes_kept, std::vector<std::string>{"tools/grind.json"});
    // ruby_bow's pulling models are reached through its overrides: no item of their own.
    EXPECT_EQ(report->item_definitions_added, 3u);
    // Five item models less the two pulling models give the three definitions; taking away
    // ruby_block, which has a blockstate, gives two items.
    EXPECT_EQ(report->items, 2u);  // ruby and ruby_bow; ruby_block is a block
    ASSERT_EQ(report->blocks.size(), 1u);
    // The expected template is taken from the report, so this holds whichever vanilla block is
    // chosen and checks that file and report agree.
    EXPECT_EQ(read(folder / "carry/data/ruby/torvane/block/ruby_block.json"),
              "{\n  \"template\": \"" + report->blocks.at("ruby_block") + "\"\n}");
    EXPECT_EQ(read(folder / "carry/data/ruby/torvane/item/ruby_bow.json"), "{\n  \"template\": \"minecraft:stick\"\n}");
    EXPECT_EQ(read(folder / "carry/assets/ruby/items/ruby_bow.json"),
              "{\n  \"model\": {\n    \"type\": \"minecraft:model\",\n    \"model\": \"ruby:item/ruby_bow\"\n  }\n}");
    EXPECT_FALSE(fs::exists(folder / "carry/assets/ruby/items/ruby_bow_pulling_0.json"));
    EXPECT_EQ(read(folder / "carry/data/minecraft/tags/block/mineable/pickaxe.json"), pickaxe_tag);
    EXPECT_TRUE(fs::exists(folder / "carry/data/gems/tags/item/shiny.json"));
    EXPECT_EQ(read(folder / "outside/data/othermod/recipe/x.json"), "{}");
    // Names that climb, hold empty components or name other places are never written anywhere.
    EXPECT_FALSE(fs::exists(dir / "mods/ruby/carry/data/x.json"));
    EXPECT_FALSE(fs::exists(dir / "mods/ruby/outside/data/x.json"));
    EXPECT_FALSE(fs::exists(folder / "carry/data/ruby/a\\b.json"));
    EXPECT_FALSE(fs::exists(folder / "carry/META-INF"));
    EXPECT_FALSE(fs::exists(folder / "outside/pack.mcmeta"));
    // One blockstate, five item models, two recipes, the gems tag and the pickaxe tag make ten.
    // Generated files, such as the item definitions and the templates, are not in this count.
    EXPECT_EQ(report->copied, 10u);

    EXPECT_EQ(read(folder / "carry/torvane-mod.toml"),
              "# Carried over from ruby-1.0.jar by torvane-port-pack, for local use only.\n"
              "# Licence: not stated\n"
              "id = \"ruby\"\nname = \"ruby\"\nversion = \"1.0\"\n"
              "api = \"0.2\"\nside = \"both\"\ncapabilities = [\"registries\"]\n"
              "namespaces = [\"gems\"]\n");
    auto written = json::parse(read(folder / "carry-report.json"));
    ASSERT_TRUE(written);
    const auto& members = *written->as_object();
    // An exact count, so a member added to or dropped from the report fails here until the number
    // is changed.
    EXPECT_EQ(members.size(), 22u);
    EXPECT_EQ(members.front().first.view(), "copied");  // no old_layout member after a carry
    // False because this run was given no facts; the test with facts further down expects true.
    EXPECT_EQ(*written->find("oracle")->as_bool(), false);

    // A second run of another jar leaves nothing of the first.
    auto again = carry::carry_mod(inputs(jar_at(dir / "small.jar", {{"data/ruby/tags/item/a.json", "{}"}}), folder));
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_FALSE(fs::exists(folder / "outside"));
    EXPECT_FALSE(fs::exists(folder / "carry/assets"));
    EXPECT_TRUE(fs::exists(folder / "carry/data/ruby/tags/item/a.json"));
}

// The refusals differ in what they leave behind: a bad id leaves the folder untouched, while an
// old layout clears carry and still writes a report.
TEST(CarryPass, RefusesBadIdsOldLayoutsAndEntriesPastTheCap) {
    support::TempDir dir;
    const fs::path folder = dir / "mod";
    const fs::path jar = jar_at(dir / "ruby.jar", {{"data/ruby/tags/item/a.json", "{}"}});
    // An empty id, one character past the limit of 64, capitals with a dash, and a quote mark. The
    // id becomes part of folder names and of quoted TOML text, so its characters matter in both
    // places.
    for (std::string id : {std::string(), std::string(65, 'a'), std::string("Bad-Id"), std::string("a\"b")}) {
        // Put back on each pass, so that the check after the refusal has a file to find.
        touch(folder / "carry/keep");
        JarInfo info = ruby_info();
        info.mod_id = id;
        auto report = carry::carry_mod(inputs(jar, folder, info));
        ASSERT_FALSE(report) << id;
        EXPECT_TRUE(fs::exists(folder / "carry/keep")) << id;  // refused before anything is touched
        if (id == "Bad-Id") {
            EXPECT_EQ(report.error().message(),
                      "mod id \"Bad-Id\" is not [a-z0-9_]{1,64}: rename it before carrying over");
        }
        // The quote inside the id appears in the message with a backslash before it, which keeps
        // it apart from the quotes around the id.
        if (id == "a\"b") {
            EXPECT_TRUE(report.error().message().starts_with("mod id \"a\\\"b\" is not")) << id;
        }
    }

    // Two files lie under recipes and one under loot_table. That one folder with the singular name
    // does not stop the jar from being refused as an old layout.
    const fs::path old = jar_at(dir / "old.jar", {{"data/ruby/recipes/a.json", "{}"},
                                                  {"data/ruby/recipes/b.json", "{}"},
                                                  {"data/ruby/loot_table/c.json", "{}"}});
    auto report = carry::carry_mod(inputs(old, folder));
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().message(), carry::old_layout_text);
    // The loop above left its marker in carry, so the missing folder shows that this refusal
    // clears it.
    EXPECT_FALSE(fs::exists(folder / "carry"));
    // The report is written even though the call fails, with old_layout set and nothing counted as
    // copied.
    auto written = json::parse(read(folder / "carry-report.json"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written->find("old_layout")->as_bool(), true);
    EXPECT_EQ(*written->find("copied")->as_u64(), 0u);

    ZipEntry huge{"data/ruby/tags/item/huge.json", "{}"};
    // The entry holds two bytes but states a size of 65 MiB, one more than the cap. The stated
    // size alone is enough for the refusal, so the test needs no large data.
    huge.claimed_size = 65u * 1024 * 1024;
    report = carry::carry_mod(inputs(jar_at(dir / "huge.jar", {huge}), folder));
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().message(), "data/ruby/tags/item/huge.json: an entry unpacks to more than 64 MiB: refused");

    // A file that is no zip fails with its own path in front of the reason; the wording of the
    // reason is left open here.
    const fs::path not_zip = dir / "text.jar";
    std::ofstream(not_zip) << "no zip";
    report = carry::carry_mod(inputs(not_zip, folder));
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().message().starts_with(not_zip.string() + ": ")) << report.error().message();
}

// The manifest text goes through the real manifest parser, so the quotes, the backslash and the
// tab must come back unchanged after escaping.
TEST(CarryPass, TheManifestReadsBackAsTheTextsItWasGiven) {
    JarInfo info{"ruby", "Ruby \"Gems\" \\ more", "1.0\t2", "MIT\nnamespaces = [\"minecraft\"]", {}, {}};
    carry::CarryReport report;
    // The line breaks in the file name and in the licence become spaces, because both texts go
    // into TOML comments. A raw break would end the comment, and the rest of this licence would
    // then be read as a namespaces key.
    const std::string text = carry::mod_manifest_text("/x/we\nird.jar", info, report);
    EXPECT_NE(text.find("# Carried over from we ird.jar by torvane-port-pack"), std::string::npos) << text;
    EXPECT_NE(text.find("# Licence: MIT namespaces = [\"minecraft\"]\n"), std::string::npos) << text;
    auto manifest = torvane_mods::parse_mod_manifest(text);
    ASSERT_TRUE(manifest) << manifest.error().message();
    EXPECT_EQ(manifest->name, info.name);
    EXPECT_EQ(manifest->version, info.version);
    EXPECT_TRUE(manifest->namespaces.empty());  // the licence's line break added nothing

    // With namespaces set, the list is written and reads back in the same order.
    report.namespaces = {"a", "b"};
    manifest = torvane_mods::parse_mod_manifest(carry::mod_manifest_text("ruby.jar", info, report));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->namespaces, (std::vector<std::string>{"a", "b"}));
}

TEST(CarryPass, ClaimsTheNamespacesItsOwnFilesNameAndNothingElseProvides) {
    support::TempDir dir;
    // A namespace is claimed when the jar has files under it and a text in the mod's own files
    // starts with it. The search repeats: ruby names lib, then lib's recipe names deep, with the
    // leading # ignored. Fan names ruby but ruby does not name fan, so fan stays unclaimed. A tag
    // file under data/minecraft counts among the mod's own files. Minecraft, c and neoforge are
    // not claimed even when named.
    const struct {
        std::string name;
        std::vector<ZipEntry> entries;
        std::vector<std::string> claimed;
    } cases[] = {
        {"own and vanilla only", {{"data/ruby/recipe/a.json", R"({"x": "minecraft:stone"})"}}, {}},
        {"named by the mod, not the other way round",
         {{"data/ruby/recipe/a.json", R"({"x": "lib:thing"})"}, {"data/lib/tags/item/b.json", "{}"},
          {"data/fan/tags/item/c.json", R"({"values": ["ruby:a"]})"}},
         {"lib"}},
        {"named by a claimed namespace, in a later pass",
         {{"data/ruby/recipe/a.json", R"({"x": "lib:thing"})"},
          {"data/lib/recipe/b.json", R"({"x": "#deep:things"})"}, {"assets/deep/lang/en.json", "{}"}},
         {"deep", "lib"}},
        {"named by a shared tag file",
         {{"data/minecraft/tags/block/x.json", R"({"values": ["lib:x"]})"}, {"data/lib/tags/item/b.json", "{}"}},
         {"lib"}},
        {"only in the middle of a text",
         {{"data/ruby/recipe/a.json", R"({"x": "see lib:thing"})"}, {"data/lib/tags/item/b.json", "{}"}}, {}},
        {"provided elsewhere",
         {{"data/ruby/recipe/a.json", R"({"x": "other:thing"})"}, {"data/other/tags/item/b.json", "{}"}}, {}},
        {"shared namespaces",
         {{"data/ruby/recipe/a.json", R"({"x": "c:gems", "y": "neoforge:x"})"}, {"data/c/tags/item/gems.json", "{}"},
          {"data/neoforge/x.json", "{}"}},
         {}},
    };
    // Marks other as provided, which keeps it unclaimed although the recipe names it and the jar
    // has a file for it.
    auto provided = [](std::string_view ns) { return ns == "other"; };
    for (const auto& c : cases) {
        auto claimed = carry::scan_jar_namespaces(jar_at(dir / "mod.jar", c.entries), "ruby", provided);
        ASSERT_TRUE(claimed) << c.name;
        // The result is sorted: the search reaches deep after lib, yet deep is expected first.
        EXPECT_EQ(*claimed, c.claimed) << c.name;
    }
    std::ofstream(dir / "text.jar") << "no zip";
    auto failed = carry::scan_jar_namespaces(dir / "text.jar", "ruby", provided);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().starts_with((dir / "text.jar").string() + ": "));
}

TEST(CarryPass, AKnownStructureModJoinsVanillaSetsAndGetsTheBiomeTagsItNeeds) {
    support::TempDir dir;
    // Both structures use this one text. Its biomes member names #c:is_forest, which is what
    // brings that tag and not is_desert into the carried files; the word desert in the second file
    // name has no bearing on it.
    const std::string outpost = R"({"type": "minecraft:jigsaw", "biomes": "#c:is_forest",
        "start_pool": "ctov:outpost/start", "size": 7, "max_distance_from_center": 80, "step": "surface_structures",
        "spawn_overrides": {}})";
    const fs::path jar = jar_at(dir / "ctov.jar", {
                                                      {"data/ctov/worldgen/structure/pillager_outpost_beach.json", outpost},
                                                      {"data/ctov/worldgen/structure/pillager_outpost_desert.json", outpost},
                                                  });
    // Keys are tag paths without the c namespace, values are the parsed tag files. The inputs take
    // only the address, so the catalogue must outlive the call to carry_mod.
    const torvane_port_pack::worldgen::LoaderBiomeTags catalogue = {
        {"is_forest", *json::parse(R"({"values": ["minecraft:forest"]})")},
        {"is_desert", *json::parse(R"({"values": ["minecraft:desert"]})")},
    };
    auto in = inputs(jar, dir / "mods/ctov", JarInfo{"ctov", "ChoiceTheorem's", "3.4", "LGPL", {}, {}});
    in.biome_tags = &catalogue;
    auto report = carry::carry_mod(in);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->worldgen, 2u);
    // Both structures count towards the same vanilla set, so one key carries the number 2.
    EXPECT_EQ(report->worldgen_types.added_to,
              (torvane_port_pack::worldgen::CountMap{{"minecraft:pillager_outposts", 2}}));
    const fs::path sets = dir / "mods/ctov/carry/data/ctov/worldgen/structure_set/torvane_added";
    // The generated set does not replace the vanilla one: it names the set it extends in
    // torvane:add_to and lists the mod's two structures, the first of them checked for a weight of
    // 1.
    auto added = json::parse(read(sets / "pillager_outposts.json"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->find("torvane:add_to")->as_string()->view(), "minecraft:pillager_outposts");
    ASSERT_EQ(added->find("structures")->as_array()->size(), 2u);
    EXPECT_EQ(*(*added->find("structures")->as_array())[0].find("weight")->as_u64(), 1u);
    EXPECT_FALSE(fs::exists(sets / "villages.json"));
    EXPECT_EQ(report->convention_biome_tags, 1u);
    EXPECT_EQ(read(dir / "mods/ctov/carry/data/c/tags/worldgen/biome/is_forest.json"),
              "{\n  \"values\": [\n    \"minecraft:forest\"\n  ]\n}");
    EXPECT_FALSE(fs::exists(dir / "mods/ctov/carry/data/c/tags/worldgen/biome/is_desert.json"));
}

// The doubled braces are literal braces to fmt. The drops text is pasted in unquoted, so it must
// itself be a JSON object, with {} for no drops.
std::string state(std::string_view drops) {
    return fmt::format(R"({{"hardness": 2, "emission": 0, "requires_tool": false, "map_color_id": 3, "sound": "stone",
        "outline": "box", "collision": "box", "drops": {}}})", drops);
}

// The placeholders are filled as own_class, properties, item, states, which is not the order of
// the parameters. own_class stands in front of the vanilla class inside the array, so it is either
// empty or a quoted name with its trailing comma and space. item gets its quotes here, while
// properties and states are pasted as raw JSON.
std::string block_facts(std::string_view own_class, std::string_view item, std::string_view properties,
                        std::string_view states) {
    return fmt::format(R"({{"class": [{}"net.minecraft.world.level.block.Block"], "properties": {}, "default": "",
        "item": "{}", "explosion_resistance": 6, "friction": 0.6, "speed_factor": 1, "jump_factor": 1, "states": {}}})",
                       own_class, properties, item, states);
}

TEST(CarryPass, WithTheGamesFactsBlocksAndItemsTakeTheTemplatesTheyName) {
    support::TempDir dir;
    // The five block_facts calls fill the blocks in the order stone, ruby_block, lamp, odd, glass,
    // so their order must follow the names in the text. Stone is the one vanilla block on offer as
    // a template. Lamp has minecraft:air as its item, glass has an item with another id, odd has a
    // color property, and ruby_block is the one block of the mod that drops itself.
    const std::string facts_text = fmt::format(
        R"({{"blocks": {{"minecraft:stone": {}, "ruby:ruby_block": {}, "ruby:lamp": {}, "ruby:odd": {}, "ruby:glass": {}}},
            "items": {{
              "ruby:ruby": {{"class": "net.minecraft.world.item.Item", "max_stack_size": 64, "rarity": "common"}},
              "ruby:ruby_block": {{"class": "net.minecraft.world.item.BlockItem", "max_stack_size": 64, "rarity": "common",
                                  "block": "ruby:ruby_block"}},
              "ruby:odd": {{"class": "net.minecraft.world.item.BlockItem", "max_stack_size": 64, "rarity": "common",
                           "block": "ruby:odd"}},
              "ruby:ruby_helmet": {{"class": "net.minecraft.world.item.ArmorItem", "max_stack_size": 1, "rarity": "common",
                 "armor": {{"slot": "head", "material": "ruby:ruby", "layers": [{{
                   "texture": "ruby:textures/models/armor/ruby_layer_1.png",
                   "texture_legs": "ruby:textures/models/armor/ruby_layer_2.png"}}]}}}}}},
            "tags": {{"block": {{}}, "item": {{"c:gems/ruby": ["ruby:ruby", "other:gem", "minecraft:emerald"]}}}}}})",
        block_facts("", "minecraft:stone", "{}", "{\"\": " + state(R"({"any": {"minecraft:stone": 1}})") + "}"),
        block_facts(R"("ruby.RubyBlock", )", "ruby:ruby_block", "{}",
                    "{\"\": " + state(R"({"any": {"ruby:ruby_block": 1}})") + "}"),
        block_facts("", "minecraft:air", "{}", "{\"\": " + state("{}") + "}"),
        block_facts(R"("ruby.Odd", )", "ruby:odd", R"({"color": ["red", "blue"]})",
                    "{\"color=red\": " + state("{}") + ", \"color=blue\": " + state("{}") + "}"),
        block_facts("", "ruby:glass_pane", "{}", "{\"\": " + state("{}") + "}"));
    auto facts = torvane_port_pack::oracle::parse_facts(facts_text);
    ASSERT_TRUE(facts) << facts.error().text();

    // The recipe takes #c:gems/ruby, a tag for which the jar has no file, so the pass has to write
    // it from the facts.
    const fs::path jar = jar_at(dir / "ruby.jar", {
        {"data/ruby/recipe/ruby.json", R"({"type": "x:y", "input": "#c:gems/ruby", "result": {"id": "ruby:ruby"}})"},
        {"assets/ruby/textures/models/armor/ruby_layer_1.png", "outer"},
        {"assets/ruby/textures/models/armor/ruby_layer_2.png", "inner"},
    });
    auto in = inputs(jar, dir / "mods/ruby");
    // Passed by address, so the parsed facts must stay alive through the call.
    in.facts = &*facts;
    auto report = carry::carry_mod(in);
    ASSERT_TRUE(report) << report.error().message();
    const fs::path carried = dir / "mods/ruby/carry";
    EXPECT_TRUE(report->oracle);
    // RubyBlock is not a vanilla class, but the next class in its list is Block and it has no
    // properties, which leads to stone.
    EXPECT_EQ(report->blocks, (std::map<std::string, std::string>{{"glass", "minecraft:stone"},
                                                                  {"lamp", "minecraft:stone"},
                                                                  {"ruby_block", "minecraft:stone"}}));
    // Odd would need a vanilla Block with a color property, and the facts hold none. Its item is
    // then left out too, since a block item depends on its block.
    EXPECT_EQ(report->blocks_unknown,
              (std::map<std::string, std::string>{{"odd", "no vanilla Block with properties [color]"}}));
    EXPECT_EQ(report->items_unknown, (std::map<std::string, std::string>{{"odd", "its block is left out"}}));
    // The item's id differs from the block's, which is recorded as a difference while the block
    // still gets its template.
    EXPECT_EQ(report->differences.at("glass"), std::vector<std::string>{"its item is ruby:glass_pane"});
    EXPECT_FALSE(report->differences.contains("lamp"));  // no item at all is no difference
    // Air as the item means there is none and is written as false. Where the item shares the
    // block's id, the member is left out.
    EXPECT_NE(read(carried / "data/ruby/torvane/block/lamp.json").find("\"item\": false"), std::string::npos);
    EXPECT_EQ(read(carried / "data/ruby/torvane/block/ruby_block.json").find("\"item\""), std::string::npos);
    // The block that drops itself gets a loot table; ruby and the helmet get item definitions.
    EXPECT_EQ(report->loot_tables_added, 1u);
    EXPECT_NE(read(carried / "data/ruby/loot_table/blocks/ruby_block.json")
                  .find("\"random_sequence\": \"ruby:blocks/ruby_block\""),
              std::string::npos);
    // These are ruby and the helmet; ruby_block's item belongs to its block and odd's is left out.
    EXPECT_EQ(report->items, 2u);
    EXPECT_TRUE(fs::exists(carried / "data/ruby/torvane/item/ruby_helmet.json"));
    EXPECT_EQ(report->equipment, 1u);
    EXPECT_TRUE(fs::exists(carried / "assets/ruby/equipment/ruby.json"));
    // The two contents tell the layers apart: texture goes to humanoid and texture_legs to
    // humanoid_leggings, both renamed after the material.
    EXPECT_EQ(read(carried / "assets/ruby/textures/entity/equipment/humanoid/ruby.png"), "outer");
    EXPECT_EQ(read(carried / "assets/ruby/textures/entity/equipment/humanoid_leggings/ruby.png"), "inner");
    EXPECT_EQ(report->convention_tags, 1u);
    // The facts list three items for this tag. other:gem is dropped, as the predicate from inputs
    // accepts just ruby and minecraft, and the remaining two keep their order.
    EXPECT_EQ(read(carried / "data/c/tags/item/gems/ruby.json"),
              "{\n  \"values\": [\n    \"ruby:ruby\",\n    \"minecraft:emerald\"\n  ]\n}");
}

}  // namespace
