/*
 * Tests the conversion of loot conditions, loot tables and advancements, and the renaming of chain
 * values. Larger cases come from JSON fixture files: fixture loads one, and run_fixture converts
 * each case in place and compares the printed result. Smaller cases are written inline and
 * compared as compact text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/carry_loot.hpp"

namespace {

namespace carry = torvane_port_pack::carry;

// CONVERT_FIXTURE must be defined by the build as the fixture directory. A file that can't be
// opened leaves the text empty, which fails to parse and throws with the file's name.
json::Value fixture(const std::string& name) {
    std::ifstream in(std::string(CONVERT_FIXTURE) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    auto value = json::parse(text.str());
    if (!value) throw std::runtime_error(name + ": " + value.error().text());
    return std::move(*value);
}

// Each case of the file is converted and written out; the pretty text shows
// member order too. `changed`, where a case gives it, is the converter's answer.
void run_fixture(const std::string& file, const std::function<bool(json::Value&)>& convert) {
    json::Value cases = fixture(file);
    for (auto& c : *cases.as_array()) {
        const std::string name = c.find("name")->as_string()->str();
        // The converter changes its argument, so it gets a value of its own, not the case's `in`
        // member.
        json::Value value = *c.find("in");
        const bool changed = convert(value);
        EXPECT_EQ(carry::pretty_json(value), carry::pretty_json(*c.find("out"))) << file << ": " << name;
        // Cases without `changed` are judged by their output alone.
        if (const auto* expected = c.find("changed")) {
            EXPECT_EQ(changed, *expected->as_bool()) << file << ": " << name;
        }
    }
}

TEST(LootConditions, ConvertByKindWithTheirEntityPredicates) {
    // The converter's result isn't used here, so the wrapper answers true. A `changed` of false in
    // this fixture would therefore fail.
    run_fixture("loot_condition.json", [](json::Value& v) {
        carry::convert_loot_condition(v);
        return true;
    });
}

TEST(Advancements, EnterBlockCriteriaTakeBlocks) {
    run_fixture("advancement.json", [](json::Value& v) { return carry::upgrade_advancement(v); });
}

TEST(LootTables, ConditionsFunctionsAndNumberProvidersConvert) {
    run_fixture("loot_table.json", [](json::Value& v) {
        carry::convert_loot_table(v);
        return true;
    });
}

TEST(LootTables, ConvertsWithinAParsedDocument) {
    // A parsed tree keeps its parts in one store; converting must leave a tree
    // that owns what it changed.
    auto table = json::parse(R"({"pools": [{"rolls": {"min": 1, "max": 2},
        "entries": [{"type": "minecraft:item", "name": "minecraft:chain", "conditions": [{"condition": "a"}]}]}]})");
    ASSERT_TRUE(table);
    // A `conditions` list of one becomes a single `condition` object with `type` as its key, and
    // the min/max pair gains a uniform `type` after its members.
    carry::convert_loot_table(*table);
    EXPECT_TRUE(carry::rename_chain_values(*table));
    // Copied after both changes, so the text printed from the copy shows that it holds the
    // converted parts.
    json::Value copy = *table;
    EXPECT_EQ(json::to_string(copy), R"({"pools":[{"rolls":{"min":1,"max":2,"type":"minecraft:uniform"},)"
                                     R"("entries":[{"type":"minecraft:item","name":"minecraft:iron_chain","condition":{"type":"a"}}]}]})");
}

TEST(ChainValues, OnlyWholeValuesAreRenamed) {
    auto value = json::parse(R"({"minecraft:chain": ["chain", "minecraft:chain", {"k": "minecraft:chains"}]})");
    ASSERT_TRUE(value);
    // Only a string value equal to `minecraft:chain` changes. The key of the same name, the bare
    // `chain` and the longer `minecraft:chains` stay.
    EXPECT_TRUE(carry::rename_chain_values(*value));
    EXPECT_EQ(json::to_string(*value), R"({"minecraft:chain":["chain","minecraft:iron_chain",{"k":"minecraft:chains"}]})");
    EXPECT_FALSE(carry::rename_chain_values(*value));
}

}  // namespace
