/*
 * Tests how a block is matched to a vanilla template from its blockstate, and the helpers for
 * property names, boolean sides, chain model paths and name links. Blockstates are written as JSON
 * text and parsed in place, so each case shows the whole input that decides its result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/carry_blocks.hpp"

namespace {

namespace carry = torvane_port_pack::carry;

// Throws when the text doesn't parse, so a mistyped literal fails its test with the parser's
// message instead of giving a misleading result.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text());
    return std::move(*value);
}

// A blockstate whose one variant key sets the given properties.
std::string variant_of(const std::string& key) { return R"({"variants": {")" + key + R"(": {"model": "x"}}})"; }

TEST(VanillaBlockChoice, PicksTheTemplateByPropertiesThenName) {
    // Shared by the pane, fence and bars cases: with equal properties only the block name can
    // separate them. The pane gets glass_pane, while bars ends up with oak_fence like the fence.
    const std::string sides = "east=false,north=false,south=false,waterlogged=false,west=false";
    struct Case {
        const char* block;
        std::string blockstate;
        std::optional<std::string> expected;
    };
    // An exact property fit outweighs the name: ruby_furnace with only `facing` gets
    // carved_pumpkin, and ruby_oven gets furnace because it also has `lit`. The two walls differ
    // only in the value of `north`: "true" leads to vine, "low" to cobblestone_wall. A property
    // set that fits no template gives nullopt.
    const Case cases[] = {
        {"ruby_pane", variant_of(sides), "minecraft:glass_pane"},
        {"ruby_fence", variant_of(sides), "minecraft:oak_fence"},
        {"ruby_bars", variant_of(sides), "minecraft:oak_fence"},
        {"ruby_lamp", R"({"variants": {"": {"model": "x"}}})", "minecraft:redstone_lamp"},
        {"ruby_block", "{}", "minecraft:stone"},
        {"ruby_oven", variant_of("facing=north,lit=true"), "minecraft:furnace"},
        {"ruby_furnace", variant_of("facing=north"), "minecraft:carved_pumpkin"},
        {"ruby_log", variant_of("axis=y"), "minecraft:oak_log"},
        {"ruby_wall", R"({"multipart": [{"when": {"north": "true", "up": "true"}},
            {"when": {"east": "low", "south": "none", "west": "tall", "waterlogged": "false"}}]})",
         "minecraft:vine"},
        {"ruby_wall", R"({"multipart": [{"when": {"north": "low", "up": "true"}},
            {"when": {"east": "low", "south": "none", "west": "tall", "waterlogged": "false"}}]})",
         "minecraft:cobblestone_wall"},
        {"ruby_thing", variant_of("power=3"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(carry::choose_vanilla_block(c.block, parsed(c.blockstate)), c.expected) << c.block << " " << c.blockstate;
}

TEST(VanillaBlockChoice, AnExactFirstRowStaysAndTiesKeepTheEarlier) {
    const auto rows = carry::block_template_rows();
    // rows[12] is row 13 counted from zero, and subspan(13) begins right after it, so the starting
    // row isn't among its own rivals.
    const std::set<std::string> facing{"facing"};
    // Row 13 (carved pumpkin) fits "facing" exactly; a later furnace row has one extra.
    EXPECT_EQ(carry::best_block_template("ruby_furnace", facing, rows[12], rows.subspan(13)).block,
              "minecraft:carved_pumpkin");
    // Both names end in `_slab` and both rows have the same property, so neither is better and the
    // first must stay.
    const carry::TemplateRow a{"x", "m:one_slab"}, b{"x", "m:two_slab"};
    const carry::TemplateRow later[] = {b};
    EXPECT_EQ(carry::best_block_template("ruby_slab", {"x"}, a, later).block, "m:one_slab");
}

TEST(BlockstateProperties, NamesAndBooleanSidesComeFromVariantsAndConditions) {
    // A variant key is split at commas and each part is cut at its first `=`: "a=b=c,,x" gives `a`
    // and `x`, and the empty part gives nothing. OR and AND are opened one level down, so `deep`,
    // inside a second OR, is absent.
    auto names = carry::blockstate_property_names(parsed(R"({
        "variants": {"facing=north,half=top": {}, "half=bottom,facing=south": {}, "": {}, "a=b=c,,x": {}},
        "multipart": [{"when": {"OR": [{"north": "true"}, {"east": "low", "OR": [{"deep": "1"}]}]}},
                      {"when": {"AND": [{"south": "!true|false"}], "up": "false"}}, {"apply": {}}]})"));
    EXPECT_EQ(names, (std::set<std::string>{"a", "east", "facing", "half", "north", "south", "up", "x"}));

    constexpr std::string_view south[] = {"south"}, east[] = {"east"}, north[] = {"north"};
    // A value may be negated with `!` or list alternatives with `|`. "!true|false" still counts as
    // boolean, "none|low" doesn't.
    const auto negated = parsed(R"({"multipart": [{"when": {"south": "!true|false", "east": "none|low"}}]})");
    EXPECT_TRUE(carry::uses_boolean_sides(south, negated));
    EXPECT_FALSE(carry::uses_boolean_sides(east, negated));
    EXPECT_TRUE(carry::uses_boolean_sides(north, parsed(variant_of("north=true"))));
    EXPECT_FALSE(carry::uses_boolean_sides(north, parsed(variant_of("north=tall"))));
}

TEST(ChainModels, OnlyTheChainModelPathsMove) {
    // A path without a namespace counts as minecraft and gains the prefix. Another namespace, a
    // longer path such as `block/chains`, and a member's key stay as they are.
    auto model = parsed(R"({"parent": "block/chain", "textures": {"a": "minecraft:block/chain", "b": "other:block/chain",
        "c": "block/chains", "d": "minecraft:item/chain"}, "block/chain": 1})");
    EXPECT_TRUE(carry::rename_chain_models(model));
    EXPECT_EQ(json::to_string(model),
              R"({"parent":"minecraft:block/iron_chain","textures":{"a":"minecraft:block/iron_chain",)"
              R"("b":"other:block/chain","c":"block/chains","d":"minecraft:item/iron_chain"},"block/chain":1})");
    // The new paths no longer match, so a second run reports no change.
    EXPECT_FALSE(carry::rename_chain_models(model));
}

TEST(ReachableNames, FromRootsOnlyThroughLinks) {
    using Links = std::map<std::string, std::set<std::string>>;
    // A root is a name that no other name links to, and it isn't part of the result: here `a` is
    // left out.
    EXPECT_EQ(carry::reachable_names(Links{{"a", {"b"}}, {"b", {"c"}}}), (std::set<std::string>{"b", "c"}));
    // In a closed loop each name is linked to, so there is no root to start from and nothing is
    // reached.
    EXPECT_TRUE(carry::reachable_names(Links{{"a", {"b"}}, {"b", {"a"}}}).empty());
    EXPECT_TRUE(carry::reachable_names(Links{{"alone", {}}}).empty());
    // The loop between x and y is entered from r, and the walk must still end, listing each once.
    EXPECT_EQ(carry::reachable_names(Links{{"r", {"x"}}, {"x", {"y"}}, {"y", {"x"}}}), (std::set<std::string>{"x", "y"}));
}

}  // namespace
