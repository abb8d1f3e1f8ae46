/*
 * Checks the building blocks that turn foreign processor data into game data: expanding block
 * properties into states, writing one rule per state for vaults and trial spawners, converting
 * spawner mobs, and resolving references to processor lists. States come first and the rule
 * builders take them as input, so the order of expansion fixes the index at which a rule is found.
 * Results are compared mostly as compact JSON text, which makes member order part of the check.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/processors.hpp"

namespace {

namespace pr = torvane_port_pack::processors;

// Throws on malformed JSON, so bad test input is reported as such and never reaches the code under
// test.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text());
    return std::move(*value);
}

TEST(VaultRules, EveryStateGetsItsLootTableAndKey) {
    const auto states = pr::expand_block_states(pr::vault_properties());
    // The loot table is passed separately beside the source processor, from which the optional
    // keys and the ominous loot table are read.
    const auto rules = pr::vault_rules(states, "minecraft:vault", pr::vault_removed_keys(),
                                       parsed(R"({"type": "x:vault", "loot_table": "x:chests/vault"})"), "x:chests/vault");
    // The checks below use index 31, so a wrong size has to end the test here.
    ASSERT_EQ(rules.size(), 32u);
    // The same state text is expected as the condition and as the output. A rule leaves the block
    // state as it is and changes only the block entity.
    const std::string state = R"({"id":"minecraft:vault","properties":{"facing":"north","ominous":"false","vault_state":"inactive"}})";
    EXPECT_EQ(json::to_string(rules[0]),
              R"({"input_predicate":{"predicate_type":"minecraft:blockstate_match","block_state":)" + state +
                  R"(},"location_predicate":{"predicate_type":"minecraft:always_true"},"output_state":)" + state +
                  R"(,"block_entity_modifier":{"type":"torvane:edit","remove":["server_data","shared_data"],)"
                  R"("data":{"config":{"loot_table":"x:chests/vault","key_item":{"id":"minecraft:trial_key","count":1}}}}})");
    // The last rule holds the last value of each property, which pins down both ends of the
    // expansion order.
    EXPECT_EQ(json::to_string(*rules[31].find("output_state")),
              R"({"id":"minecraft:vault","properties":{"facing":"east","ominous":"true","vault_state":"ejecting"}})");
    int ominous = 0;
    for (const auto& r : rules) {
        const auto& config = *r.find("block_entity_modifier")->find("data")->find("config");
        const bool is_ominous = *r.find("output_state")->find("properties")->find("ominous") == json::Value("true");
        ominous += is_ominous;
        // Without key settings in the source, the key follows the ominous property of the state.
        EXPECT_EQ(*config.find("key_item")->find("id"),
                  json::Value(is_ominous ? "minecraft:ominous_trial_key" : "minecraft:trial_key"));
        // The source names no ominous loot table, so ominous states fall back to the normal one.
        EXPECT_EQ(*config.find("loot_table"), json::Value("x:chests/vault"));
    }
    // Half of the 32 states. Without this count the loop would also pass if no state were ominous.
    EXPECT_EQ(ominous, 16);

    // key_item is a number here and cannot name an item, so the default key is used in its place.
    // The ominous settings are valid text and are taken over.
    const auto own = pr::vault_rules(states, "minecraft:vault", pr::vault_removed_keys(),
                                     parsed(R"({"loot_table": "a", "key_item": 3, "ominous_loot_table": "b",
                                                "ominous_key_item": "k"})"), "a");
    const auto key_of = [](const json::Value& r) {
        return json::to_string(*r.find("block_entity_modifier")->find("data")->find("config"));
    };
    // Index 0 is the plain state and index 1 its ominous twin, because ominous is the property
    // that changes fastest.
    EXPECT_EQ(key_of(own[0]), R"({"loot_table":"a","key_item":{"id":"minecraft:trial_key","count":1}})");
    EXPECT_EQ(key_of(own[1]), R"({"loot_table":"b","key_item":{"id":"k","count":1}})");
}

TEST(BlockStates, ExpandOnePropertyAtATime) {
    const auto six = pr::expand_block_states({{"a", {"x", "y"}}, {"n", {"1", "2", "3"}}});
    std::string order;
    for (const auto& state : six) order += state.at("a") + state.at("n") + " ";
    // The property given last changes fastest: a stays at x while n runs through 1, 2, 3, and then
    // a moves on to y. That makes 2 * 3 = 6 states.
    EXPECT_EQ(order, "x1 x2 x3 y1 y2 y3 ");
    // Adding a property multiplies the number of states by the number of values, so having no
    // states to start from, or no values to add, leaves none.
    EXPECT_TRUE(pr::expand_block_states({}, {"a", {"x"}}).empty());
    EXPECT_TRUE(pr::expand_block_states({{}}, {"a", {}}).empty());
    // A property that a state already has is overwritten, not kept next to the new value.
    EXPECT_EQ(pr::expand_block_states({{{"a", "old"}}}, {"a", {"new"}}), (std::vector<pr::StateProperties>{{{"a", "new"}}}));
}

TEST(TrialSpawnerRules, TwelveStatesEachWithTheData) {
    const auto states = pr::expand_block_states(pr::trial_spawner_properties());
    const auto data = parsed(R"({"normal_config": "x:normal", "ominous_config": "x:ominous"})");
    const auto rules = pr::trial_spawner_rules(states, "minecraft:trial_spawner", pr::trial_spawner_removed_keys(), data);
    ASSERT_EQ(rules.size(), 12u);
    // Index 1 differs from index 0 only in ominous, so this also fixes the order in which the
    // properties are expanded.
    EXPECT_EQ(json::to_string(*rules[1].find("input_predicate")->find("block_state")),
              R"({"id":"minecraft:trial_spawner","properties":{"ominous":"true","trial_spawner_state":"inactive"}})");
    // The data object is taken over as a whole, where the vault rules build a config member from
    // single settings.
    EXPECT_EQ(json::to_string(*rules[11].find("block_entity_modifier")),
              R"({"type":"torvane:edit","remove":["server_data","shared_data","spawn_data","cooldown_end_at_tick",)"
              R"("next_mob_spawns_at"],"data":{"normal_config":"x:normal","ominous_config":"x:ominous"}})");
}

// The weight is written as a floating-point number, so 3 becomes 3.0. The entity name wins over an
// id inside nbt: "old" is replaced where it stands, and without one the id is added after the
// other members. Nbt given as text is ignored, but a weight given as text or an entity that is not
// text voids the entry.
TEST(SpawnerMobs, WeightedEntitiesBecomeMobEntries) {
    struct Case {
        const char* entry;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {R"({"entity": "minecraft:zombie", "weight": 3})", R"({"entity":{"id":"minecraft:zombie"},"weight":3.0})"},
        {R"({"entity": "minecraft:husk", "weight": 2.5, "nbt": {"id": "old", "Health": 4}})",
         R"({"entity":{"id":"minecraft:husk","Health":4},"weight":2.5})"},
        {R"({"entity": "a", "weight": 1, "nbt": {"Health": 4}})", R"({"entity":{"Health":4,"id":"a"},"weight":1.0})"},
        {R"({"entity": "a", "weight": 1, "nbt": "{Health: 4}"})", R"({"entity":{"id":"a"},"weight":1.0})"},
        {R"({"entity": "a", "weight": "3"})", std::nullopt},
        {R"({"entity": 7, "weight": 3})", std::nullopt},
        {R"({"weight": 3})", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = pr::spawner_mob_entry(parsed(c.entry));
        // Turns the result into optional text, so that "no entry" and a wrong entry both show up
        // in a single comparison.
        EXPECT_EQ(got ? std::optional(json::to_string(*got)) : std::nullopt, c.out) << c.entry;
    }
    // A name and a weight that are already typed cannot fail to convert, so the value is returned
    // without an optional.
    EXPECT_EQ(json::to_string(pr::table_mob_entry("minecraft:cave_spider", 5)),
              R"({"entity":{"id":"minecraft:cave_spider"},"weight":5.0})");
}

TEST(ProcessorListReferences, ResolveInlineOrByIdButNotByTag) {
    // Ids are stored with their namespace. The four values cover the two accepted shapes, an
    // object with a processors array and a bare array, and two that hold no list.
    const std::map<std::string, json::Value> lists = {
        {"minecraft:village/houses", parsed(R"({"processors": [{"processor_type": "a"}]})")},
        {"x:bare", parsed(R"([{"processor_type": "b"}])")},
        {"x:empty", parsed(R"({"other": []})")},
        {"x:number", parsed("3")},
    };
    struct Case {
        const char* reference;
        std::optional<std::string> out;
    };
    // An id without a namespace is looked up under minecraft, so village/houses finds the first
    // list. A tag gives nothing even though the id behind the # exists, and an inline object is
    // refused when its processors member is no array.
    const Case cases[] = {
        {R"("village/houses")", R"([{"processor_type":"a"}])"},
        {R"("minecraft:village/houses")", R"([{"processor_type":"a"}])"},
        {R"("x:bare")", R"([{"processor_type":"b"}])"},
        {R"({"processors": [1]})", "[1]"},
        {R"([2])", "[2]"},
        {R"("#minecraft:village/houses")", std::nullopt},
        {R"("x:empty")", std::nullopt},
        {R"("x:number")", std::nullopt},
        {R"("x:missing")", std::nullopt},
        {R"("")", std::nullopt},
        {R"({"processors": {}})", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = pr::resolve_processor_list_ref(parsed(c.reference), lists);
        EXPECT_EQ(got ? std::optional(json::to_string(json::Value(*got))) : std::nullopt, c.out) << c.reference;
    }
}

}  // namespace
