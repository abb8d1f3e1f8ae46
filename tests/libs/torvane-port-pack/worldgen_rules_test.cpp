/*
 * Checks the building blocks of the worldgen conversion one at a time: reading ids and nested
 * lists, collecting tags and piece limits from jars, renaming block state keys, judging terrain
 * adaptations and writing the summary. Most tests feed a helper a short JSON literal that mixes
 * good entries with malformed ones, then compare the printed result, so they show what is skipped
 * as well as what is kept. Tests that need archives write them into a temporary folder first and
 * read them back through the same functions the conversion uses. Where a loss map is passed in, it
 * gathers counts over several calls, so the order of those calls matters to the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fstream>

#include "json/reader.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace {

namespace wg = torvane_port_pack::worldgen;

json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text());
    return std::move(*value);
}

// Each value is followed by a space, so two values read "2 1 " and an empty list gives an empty
// string.
std::string texts(const std::vector<json::Value>& values) {
    std::string out;
    for (const auto& v : values) out += json::to_string(v) + " ";
    return out;
}

TEST(WorldgenReading, ListsNestedProcessorsAndIds) {
    using Ids = std::vector<std::string>;
    // One entry that is no string, or one tag reference with a leading "#", makes the whole list
    // fail; no partial list comes back. An empty id passes, and an empty array is a success with
    // no ids, which is not the same as a failure.
    EXPECT_EQ(wg::plain_pool_ids(*parsed(R"(["a:x", ""])").as_array()), (Ids{"a:x", ""}));
    EXPECT_FALSE(wg::plain_pool_ids(*parsed(R"(["a:x", 3])").as_array()));
    EXPECT_FALSE(wg::plain_pool_ids(*parsed(R"(["a:x", "#minecraft:village"])").as_array()));
    EXPECT_EQ(wg::plain_pool_ids(json::Array{}), Ids{});

    // The branches come in the order the file has them, so the "else" written first gives 2 before
    // 1.
    EXPECT_EQ(texts(wg::condition_branches(parsed(R"({"else": 2, "type": "lithostitched:condition", "then": 1})"))), "2 1 ");
    // Only lists written inline are returned. The first entry names its list by id and the last
    // has no data, so both are skipped, while an array is taken as it stands.
    EXPECT_EQ(texts(wg::random_processor_lists(parsed(
                  R"({"processor_lists": [{"data": "x:list"}, {"data": {"processors": []}}, {"data": [1]}, {"weight": 1}]})"))),
              R"({"processors":[]} [1] )");
    EXPECT_TRUE(wg::random_processor_lists(parsed(R"({"processor_lists": {}})")).empty());

    // An entry may be a plain string or an object with an id. The object without an id and the
    // number are skipped, and the others still count.
    EXPECT_EQ(wg::tag_entry_ids(parsed(R"(["a:x", {"id": "b:y", "required": false}, {"required": true}, 3])")),
              (Ids{"a:x", "b:y"}));
    // Vanilla ids are kept beside those of the namespace asked for. An id without a namespace is
    // dropped and not read as a vanilla one.
    EXPECT_EQ(wg::ids_in_namespace({"minecraft:stone", "mymod:ore", "othermod:ore", "plain"}, "mymod"),
              (Ids{"minecraft:stone", "mymod:ore"}));
}

// Pieces that are empty or have no equals sign are dropped. The result is a set, so a repeated
// "x=1" appears once, and spaces aren't trimmed: ", y=2" gives the name " y".
TEST(WorldgenReading, PropertyTextsSplitAtCommasAndTheFirstEquals) {
    using Pairs = std::set<std::pair<std::string, std::string>>;
    EXPECT_EQ(wg::state_property_pairs("facing=north,,half=top"), (Pairs{{"facing", "north"}, {"half", "top"}}));
    EXPECT_EQ(wg::state_property_pairs("a=b=c"), (Pairs{{"a", "b=c"}}));
    EXPECT_EQ(wg::state_property_pairs("x=1,bare,x=1, y=2"), (Pairs{{"x", "1"}, {" y", "2"}}));
    EXPECT_TRUE(wg::state_property_pairs("").empty());
    EXPECT_EQ(json::to_string(wg::structure_set_entry("ctov:x", 3)), R"({"structure":"ctov:x","weight":3})");
}

// The entries are looked up by index, so their order is part of what is pinned. There are 63
// villages, and the first medium one stands at 21, right after the small ones at 0 to 20; index 62
// is the last entry and a large one. The checked weights fall with size, from 10 over 4 to 1. The
// namespace is matched by exact case, so "CTOV" finds nothing.
TEST(CtovStructureSets, VillagesBySizeThenKindAndOutposts) {
    EXPECT_TRUE(wg::known_structure_set_additions("CTOV").empty());
    const auto sets = wg::known_structure_set_additions("ctov");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].structure_set, "minecraft:pillager_outposts");
    const auto& outposts = sets[0].entries;
    // The sizes are asserted before the indexing below, as a shorter list would make it read past
    // the end.
    ASSERT_EQ(outposts.size(), 11u);
    EXPECT_EQ(outposts[4], (wg::WeightedId{"ctov:pillager_outpost_badlands", 1}));
    EXPECT_EQ(outposts[8], (wg::WeightedId{"ctov:pillager_outpost_snowy", 1}));
    EXPECT_EQ(sets[1].name, "villages");
    const auto& villages = sets[1].entries;
    ASSERT_EQ(villages.size(), 63u);
    EXPECT_EQ(villages[0], (wg::WeightedId{"ctov:small/village_beach", 10}));
    EXPECT_EQ(villages[21], (wg::WeightedId{"ctov:medium/village_beach", 4}));
    EXPECT_EQ(villages[62], (wg::WeightedId{"ctov:large/village_taiga_fortified", 1}));
    EXPECT_EQ(villages[16], (wg::WeightedId{"ctov:small/village_snowy_igloo", 10}));
}

}  // namespace

namespace {

TEST(WorldgenInputs, PieceLimitsAndStructureSetTagsFromTheJar) {
    support::TempDir dir;
    const auto jar = dir / "rs.jar";
    // The stream is a temporary that closes at the end of this statement, so the jar is complete
    // on disk before it is opened.
    std::ofstream(jar, std::ios::binary) << support::write_zip({
        {"data/rs/rs_pieces_spawn_counts/a.json", R"({"target_structure": "rs:city", "pieces_spawn_counts": [
            {"nbt_piece_name": "rs:tower", "always_spawn_this_many": "1", "never_spawn_more_than_this_many": 2, "extra": 1},
            {"never_spawn_more_than_this_many": 3}]})"},
        {"data/rs/rs_pieces_spawn_counts/untargeted.json", R"({"pieces_spawn_counts": []})"},
        {"data/msl/msl_pieces_spawn_counts/deep/keep.json", R"({"target_structure": "ignored", "pieces_spawn_counts": {}})"},
        {"data/x/tags/worldgen/structure_set/sub/sets.json", "\xEF\xBB\xBF\xEF\xBB\xBF" R"({"values": ["x:a", {"id": "x:b"}, 3]})"},
        {"data/x/tags/worldgen/structure_set/.json", R"({"values": ["x:c"]})"},
    });
    auto archive = platform::zip::Archive::open(jar);
    ASSERT_TRUE(archive) << archive.error().message();

    std::string limits;
    // The rs file is keyed by its target_structure and gives nothing without one. The msl file is
    // keyed by its path, "deep/keep", and its target is ignored. Of the two rs pieces only the
    // named one survives, with its upper limit of 2 as "max"; the other counts and the unknown key
    // are left out.
    for (const auto& [id, list] : wg::collect_piece_limits(*archive)) limits += id + "=" + json::to_string(json::Value(list)) + " ";
    EXPECT_EQ(limits, R"(msl:deep/keep=[] rs:city=[{"name":"rs:tower","max":2}] )");
    // Both byte order marks are stripped before parsing, subfolders stay in the id, and a file
    // named just ".json" gives the id "x:". The number among the values is skipped.
    EXPECT_EQ(wg::collect_structure_set_tags(*archive),
              (wg::StructureSetTags{{"x:", {"x:c"}}, {"x:sub/sets", {"x:a", "x:b"}}}));

    auto structure = parsed(R"({"type": "minecraft:jigsaw", "torvane:piece_limited": {"library": "repurposed"}})");
    wg::PieceCounts counts{{"rs:city", json::Array{json::Value(1)}}};
    // Ids are compared by exact case. A match isn't enough either: the structure must already have
    // torvane:piece_limited, which is why the plain jigsaw further down is refused although its id
    // has counts.
    EXPECT_FALSE(wg::attach_piece_counts("rs:City", structure, counts));
    EXPECT_TRUE(wg::attach_piece_counts("rs:city", structure, counts));
    EXPECT_EQ(json::to_string(*structure.find("torvane:piece_limited")), R"({"library":"repurposed","pieces":[1]})");
    auto plain = parsed(R"({"type": "minecraft:jigsaw"})");
    EXPECT_FALSE(wg::attach_piece_counts("rs:city", plain, counts));
}

TEST(WorldgenInputs, BlockStateKeysAndSortedLists) {
    auto value = parsed(R"([{"Name": "minecraft:stone"}, {"Properties": {"a": "b"}, "Name": "x"},
        {"Name": "minecraft:stone", "Properties": {}, "extra": {"Name": "y"}}, {"Name": 3}])");
    // An object is renamed only if its Name is a string and it has no key besides Name and
    // Properties. The third one has an extra key and keeps its names, but the search still goes
    // into it and renames the state inside. The id is written first even where Properties came
    // before it.
    EXPECT_TRUE(wg::rename_block_state_keys(value));
    EXPECT_EQ(json::to_string(value), R"([{"id":"minecraft:stone"},{"id":"x","properties":{"a":"b"}},)"
                                      R"({"Name":"minecraft:stone","Properties":{},"extra":{"id":"y"}},{"Name":3}])");
    // A second run finds nothing left to rename and reports no change.
    EXPECT_FALSE(wg::rename_block_state_keys(value));
    EXPECT_EQ(wg::sorted_csv(""), "");
    // Duplicates and empty pieces survive the sort, so "b,,a" keeps its empty piece, now in front.
    EXPECT_EQ(wg::sorted_csv("b,a,b"), "a,b,b");
    EXPECT_EQ(wg::sorted_csv("b,,a"), ",a,b");
}

}  // namespace

namespace {

TEST(TerrainAdaptation, AcceptedShapesAndYungsapiLosses) {
    wg::CountMap lost;
    const auto accepted = parsed(R"({"kernel_size": 2, "kernel_distance": 0, "top": "x", "bottom": "y", "rigid_junctions": true})");
    auto kept = wg::convert_terrain_adaptation(accepted, lost);
    ASSERT_TRUE(kept);
    EXPECT_EQ(json::to_string(*kept), json::to_string(accepted));
    // The kernel size has to be written as a whole number: 2.0 is refused although it equals 2.
    EXPECT_FALSE(wg::convert_terrain_adaptation(parsed(R"({"kernel_size": 2.0, "kernel_distance": 0, "top": "x", "bottom": "y"})"), lost));
    EXPECT_FALSE(wg::convert_terrain_adaptation(parsed(R"({"kernel_size": -1, "kernel_distance": 0, "top": "x", "bottom": "y"})"), lost));
    EXPECT_FALSE(wg::convert_terrain_adaptation(parsed("[]"), lost));
    // Each of the three refusals added one, and the accepted adaptation before them added nothing.
    EXPECT_EQ(lost, (wg::CountMap{{"enhanced_terrain_adaptation", 3}}));
    EXPECT_EQ(json::to_string(wg::default_terrain_adaptation()),
              R"({"kernel_size":0,"kernel_distance":0,"top":"none","bottom":"none"})");

    lost.clear();
    // Only min_y counts here. A noise adaptation of type none, a false and a null all mean that
    // nothing is lost.
    EXPECT_TRUE(wg::note_yung_jigsaw_losses("structure", parsed(R"({"type": "yungsapi:yung_jigsaw",
        "adapt_noise": {"type": "yungsapi:none"}, "min_y": 10, "max_y": false, "enhanced_terrain_adaptation": null})"), lost));
    EXPECT_EQ(lost, (wg::CountMap{{"yungsapi:yung_jigsaw min_y", 1}}));
    // Zero is a real limit, unlike false or null, so this max_y counts. The map isn't cleared in
    // between and still holds min_y.
    EXPECT_TRUE(wg::note_yung_jigsaw_losses("structure", parsed(R"({"type": "yungsapi:yung_jigsaw", "max_y": 0})"), lost));
    EXPECT_EQ(lost.at("yungsapi:yung_jigsaw max_y"), 1u);
    // The same JSON is ignored under another kind of file.
    EXPECT_FALSE(wg::note_yung_jigsaw_losses("template_pool", parsed(R"({"type": "yungsapi:yung_jigsaw", "max_y": 0})"), lost));
    // The empty modifiers list counts as a loss just as the filled condition does.
    EXPECT_TRUE(wg::note_yung_element_losses(parsed(R"({"element_type": "yungsapi:yung_single_element",
        "condition": {"type": "yungsapi:random_chance"}, "modifiers": []})"), lost));
    EXPECT_EQ(lost.at("yungsapi:yung_single_element condition"), 1u);
    EXPECT_EQ(lost.at("yungsapi:yung_single_element modifiers"), 1u);
    EXPECT_FALSE(wg::note_yung_element_losses(parsed(R"({"element_type": "minecraft:single_pool_element"})"), lost));
}

}  // namespace

namespace {

TEST(ConventionBiomeTags, LoaderTagsAndTheirClosure) {
    support::TempDir dir;
    std::filesystem::create_directories(dir / "loader");
    // A file in the loader folder that is no archive must not stop the reading of the jars next to
    // it.
    std::ofstream(dir / "loader/notes.txt") << "not an archive";
    const std::string prefix = "data/c/tags/worldgen/biome/";
    // The two forest tags refer to each other, which gives the closure below a cycle to get out
    // of. The path with "..", the nameless file, the broken JSON and the tag from the structure
    // folder must all be left out.
    std::ofstream(dir / "loader/fabric-api.jar", std::ios::binary) << support::write_zip({
        {prefix + "is_forest.json", R"({"values": ["minecraft:forest", "#c:is_birch"]})"},
        {prefix + "is_birch.json", R"({"values": ["minecraft:birch_forest", "#c:is_forest", "#c:undefined"]})"},
        {prefix + "sub/is_cold.json", R"({"values": []})"},
        {prefix + "../../x.json", R"({"values": []})"},
        {prefix + ".json", R"({"values": []})"},
        {prefix + "broken.json", "{"},
        {"data/c/tags/worldgen/structure/other.json", "{}"},
    });
    // A jar as the JDK writes it, from a folder.
    const auto folder = dir / "built";
    std::filesystem::create_directories(folder / "data/c/tags/worldgen/biome");
    std::ofstream(folder / "data/c/tags/worldgen/biome/is_hot.json") << R"({"values": ["minecraft:desert"]})";
    const auto jar = support::run_program("/usr/bin/jar", {"--create", "--file", (dir / "loader/built.jar").string(), "-C",
                                                           folder.string(), "."});
    ASSERT_EQ(jar.exit_code, 0) << jar.err;
    const auto tags = torvane_port_pack::worldgen::read_loader_biome_tags(dir.path());
    std::string paths;
    for (const auto& [path, value] : tags) paths += path + " ";
    EXPECT_EQ(paths, "is_birch is_forest is_hot sub/is_cold ");

    std::set<std::string> refs;
    wg::collect_convention_tag_refs(parsed(R"("#c:is_forest")"), refs);
    // References are found at any depth, but only in values: the "#c:key" used as a key is
    // ignored. So are an id without "#", another namespace and a path with "..".
    wg::collect_convention_tag_refs(parsed(R"({"biomes": ["#minecraft:is_ocean", "c:is_cold", "#c:sub/is_cold", "#c:../x",
        {"k": "#c:undefined"}], "#c:key": 1})"), refs);
    EXPECT_EQ(refs, (std::set<std::string>{"is_forest", "sub/is_cold", "undefined"}));
    // From is_forest the closure reaches is_birch and stops when that leads back. "undefined" was
    // collected as a reference but has no tag file, so it drops out; is_hot stays away because
    // nothing refers to it.
    EXPECT_EQ(wg::close_convention_tags(refs, tags), (std::set<std::string>{"is_birch", "is_forest", "sub/is_cold"}));
}

}  // namespace

namespace {

TEST(WorldgenSummary, WrittenWithEveryKeyInItsOrder) {
    wg::WorldgenTypes summary;
    summary.mapped = 2;
    // Given as b before a and written as a before b, so the order of insertion doesn't show in the
    // output.
    summary.rules_lost = {{"b", 1}, {"a", 3}};
    json::Writer out(true);
    wg::write_worldgen_summary(summary, out);
    // Empty maps are written as {} and not left out, so a reader of the summary finds the same
    // keys in every one.
    EXPECT_EQ(out.str(), "{\n  \"mapped\": 2,\n  \"block_states\": 0,\n  \"unsupported\": {},\n  \"rules_lost\": {\n"
                         "    \"a\": 3,\n    \"b\": 1\n  },\n  \"processors_dropped\": {},\n  \"processors_carried\": {},\n"
                         "  \"rule_tests_carried\": {},\n  \"added_to\": {},\n  \"modifiers_left\": {}\n}");
}

}  // namespace
