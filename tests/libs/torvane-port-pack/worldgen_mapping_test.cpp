/*
 * Runs small worldgen JSON files of several structure mods through map_worldgen_file and checks
 * both the rewritten text and the tallies kept beside it. A row's input is parsed, changed in
 * place by the mapper, printed again as compact JSON and compared as a string, so key order counts
 * as much as the values do. What happened along the way lands in a WorldgenTypes summary, which is
 * flattened to one line for a second comparison. The first test gives each row a summary of its
 * own, while the second shares one between calls to show that the tallies add up.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/worldgen_mapping.hpp"

namespace {

namespace wg = torvane_port_pack::worldgen;

// Throws instead of returning an error, so a mistyped literal stops the test with its own text in
// the message and isn't mistaken for a mapping result.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text() + ": " + text);
    return std::move(*value);
}

// Puts a space after each pair, the last one included: two entries read "a:b=2 short=1 ", and an
// empty map gives an empty string. Expected summaries that name a tally must therefore end in a
// space.
std::string counts(const wg::CountMap& map) {
    std::string out;
    for (const auto& [name, n] : map) out += name + "=" + std::to_string(n) + " ";
    return out;
}

// Every count of a summary in one line, the empty ones left out.
std::string summary_text(const wg::WorldgenTypes& s) {
    // Both numbers are written even at zero, so a file that matched nothing still reads "mapped=0
    // block_states=0".
    std::string out = "mapped=" + std::to_string(s.mapped) + " block_states=" + std::to_string(s.block_states);
    for (auto [name, map] : {std::pair{"unsupported", &s.unsupported}, std::pair{"rules_lost", &s.rules_lost},
                             std::pair{"processors_dropped", &s.processors_dropped}})
        if (!map->empty()) out += std::string(" ") + name + ": " + counts(*map);
    return out;
}

// The input is parsed before use and may be spaced freely. The output is compared byte for byte
// with compact JSON, so it has to be written without spaces and in the mapper's key order.
struct MapCase {
    const char* name;
    const char* kind;
    std::string in;
    std::string out;  // "unchanged" for a file left as it was
    std::string summary;
};

// Among the placements, "moai" matches in that letter case only: "Moai" leaves the file alone and
// counts its config_key as lost. A moogs spacing of 10 becomes 17 and a separation of 5 becomes 8;
// a fraction gives a whole number (2.5 to 4) and a negative keeps its sign (-3 to -5). An unknown
// type stays in place and is counted by name, while a vanilla one isn't counted.
TEST(WorldgenMapping, FilesOfStructureModsTakeVanillaTypes) {
    // "#rs:avoid" is replaced by its two members in other_set. "#rs:empty" names no set to keep
    // away from, so that whole zone is dropped and counted under rules_lost.
    const wg::StructureSetTags tags{{"rs:avoid", {"rs:a", "rs:b"}}, {"rs:empty", {}}};
    // In the structure rows a use_expansion_hack of false comes out true, and a kernel_size of 2.0
    // turns the adaptation into zeros and "none" with one loss counted. In the pool row several
    // elements change but mapped rises by one only, for the file. The processor list drops the
    // foreign processor and keeps the torvane one; its renamed block state raises block_states and
    // leaves mapped at 0.
    const MapCase cases[] = {
        {"moai by config key", "structure_set",
         R"({"placement": {"type": "mostructures:type", "config_key": "moai", "salt": 1}})",
         R"({"placement":{"type":"minecraft:random_spread","salt":1,"spacing":17,"separation":15}})", "mapped=1 block_states=0"},
        {"config key to avoid other sets", "structure_set",
         R"({"placement": {"type": "mostructures:type", "config_key": "tavern", "structure_set_to_avoid": ["x:a", 3, "x:b"]}})",
         R"({"placement":{"type":"minecraft:random_spread","separation":16,"spacing":26,)"
         R"("torvane:exclusion_zone":{"other_set":["x:a","x:b"],"chunk_count":3,"their_zones":false}}})",
         "mapped=1 block_states=0"},
        {"config key in other letter case", "structure_set",
         R"({"placement": {"type": "mostructures:type", "config_key": "Moai"}})", "unchanged",
         "mapped=0 block_states=0 rules_lost: config_key=1 "},
        {"moogs spread scaled, zone from a tag", "structure_set",
         R"({"placement": {"type": "moogs_structures:advanced_random_spread", "spacing": 10, "separation": 5,
             "when_replacing": {}, "super_exclusion_zone": {"other_set": "#rs:avoid", "chunk_count": 4}}})",
         R"({"placement":{"type":"minecraft:random_spread","spacing":17,"separation":8,)"
         R"("torvane:exclusion_zone":{"other_set":["rs:a","rs:b"],"chunk_count":4}}})",
         "mapped=1 block_states=0 rules_lost: when_replacing=1 "},
        {"moogs spacing 2.5 and a negative separation", "structure_set",
         R"({"placement": {"type": "moogs_structures:advanced_random_spread", "spacing": 2.5, "separation": -3}})",
         R"({"placement":{"type":"minecraft:random_spread","spacing":4,"separation":-5}})", "mapped=1 block_states=0"},
        {"repurposed zone of an empty tag, origin moved", "structure_set",
         R"({"placement": {"type": "repurposed_structures:advanced_random_spread", "min_distance_from_world_origin": 100,
             "enhanced_exclusion_zone": {"other_set": "#rs:empty"}}})",
         R"({"placement":{"type":"minecraft:random_spread","torvane:min_distance_from_world_origin":100}})",
         "mapped=1 block_states=0 rules_lost: enhanced_exclusion_zone=1 "},
        {"vanilla placement counts nowhere", "structure_set", R"({"placement": {"type": "minecraft:random_spread"}})",
         "unchanged", "mapped=0 block_states=0"},
        {"unknown placement", "structure_set", R"({"placement": {"type": "other:spread"}})", "unchanged",
         "mapped=0 block_states=0 unsupported: other:spread=1 "},
        {"repurposed jigsaw", "structure",
         R"({"type": "repurposed_structures:generic_jigsaw_structure", "y_allowance": {"min_y_allowed": 10},
             "burying_type": "LOCAL_SURFACE", "cannot_spawn_in_liquid": true, "land_search_direction": 3,
             "use_bounding_box_hack": true, "use_expansion_hack": false, "terrain_height_radius_check": 2,
             "enhanced_terrain_adaptation": {}, "size": 7})",
         R"({"type":"minecraft:jigsaw","use_expansion_hack":true,"size":7,)"
         R"("torvane:start_checks":{"terrain_radius":2,"liquid":"lowest","min_y":10},)"
         R"("torvane:piece_limited":{"library":"repurposed","min_y":10,"burying":"local_surface","no_liquid":true,"land_search":null}})",
         "mapped=1 block_states=0 rules_lost: enhanced_terrain_adaptation=1 "},
        {"special start only", "structure", R"({"type": "repurposed_structures:stronghold_end"})",
         R"({"type":"minecraft:jigsaw","torvane:start_checks":{"repurposed":"stronghold_end"},"torvane:piece_limited":{"library":"repurposed"}})",
         "mapped=1 block_states=0"},
        {"moogs jigsaw with a rejected adaptation", "structure",
         R"({"type": "moogs_structures:moogs_structures_generic_jigsaw_structure",
             "enhanced_terrain_adaptation": {"kernel_size": 2.0, "kernel_distance": 1, "top": "a", "bottom": "b"}})",
         R"({"type":"minecraft:jigsaw","torvane:enhanced_terrain_adaptation":{"kernel_size":0,"kernel_distance":0,)"
         R"("top":"none","bottom":"none","rigid_junctions":false},"torvane:piece_limited":{"library":"moogs"}})",
         "mapped=1 block_states=0 rules_lost: enhanced_terrain_adaptation=1 "},
        {"mostructures heights", "structure", R"({"type": "mostructures:generic", "heightRange": 2.5})",
         R"({"type":"minecraft:jigsaw"})", "mapped=1 block_states=0"},
        {"yung jigsaw counts what it loses", "structure",
         R"({"type": "yungsapi:yung_jigsaw", "adapt_noise": {"type": "yungsapi:none"}, "min_y": 10})", "unchanged",
         "mapped=0 block_states=0 rules_lost: yungsapi:yung_jigsaw min_y=1 "},
        {"pieced formations", "structure", R"({"type": "formations:pieced", "max_distance_from_center": 80})",
         R"({"type":"torvane:formations","template":null,"torvane:pieced":{"max_depth":null,"max_distance_from_center":80}})",
         "mapped=1 block_states=0"},
        {"pool elements, a list element's items one by one", "template_pool",
         R"({"elements": [{"element": {"element_type": "formations:single_pool_element", "location": "x:a"}},
             {"element": {"element_type": "minecraft:list_pool_element", "elements": [{"element_type": "empty_pool_element"},
               {"element_type": "moogs_structures:versioned_single_pool_element",
                "enhanced_terrain_adaptation": {"kernel_size": 1, "kernel_distance": 2, "top": "t", "bottom": "b"}}]}},
             {"element": {"element_type": "other:element"}}]})",
         R"({"elements":[{"element":{"element_type":"minecraft:single_pool_element","location":"x:a","torvane:ground_level":1}},)"
         R"({"element":{"element_type":"minecraft:list_pool_element","elements":[{"element_type":"minecraft:empty_pool_element"},)"
         R"({"element_type":"minecraft:single_pool_element","torvane:enhanced_terrain_adaptation":)"
         R"({"kernel_size":1,"kernel_distance":2,"top":"t","bottom":"b"}}]}},{"element":{"element_type":"other:element"}}]})",
         "mapped=1 block_states=0 unsupported: other:element=1 "},
        {"a yung element counts as mapped unchanged", "template_pool",
         R"({"elements": [{"element": {"element_type": "yungsapi:yung_single_element"}}]})", "unchanged", "mapped=1 block_states=0"},
        {"block states, chains and processors of a list", "processor_list",
         R"({"processors": [{"processor_type": "minecraft:rule", "rules": [{"output_state": {"Name": "minecraft:chain"}}]},
             {"processor_type": "x:foreign"}, {"processor_type": "torvane:pillar"}]})",
         R"({"processors":[{"processor_type":"minecraft:rule","rules":[{"output_state":{"id":"minecraft:iron_chain"}}]},)"
         R"({"processor_type":"torvane:pillar"}]})",
         "mapped=0 block_states=1 processors_dropped: x:foreign=1 "},
    };
    for (const auto& c : cases) {
        wg::WorldgenTypes summary;
        auto file = parsed(c.in);
        const bool changed = wg::map_worldgen_file(c.kind, file, summary, tags);
        const bool unchanged = c.out == "unchanged";
        // The mapper edits the file in place, so an unchanged row needs a second parse of its
        // input. Printing that copy also evens out spacing that the raw text has and the printer
        // leaves out.
        EXPECT_EQ(json::to_string(file), unchanged ? json::to_string(parsed(c.in)) : c.out) << c.name;
        EXPECT_EQ(summary_text(summary), c.summary) << c.name;
        // Rows marked unchanged don't pin the return value. The yung element is one of them: its
        // text stays the same although it counts as mapped=1.
        if (!unchanged) {
            EXPECT_TRUE(changed) << c.name;
        }
    }
}

// The summary is declared outside the loop on purpose, since the sum over two files is what is
// tested.
TEST(WorldgenMapping, UnsupportedTypesAddUpAcrossFiles) {
    wg::WorldgenTypes summary;
    for (int i = 0; i < 2; ++i) {
        auto file = parsed(R"({"placement": {"type": "a:b"}})");
        EXPECT_FALSE(wg::map_worldgen_file("structure_set", file, summary, {}));
    }
    // A minecraft id is passed over, while an id with no namespace at all is counted under its
    // bare name. Hence the final text holds "short=1" but nothing for "minecraft:x".
    wg::count_unsupported(summary.unsupported, "minecraft:x");
    wg::count_unsupported(summary.unsupported, "short");
    EXPECT_EQ(counts(summary.unsupported), "a:b=2 short=1 ");
}

}  // namespace
