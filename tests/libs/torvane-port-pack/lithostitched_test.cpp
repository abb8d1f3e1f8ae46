/*
 * Checks the conversion of Lithostitched worldgen data: jigsaw structures, pool elements,
 * modifiers and the load conditions attached to them. The first two converters change a JSON value
 * in place and say whether they dealt with it, while the modifier converter returns an addition or
 * nothing. What cannot be carried over is tallied by name in count maps. The tests compare both
 * the resulting JSON and the tallies as text, so key order and spelling matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/lithostitched.hpp"

namespace {

namespace ls = torvane_port_pack::lithostitched;
using torvane_port_pack::worldgen::CountMap;

// Throws on text that does not parse, so a mistake in a test's own input ends that test and names
// the text instead of passing a wrong value on.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text() + ": " + text);
    return std::move(*value);
}

// Writes the tallies in the map's own order with a space after each, the last included, which is
// why the expected texts end in a space. An empty map gives an empty text.
std::string counts(const CountMap& map) {
    std::string out;
    for (const auto& [name, n] : map) out += name + "=" + std::to_string(n) + " ";
    return out;
}

// A loss is counted only where something is really given up. A fixed_rotation of false goes
// without a count, but true is counted; a size of -3 becomes 0 without a count, but 25 cut to 20
// is counted.
TEST(LithostitchedJigsaw, BecomesVanillaWithWhatItLosesCounted) {
    struct Case {
        const char* in;
        const char* out;
        const char* lost;
    };
    // A size provider becomes its whole max_inclusive, so 2 to 7 gives 7; with 7.5 there is no
    // whole number, and the provider stays as it was but is still counted. The start_projection
    // moves to project_start_to_heightmap at the end of the object. An unknown name such as
    // "floor" is dropped and counted, while a target key already present wins and nothing is
    // counted.
    const Case cases[] = {
        {R"({"type": "lithostitched:jigsaw", "size": 25, "start_projection": "WORLD_SURFACE_WG", "fixed_rotation": false, "x": 1})",
         R"({"type":"minecraft:jigsaw","size":20,"x":1,"project_start_to_heightmap":"WORLD_SURFACE_WG"})",
         "lithostitched:jigsaw size over 20=1 "},
        {R"({"type": "lithostitched:jigsaw", "size": {"type": "minecraft:uniform", "min_inclusive": 2, "max_inclusive": 7}})",
         R"({"type":"minecraft:jigsaw","size":7})", "lithostitched:jigsaw size provider=1 "},
        {R"({"type": "lithostitched:jigsaw", "size": {"max_inclusive": 7.5}, "start_projection": "floor", "fixed_rotation": true})",
         R"({"type":"minecraft:jigsaw","size":{"max_inclusive":7.5}})",
         "lithostitched:jigsaw fixed_rotation=1 lithostitched:jigsaw size provider=1 lithostitched:jigsaw start_projection=1 "},
        {R"({"type": "lithostitched:jigsaw", "size": -3, "start_projection": "OCEAN_FLOOR", "project_start_to_heightmap": "WORLD_SURFACE"})",
         R"({"type":"minecraft:jigsaw","size":0,"project_start_to_heightmap":"WORLD_SURFACE"})", ""},
        {R"({"type": "lithostitched:jigsaw", "size": 2.0})", R"({"type":"minecraft:jigsaw","size":2.0})", ""},
    };
    for (const auto& c : cases) {
        auto structure = parsed(c.in);
        // A new map for each row, since the converter adds to what it is given.
        CountMap lost;
        EXPECT_TRUE(ls::map_lithostitched_jigsaw("structure", structure, lost)) << c.in;
        EXPECT_EQ(json::to_string(structure), c.out) << c.in;
        EXPECT_EQ(counts(lost), c.lost) << c.in;
    }
    // Both the kind and the type must fit: the right type under "template_pool" is refused, and so
    // is a structure that is already vanilla.
    CountMap lost;
    auto pool = parsed(R"({"type": "lithostitched:jigsaw"})");
    EXPECT_FALSE(ls::map_lithostitched_jigsaw("template_pool", pool, lost));
    auto vanilla = parsed(R"({"type": "minecraft:jigsaw"})");
    EXPECT_FALSE(ls::map_lithostitched_jigsaw("structure", vanilla, lost));
}

TEST(LithostitchedElements, KeptOrUnwrappedToTheirDelegate) {
    CountMap lost;
    // One call unwraps both layers down to the vanilla element, and each layer adds to the count,
    // hence the 2 at the end.
    auto twice = parsed(R"({"element_type": "lithostitched:delegating", "delegate": {"element_type": "lithostitched:delegating",
        "delegate": {"element_type": "minecraft:single_pool_element", "location": "x:a"}}})");
    EXPECT_TRUE(ls::map_lithostitched_element(twice, lost));
    EXPECT_EQ(json::to_string(twice), R"({"element_type":"minecraft:single_pool_element","location":"x:a"})");
    // A whole-number limit lets the element stay as it is, with its limit. The call still returns
    // true, so true does not mean that the value was changed.
    auto limited = parsed(R"({"element_type": "lithostitched:limited", "limit": 2, "delegate": {}})");
    EXPECT_TRUE(ls::map_lithostitched_element(limited, lost));
    EXPECT_NE(limited.find("limit"), nullptr);
    // A limit of 2.5 is not whole, so the element gives way to its delegate. This one has no
    // delegate, which leaves null for the caller to handle.
    auto unlimited = parsed(R"({"element_type": "lithostitched:limited", "limit": 2.5})");
    EXPECT_TRUE(ls::map_lithostitched_element(unlimited, lost));
    EXPECT_TRUE(unlimited.is_null());
    auto plain = parsed(R"({"element_type": "minecraft:empty_pool_element"})");
    EXPECT_FALSE(ls::map_lithostitched_element(plain, lost));
    // The map is shared by all the calls above, so these are totals. Only one of the two limited
    // elements was counted, and the plain element added nothing.
    EXPECT_EQ(counts(lost), "lithostitched:delegating=2 lithostitched:limited=1 ");
}

// A modifier ends in one of two ways: as an addition, with its targets tallied in added_to, or
// left behind, with the reason tallied in modifiers_left. No row fills both.
TEST(WorldgenModifiers, BecomeAdditionsOrAreCountedLeft) {
    const ls::IsLoaded loaded = [](std::string_view mod) { return mod == "present"; };
    struct Case {
        const char* in;
        const char* kind;  // empty: left behind
        const char* out;
        const char* left;
        const char* added;
    };
    // The tally is elements per mention of a target: two elements for "a:x" named twice make 4. An
    // empty list still leaves an entry of 0. A single target name becomes a list, and a priority
    // is kept only if whole, so 3 stays and 2.5 is dropped. A tag such as "#a:t" and absent
    // elements both count as "target", while a type with no conversion is counted under its own
    // name.
    const Case cases[] = {
        {R"({"type": "lithostitched:add_template_pool_elements", "template_pools": ["a:x", "a:x"], "elements": [1, 2], "priority": 3})",
         "template_pool", R"({"torvane:add_to":["a:x","a:x"],"elements":[1,2],"torvane:priority":3})", "", "a:x=4 "},
        {R"({"type": "lithostitched:add_processor_list_processors", "processor_lists": "a:p", "processors": [], "priority": 2.5})",
         "processor_list", R"({"torvane:add_to":["a:p"],"processors":[]})", "", "a:p=0 "},
        {R"({"type": "lithostitched:add_template_pool_elements", "template_pools": "#a:t", "elements": []})", "", "", "target=1 ", ""},
        {R"({"type": "lithostitched:add_template_pool_elements", "template_pools": "a:x"})", "", "", "target=1 ", ""},
        {R"({"type": "lithostitched:add_biome_spawns"})", "", "", "lithostitched:add_biome_spawns=1 ", ""},
        {R"({"template_pools": "a:x", "elements": []})", "", "", "no type=1 ", ""},
        {R"({"type": "lithostitched:add_template_pool_elements", "template_pools": "a:x", "elements": [],
            "neoforge:conditions": [{"type": "neoforge:mod_loaded", "modid": "absent"}]})", "", "", "conditions=1 ", ""},
    };
    for (const auto& c : cases) {
        torvane_port_pack::worldgen::MappingSummary summary;
        auto addition = ls::convert_worldgen_modifier(parsed(c.in), loaded, summary);
        // No addition reads as an empty kind here, so rows for left-behind modifiers need no
        // branch of their own.
        EXPECT_EQ(addition ? addition->kind : "", c.kind) << c.in;
        if (addition) {
            EXPECT_EQ(json::to_string(addition->value), c.out) << c.in;
        }
        EXPECT_EQ(counts(summary.modifiers_left), c.left) << c.in;
        EXPECT_EQ(counts(summary.added_to), c.added) << c.in;
    }
}

// Whatever cannot be understood does not hold: an unknown type, a type that is no string, a modid
// that is no string. It follows that "not" without a value holds, because its absent inner
// condition does not. "and" without values holds, and "or" with an empty list does not.
TEST(NeoForgeConditions, HoldByTheirType) {
    const ls::IsLoaded loaded = [](std::string_view mod) { return mod == "present"; };
    const std::pair<const char*, bool> cases[] = {
        {R"({"type": "neoforge:true"})", true},
        {R"({"type": "neoforge:and"})", true},
        {R"({"type": "neoforge:or", "values": []})", false},
        {R"({"type": "neoforge:not"})", true},
        {R"({"type": "neoforge:not", "value": {"type": "neoforge:not", "value": {"type": "neoforge:true"}}})", true},
        {R"({"type": "neoforge:mod_loaded", "modid": "present"})", true},
        {R"({"type": "neoforge:mod_loaded", "modid": 3})", false},
        {R"({"type": "neoforge:or", "values": [{"type": "neoforge:mod_loaded", "modid": "absent"}, {"type": "neoforge:true"}]})", true},
        {R"({"type": "neoforge:and", "values": [{"type": "neoforge:true"}, {"type": "other"}]})", false},
        {R"({"type": 1})", false},
    };
    for (const auto& [condition, holds] : cases) EXPECT_EQ(ls::neoforge_condition_holds(parsed(condition), loaded), holds) << condition;
    // Names are tried in the order given and one without a whole number is passed over: 1.5 is
    // skipped, so the result is -2.
    EXPECT_EQ(ls::first_integer_of({"max_inclusive", "value"}, parsed(R"({"max_inclusive": 1.5, "value": -2})")), -2);
    // This number is whole but lies above the signed 64-bit range, so it gives no result instead
    // of wrapping to -1.
    EXPECT_FALSE(ls::first_integer_of({"value"}, parsed(R"({"value": 18446744073709551615})")));
}

}  // namespace
