/*
 * Checks how foreign structure processors in JSON lists are swapped for ones the game runs, or
 * removed. Input goes in as JSON text, passes through the library call under test and is compared
 * as compact JSON text, so member order and number form count as well. The calls report in two
 * ways: a returned flag says whether something changed, and a CountMap collects how often a
 * processor type was replaced or dropped. The rewrite tests use a small hand-made context, while a
 * later test builds one from a zip written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include <fstream>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/processor_rewrite.hpp"

namespace {

namespace pr = torvane_port_pack::processors;

// Throws on malformed JSON, so a typing error in a test's own input ends that test with the
// parser's message and the text, and is not mistaken for a wrong rewrite.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text() + ": " + text);
    return std::move(*value);
}

// Flattens a count map to text such as "a=1 b=2 ". The space after the last entry stays, so
// expected strings end in a space, and an empty map gives an empty string.
std::string counts(const pr::CountMap& map) {
    std::string out;
    for (const auto& [name, n] : map) out += name + "=" + std::to_string(n) + " ";
    return out;
}

pr::ProcessorContext context() {
    pr::ProcessorContext c;
    // The one list refers to itself: the pillar processor in x:floors names x:floors again.
    // Following the reference without a limit would never end, and the "without nesting further"
    // case depends on this loop.
    c.processor_lists.emplace("x:floors", parsed(R"({"processors": [
        {"processor_type": "repurposed_structures:pillar_processor", "pillar_processor_list": "x:floors"}]})"));
    // Only this pair of mod id and vanilla key is enabled. A swap processor for moogs with
    // chests/off therefore finds no match and is removed.
    c.enabled_swaps.emplace("moogs", "chests/on");
    // The whole-number weight 2 shows up as 2.0 in the rewritten mobs list.
    c.spawner_presets["rs:mansions"] = {{"minecraft:zombie", 2}};
    c.compat_mods.insert("create");
    return c;
}

struct ListCase {
    const char* name;
    std::string in;
    // The list written compactly, or "unchanged".
    std::string out;
    // Expected text from counts(), empty when no processor was replaced or removed.
    std::string carried;
};

TEST(ProcessorLists, KnownForeignProcessorsAreReplaced) {
    // An object left open after its comma. A case appends the last member and the closing brace,
    // so this text is not valid JSON by itself.
    const auto rs_pillar = std::string(R"({"processor_type": "repurposed_structures:pillar_processor", )");
    // The counts go by the foreign type and include entries that vanish. In the modular compat
    // case "create" is in the context and becomes a reference, "absent" is dropped, and the count
    // is 2 although one processor is left. The x:floors case also counts 2, for the outer pillar
    // and for the one inside the list that was put in its place. A single light level becomes a
    // range with equal ends, so 0 turns into 0 to 0, while 7.5 leaves the whole spawner untouched.
    const ListCase cases[] = {
        {"pillar without a list", R"([{"processor_type": "repurposed_structures:pillar_processor", "height": 3}])",
         R"([{"processor_type":"torvane:pillar","height":3}])", "repurposed_structures:pillar_processor=1 "},
        {"empty pillar list is removed", R"([{"processor_type": "moogs_structures:pillar_processor",
            "pillar_processor_list": "minecraft:empty", "a": 1}])",
         R"([{"processor_type":"torvane:pillar","a":1}])", "moogs_structures:pillar_processor=1 "},
        {"a tag or a list the jar lacks is removed", "[" + rs_pillar + R"("pillar_processor_list": "#x:t"}, )" +
            rs_pillar + R"("pillar_processor_list": "floors"}])",
         R"([{"processor_type":"torvane:pillar"},{"processor_type":"torvane:pillar"}])",
         "repurposed_structures:pillar_processor=2 "},
        {"an empty inline list", "[" + rs_pillar + R"("pillar_processor_list": []}])",
         R"([{"processor_type":"torvane:pillar","pillar_processor_list":{"processors":[]}}])",
         "repurposed_structures:pillar_processor=1 "},
        {"the jar's own list, rewritten without nesting further", "[" + rs_pillar + R"("pillar_processor_list": "x:floors"}])",
         R"([{"processor_type":"torvane:pillar","pillar_processor_list":{"processors":[{"processor_type":"torvane:pillar"}]}}])",
         "repurposed_structures:pillar_processor=2 "},
        {"type in another case", R"([{"processor_type": "Repurposed_structures:pillar_processor"}])", "unchanged", ""},
        {"structure void and sky view", R"([{"processor_type": "repurposed_structures:structure_void_processor", "x": 1},
            {"processor_type": "repurposed_structures:mineshaft_sky_view_processor", "y": 2}])",
         R"([{"processor_type":"minecraft:block_ignore","blocks":["minecraft:structure_void"]},)"
         R"({"processor_type":"torvane:mineshaft_sky_view"}])",
         "repurposed_structures:mineshaft_sky_view_processor=1 repurposed_structures:structure_void_processor=1 "},
        {"loot swaps: an enabled one stays, another goes", R"([
            {"processor_type": "moogs_structures:vanilla_loot_swap_processor", "modid": "moogs", "vanilla_key": "chests/on"},
            {"processor_type": "moogs_structures:vanilla_loot_swap_processor", "modid": "moogs", "vanilla_key": "chests/off"}])",
         R"([{"processor_type":"moogs_structures:vanilla_loot_swap_processor","modid":"moogs","vanilla_key":"chests/on"}])",
         "moogs_structures:vanilla_loot_swap_processor=1 "},
        {"a vault without loot table", R"([{"processor_type": "moogs_structures:vault_randomizing_processor"}])", "unchanged", ""},
        {"modular compat by mod", R"([{"processor_type": "ctov:modular_compat", "modid": "create", "reference": "x:c"},
            {"processor_type": "ctov:modular_compat", "modid": "absent"}])",
         R"([{"processor_type":"lithostitched:reference","processor_lists":"x:c"}])", "ctov:modular_compat=2 "},
        {"a condition's single processor becomes a list", R"([{"processor_type": "lithostitched:condition",
            "else": {"processor_type": "minecraft:nop"}, "then": [{"processor_type": "minecraft:nop"}]}])",
         R"([{"processor_type":"lithostitched:condition","else":[{"processor_type":"minecraft:nop"}],)"
         R"("then":[{"processor_type":"minecraft:nop"}]}])",
         "lithostitched:condition=1 "},
        {"moogs spawner mobs", R"([{"processor_type": "moogs_structures:spawner_randomizing_processor", "delay": 20,
            "spawn_count": 4.5, "weighted_entities": [{"entity": "minecraft:zombie", "nbt": {"Health": 4}, "weight": 3}]}])",
         R"([{"processor_type":"torvane:spawner_mobs","mobs":[{"entity":{"Health":4,"id":"minecraft:zombie"},"weight":3.0}],)"
         R"("delay":20}])",
         "moogs_structures:spawner_randomizing_processor=1 "},
        {"a text weight leaves the spawner", R"([{"processor_type": "moogs_structures:spawner_randomizing_processor",
            "weighted_entities": [{"entity": "minecraft:zombie", "weight": "3"}]}])", "unchanged", ""},
        {"preset spawner with light rules", R"([{"processor_type": "repurposed_structures:spawner_randomizing_processor",
            "rs_spawner_resourcelocation": "rs:mansions", "valid_block_light_level": 0,
            "valid_sky_light_level": {"min_inclusive": 0, "max_inclusive": 7}, "spawner_replacement_block": {"Name": "x"}}])",
         R"([{"processor_type":"torvane:spawner_mobs","mobs":[{"entity":{"id":"minecraft:zombie"},"weight":2.0}],)"
         R"("custom_spawn_rules":{"block_light_limit":{"min_inclusive":0,"max_inclusive":0},)"
         R"("sky_light_limit":{"min_inclusive":0,"max_inclusive":7}},"replacement":{"Name":"x"}}])",
         "repurposed_structures:spawner_randomizing_processor=1 "},
        {"a fractional light level leaves the spawner", R"([{"processor_type": "repurposed_structures:spawner_randomizing_processor",
            "rs_spawner_resourcelocation": "rs:mansions", "valid_block_light_level": 7.5}])", "unchanged", ""},
        {"an unknown preset leaves the spawner", R"([{"processor_type": "repurposed_structures:spawner_randomizing_processor",
            "rs_spawner_resourcelocation": "rs:none"}])", "unchanged", ""},
    };
    const auto c = context();
    for (const auto& test : cases) {
        // A new map for each row, since the rewrite adds to the counts it is given and earlier
        // rows would otherwise leak into the comparison.
        pr::CountMap carried;
        const auto in = parsed(test.in);
        // The result is a separate list next to the flag. The input is const and keeps its
        // original content, which the comparison below needs for rows marked "unchanged".
        auto [out, changed] = pr::rewrite_processor_list(*in.as_array(), c, carried, false);
        // For such a row the expected text is the input itself written compactly, because the raw
        // text in the table has spaces and line breaks that the writer leaves out.
        const bool unchanged = test.out == "unchanged";
        // The flag is checked apart from the text, so a rewrite that returns equal content but
        // claims a change fails too.
        EXPECT_EQ(changed, !unchanged) << test.name;
        EXPECT_EQ(json::to_string(json::Value(out)), unchanged ? json::to_string(in) : test.out) << test.name;
        EXPECT_EQ(counts(carried), test.carried) << test.name;
    }
}

// One processor of each kind grows into a rule processor with one rule per block state. Unlike the
// vault in the table above, this one names a loot table, and that is what makes it convertible.
TEST(ProcessorLists, TrialSpawnerAndVaultRules) {
    pr::CountMap carried;
    const auto in = parsed(R"([{"processor_type": "moogs_structures:trial_spawner_randomizing_processor", "normal_config": "x:n"},
        {"processor_type": "moogs_structures:vault_randomizing_processor", "loot_table": "x:v"}])");
    auto [out, changed] = pr::rewrite_processor_list(*in.as_array(), context(), carried, false);
    // Stops the test here on a wrong size, because the lines below index both elements.
    ASSERT_EQ(out.size(), 2u);
    // Two ominous values times six spawner states make 12 rules.
    EXPECT_EQ(out[0].find("rules")->as_array()->size(), 12u);
    // Only the config member ends up in the data; the processor_type of the source entry is not
    // carried into it.
    EXPECT_EQ(json::to_string(*(*out[0].find("rules")->as_array())[0].find("block_entity_modifier")->find("data")),
              R"({"normal_config":"x:n"})");
    // Four facings, two ominous values and four vault states: 4 * 2 * 4 = 32.
    EXPECT_EQ(out[1].find("rules")->as_array()->size(), 32u);
    // The count goes up once per source processor, not once per generated rule.
    EXPECT_EQ(counts(carried), "moogs_structures:trial_spawner_randomizing_processor=1 "
                               "moogs_structures:vault_randomizing_processor=1 ");
}

TEST(ProcessorLists, VisitorsReachPoolsAndListsAndRenameRuleTestsOnce) {
    // The first element names its list by id, and the second holds an inline list one level
    // deeper, inside an element that has its own elements.
    auto pool = parsed(R"({"elements": [{"element": {"processors": "x:p"}},
        {"element": {"elements": [{"processors": {"processors": [{"processor_type": "repurposed_structures:mineshaft_sky_view_processor"}]}}]}}]})");
    const auto c = context();
    pr::CountMap carried;
    int visits = 0;
    // The walk hands over the value under "processors" by reference, so the callback can rewrite
    // it in place inside the pool. The result is true here because the inline list was changed.
    EXPECT_TRUE(pr::for_each_processor_ref("template_pool", pool, [&](json::Value& v) {
        ++visits;
        return pr::rewrite_processor_refs(v, c, carried);
    }));
    // One visit for the id "x:p" and one for the nested inline list.
    EXPECT_EQ(visits, 2);
    // The inline list keeps its {"processors": [...]} wrapper; only the content of the array is
    // replaced.
    EXPECT_EQ(json::to_string(*(*pool.find("elements")->as_array())[1].find("element")),
              R"({"elements":[{"processors":{"processors":[{"processor_type":"torvane:mineshaft_sky_view"}]}}]})");
    // This callback would report a change for whatever it received, so false shows that the kind
    // "structure" offers nothing to visit, even with a pool that does hold references.
    EXPECT_FALSE(pr::for_each_processor_ref("structure", pool, [](json::Value&) { return true; }));

    // The type to rename sits inside a rule's input_predicate, below the processor itself, so a
    // look at processor_type alone would not find it.
    auto list = parsed(R"({"processors": [{"processor_type": "minecraft:rule", "rules": [{"input_predicate":
        {"predicate_type": "repurposed_structures:y_value_pos_rule_test"}}]}]})");
    pr::CountMap tests;
    EXPECT_TRUE(pr::for_each_processor_ref("processor_list", list, [&](json::Value& v) { return pr::rename_rule_tests(v, tests); }));
    EXPECT_NE(json::to_string(list).find(R"("predicate_type":"torvane:y_value")"), std::string::npos);
    // A second pass finds only the new name. It must return false and leave the count at 1, which
    // makes repeated runs harmless to the totals.
    EXPECT_FALSE(pr::rename_rule_tests(list, tests));
    EXPECT_EQ(counts(tests), "repurposed_structures:y_value_pos_rule_test=1 ");
}

// Acceptance depends on the members and not just on the type name. A reference is refused as soon
// as its array holds a tag such as "#b", yet the empty string and the number 1 do not rule it out.
// A condition needs an if_true that is not null, where an empty object is enough. Types outside
// the known set, such as lithostitched:other, are refused.
TEST(ProcessorLists, LithostitchedContainersTheGameRuns) {
    struct Case {
        const char* processor;
        bool supported;
    };
    const Case cases[] = {
        {R"({"processor_type": "lithostitched:reference", "processor_lists": ""})", true},
        {R"({"processor_type": "lithostitched:reference", "processor_lists": ["a", 1]})", true},
        {R"({"processor_type": "lithostitched:reference", "processor_lists": ["a", "#b"]})", false},
        {R"({"processor_type": "lithostitched:condition", "if_true": null})", false},
        {R"({"processor_type": "lithostitched:condition", "if_true": {}})", true},
        {R"({"processor_type": "lithostitched:set_block", "state_provider": {"type": "minecraft:simple_state_provider"}})", true},
        {R"({"processor_type": "lithostitched:block_swap", "blocks": []})", false},
        {R"({"processor_type": "lithostitched:apply_random", "processor_lists": [{"data": "#x"}]})", false},
        {R"({"processor_type": "lithostitched:apply_random", "processor_lists": []})", true},
        {R"({"processor_type": "lithostitched:discard_input"})", true},
        {R"({"processor_type": "lithostitched:other"})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pr::accept_lithostitched_processor(parsed(c.processor)), c.supported) << c.processor;
    // One entry points to a list by id and the other carries it inline. Only the inline one counts
    // as nested, since an id has no content here to walk into.
    auto random = parsed(R"({"processor_type": "lithostitched:apply_random", "processor_lists": [{"data": "x:id"}, {"data": [1]}]})");
    ASSERT_EQ(pr::lithostitched_nested_lists(random).size(), 1u);
    EXPECT_EQ(json::to_string(*pr::lithostitched_nested_lists(random)[0]), "[1]");
}

// The old item arrays are positional and the new members are keyed by slot. Hands run mainhand,
// offhand; armour runs feet, legs, chest, head. Empty item objects produce no slot.
TEST(MobEquipment, ListsBecomeSlotMaps) {
    struct Case {
        const char* name;
        const char* entity;
        const char* out;
        bool changed;
    };
    // In the armour row, items 2 and 3 become chest and head and the fifth is ignored. Of the
    // chances, 1 goes to feet and 0 to legs, "x" is no number and is skipped, and 0.0850001 is
    // close enough to the default 0.085 to be left out as well. An existing equipment member that
    // is neither null nor usable blocks the conversion, so that the items are not lost.
    const Case cases[] = {
        {"hands with the default chance left out",
         R"({"HandItems": [{"id": "minecraft:iron_sword", "count": 1}, {}], "HandDropChances": [0.085, 0.5], "id": "minecraft:zombie"})",
         R"({"id":"minecraft:zombie","equipment":{"mainhand":{"id":"minecraft:iron_sword","count":1}},"drop_chances":{"offhand":0.5}})",
         true},
        {"armour by slot, extra elements ignored",
         R"({"ArmorItems": [{}, {}, {"id": "c"}, {"id": "h"}, {"id": "extra"}], "ArmorDropChances": [1, 0, "x", 0.0850001]})",
         R"({"equipment":{"chest":{"id":"c"},"head":{"id":"h"}},"drop_chances":{"feet":1,"legs":0}})", true},
        {"nothing to convert", R"({"id": "minecraft:zombie"})", R"({"id":"minecraft:zombie"})", false},
        {"an equipment member of another kind keeps the items",
         R"({"HandItems": [{"id": "a"}], "equipment": 3})", R"({"HandItems":[{"id":"a"}],"equipment":3})", false},
        {"a null equipment is replaced", R"({"equipment": null, "HandItems": [{"id": "a"}]})",
         R"({"equipment":{"mainhand":{"id":"a"}}})", true},
    };
    for (const auto& c : cases) {
        auto entity = parsed(c.entity);
        // Works in place, so the call has to run before the entity is written out for the
        // comparison.
        EXPECT_EQ(pr::convert_mob_equipment(entity), c.changed) << c.name;
        EXPECT_EQ(json::to_string(entity), c.out) << c.name;
    }
    // The second potential has no data member and has to pass through untouched without stopping
    // the conversion.
    auto config = parsed(R"({"spawn_potentials": [{"data": {"entity": {"HandItems": [{"id": "a"}]}}}, {"weight": 1}]})");
    EXPECT_TRUE(pr::convert_spawn_potential_entities(config));
    EXPECT_EQ(json::to_string(config), R"({"spawn_potentials":[{"data":{"entity":{"equipment":{"mainhand":{"id":"a"}}}}},{"weight":1}]})");
}

}  // namespace

namespace {

// The zip covers both what is gathered and what is passed over. A path gives the id:
// data/rs/worldgen/processor_list/mansion/floors.json becomes rs:mansion/floors.
TEST(ProcessorContext, GathersListsPresetsAndSwapsFromTheJar) {
    support::TempDir dir;
    const auto jar = dir / "rs.jar";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the archive is opened. Two entries share the floors.json path, and big.json holds 20 << 20 =
    // 20971520 spaces between brackets, which is valid JSON but too large to be taken in.
    std::ofstream(jar, std::ios::binary) << support::write_zip({
        {"data/rs/worldgen/processor_list/mansion/floors.json", R"({"processors": [1]})"},
        {"data/rs/rs_spawners/mansions.json",
         R"({"mobs": [{"name": "minecraft:zombie", "weight": 2}, {"name": "x", "weight": 0}, {"name": 1, "weight": 1}]})"},
        {"data/rs/rs_spawners/empty.json", "{}"},
        {"data/rs/spawners/mansions.json", R"({"mobs": [{"name": "skipped", "weight": 1}]})"},
        {"data/moogs/moogs_structures/replace_vanilla.json", R"({"presets": [
            {"default_enabled": true, "replacements": [{"vanilla_key": "chests/a"}, {"vanilla_key": 1}]},
            {"default_enabled": "true", "replacements": [{"vanilla_key": "chests/b"}]}]})"},
        {"data/rs/worldgen/processor_list/big.json", "[" + std::string(20u << 20, ' ') + "]"},
        {"data/rs/worldgen/processor_list/after.json", R"({"processors": [{"x": {"processor_type": "ctov:modular_compat",
            "modid": "nested"}}, {"processor_type": "ctov:modular_compat", "modid": "refused"}]})"},
        {"data/rs/worldgen/processor_list/mansion/floors.json", R"({"processors": [2]})"},
        {"data/rs/worldgen/processor_list/bad.json", "{"},
    });
    auto archive = platform::zip::Archive::open(jar);
    ASSERT_TRUE(archive) << archive.error().message();
    // The local variable hides the function context() from above; here the content comes from the
    // jar alone.
    auto context = pr::build_processor_context(*archive);

    std::string lists;
    for (const auto& [id, value] : context.processor_lists) lists += id + "=" + json::to_string(value) + " ";
    // The later of the two floors.json entries wins, giving [2]. The oversized and the malformed
    // file are left out without ending the scan, as rs:after, which follows big.json in the zip,
    // shows.
    EXPECT_EQ(lists, R"(rs:after={"processors":[{"x":{"processor_type":"ctov:modular_compat","modid":"nested"}},)"
                     R"({"processor_type":"ctov:modular_compat","modid":"refused"}]} rs:mansion/floors={"processors":[2]} )");
    // Mobs with weight 0 or a name that is not text are dropped. A preset file without mobs still
    // gets an entry, with an empty list. The data/rs/spawners folder does not count as a preset
    // folder.
    EXPECT_EQ(context.spawner_presets, (std::map<std::string, std::vector<pr::SpawnerMob>>{
                                           {"rs:empty", {}}, {"rs:mansions", {{"minecraft:zombie", 2}}}}));
    // default_enabled must be the boolean true, so the text "true" does not enable chests/b. The
    // namespace in the path supplies the mod id of the pair.
    EXPECT_EQ(context.enabled_swaps, (std::set<std::pair<std::string, std::string>>{{"moogs", "chests/a"}}));

    // The callback decides which of the mod ids mentioned in the gathered lists are kept. "nested"
    // sits in an object below a list entry, so the search has to go deeper than the top level.
    pr::add_compat_mods(context, [](std::string_view mod) { return mod != "refused"; });
    EXPECT_EQ(context.compat_mods, (std::set<std::string>{"nested"}));
}

}  // namespace

namespace {

// The prefix decides what stays, and "minecraft:" with nothing behind it is enough. Nested lists
// are pruned as well, while the processor around them stays even when its list ends up empty.
TEST(ProcessorPruning, OnlyProcessorsTheGameRunsStayAtEveryLevel) {
    struct Case {
        const char* in;
        const char* out;
        bool changed;
        // Entries whose processor_type is absent or not text are counted under an empty name.
        // {"x": 1} and {"processor_type": 3} together give "=2 ".
        const char* dropped;
    };
    const Case cases[] = {
        {R"([{"processor_type": "minecraft:rule"}, {"processor_type": "moogs:thing"}, {"processor_type": "torvane:pillar"}])",
         R"([{"processor_type":"minecraft:rule"},{"processor_type":"torvane:pillar"}])", true, "moogs:thing=1 "},
        {R"({"processors": [{"x": 1}, {"processor_type": "minecraft:"}, {"processor_type": 3}]})",
         R"({"processors":[{"processor_type":"minecraft:"}]})", true, "=2 "},
        {R"([{"processor_type": "torvane:pillar", "pillar_processor_list": {"processors": [{"processor_type": "rs:y"}]}}])",
         R"([{"processor_type":"torvane:pillar","pillar_processor_list":{"processors":[]}}])", true, "rs:y=1 "},
        {R"([{"processor_type": "lithostitched:condition", "if_true": {}, "then": [{"processor_type": "a:b"}],
             "else": [{"processor_type": "minecraft:nop"}]}])",
         R"([{"processor_type":"lithostitched:condition","if_true":{},"then":[],"else":[{"processor_type":"minecraft:nop"}]}])",
         true, "a:b=1 "},
        {R"({"processors": [{"processor_type": "minecraft:gravity"}]})", R"({"processors":[{"processor_type":"minecraft:gravity"}]})",
         false, ""},
        {R"("x:named")", R"("x:named")", false, ""},
    };
    for (const auto& c : cases) {
        auto list = parsed(c.in);
        pr::CountMap dropped;
        // Prunes in place and accepts a bare array, an object with "processors" or a plain id. The
        // id has nothing to prune and is returned as it was.
        EXPECT_EQ(pr::prune_processor_list(list, dropped), c.changed) << c.in;
        EXPECT_EQ(json::to_string(list), c.out) << c.in;
        EXPECT_EQ(counts(dropped), c.dropped) << c.in;
    }
}

}  // namespace
