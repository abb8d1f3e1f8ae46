/*
 * Builds small facts documents as JSON text and checks two answers drawn from them: which vanilla
 * block serves as template for a modded one, and under what condition a block drops a given item.
 * `state` writes one state object, `powered` joins many of them into a block, and `facts` wraps
 * blocks into a document and parses it. The texts are glued together unescaped, so a slip in a
 * fixture shows up as a thrown parse error rather than as a failed expectation. The drop tests
 * decode a lone block and need no facts document.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "torvane-port-pack/oracle.hpp"

namespace {

namespace oracle = torvane_port_pack::oracle;

// `collision` and `drops` are spliced in as raw JSON, so a text value must bring its own quotes:
// R"("full")" gives a string, while plain 0 gives a number.
std::string state(const std::string& collision, int emission = 0, const std::string& drops = "{}",
                  bool requires_tool = false) {
    return R"({"hardness": 2, "emission": )" + std::to_string(emission) + R"(, "requires_tool": )" +
           (requires_tool ? "true" : "false") + R"(, "map_color_id": 3, "sound": "wood", "outline": "box", "collision": )" +
           collision + R"(, "drops": )" + drops + "}";
}

// A block with one property "power" of `n` values; `shape(i)` gives each state's collision.
std::string powered(const std::string& first_class, int n, float speed, const std::function<std::string(int)>& shape,
                    const std::function<int(int)>& light = [](int) { return 0; }) {
    std::string values, states;
    for (int i = 0; i < n; ++i) {
        values += (i ? ", \"" : "\"") + std::to_string(i) + "\"";
        states += (i ? ", \"power=" : "\"power=") + std::to_string(i) + "\": " + state(shape(i), light(i));
    }
    // The class list is `first_class` followed by StairBlock, so a block with a ruby class still
    // has a vanilla ancestor to be matched by. The default state is "power=0", which needs `n` to
    // be at least 1.
    return R"({"class": [")" + first_class + R"(", "net.minecraft.world.level.block.StairBlock"], "properties": {"power": [)" +
           values + R"(]}, "default": "power=0", "item": "x", "explosion_resistance": 0.6, "friction": 0.6, "speed_factor": )" +
           std::to_string(speed) + R"(, "jump_factor": 1, "states": {)" + states + "}}";
}

// `blocks` is a comma-separated run of members without outer braces. Throwing lets the helper
// return plain Facts, and the parse error's text ends up in the test's output.
oracle::Facts facts(const std::string& blocks) {
    auto read = oracle::parse_facts(R"({"blocks": {)" + blocks + R"(}, "items": {}})");
    if (!read) throw std::runtime_error(read.error().text());
    return std::move(*read);
}

// Acceptance test for template ids that turns none down; the calls below swap in stricter ones.
const auto every = [](std::string_view) { return true; };

TEST(BlockTemplates, BestScoringVanillaBlockWithItsNotes) {
    const auto same = [](int) { return std::string(R"("full")"); };
    // States 0, 1 and 2 are open and the other 37 full, against templates that are full
    // throughout. That is where the note's "3 of 40 states" comes from.
    const auto f = facts(R"("ruby:stairs": )" + powered("ruby.RubyStairs", 40, 0.4f, [](int i) {
                             return std::string(i < 3 ? R"("open")" : R"("full")");
                         }) +
                         R"(, "minecraft:oak_stairs": )" + powered("net.minecraft.world.level.block.StairBlock", 40, 1, same) +
                         R"(, "minecraft:acacia_stairs": )" + powered("net.minecraft.world.level.block.StairBlock", 40, 1, same) +
                         R"(, "minecraft:a_mod_subclass": )" + powered("ruby.Other", 40, 1, same) +
                         R"(, "minecraft:fewer": )" + powered("net.minecraft.world.level.block.StairBlock", 39, 1, same));
    auto got = oracle::block_definition(f, "ruby:stairs", every);
    ASSERT_TRUE(got);
    // Acacia and oak are identical apart from their ids, so this pins the tie: acacia is chosen
    // although oak comes first in the text. The block whose first class is ruby.Other would sort
    // ahead of both, so its absence shows that it was ruled out and did not merely lose.
    EXPECT_EQ(got->template_id, "minecraft:acacia_stairs");
    // The text's 0.6 passes through a float, and widening that to double prints
    // 0.6000000238418579. The expected string depends on this, so changing the field's type would
    // change the output.
    EXPECT_EQ(json::to_string(got->properties), R"({"hardness":2.0,"explosion_resistance":0.6000000238418579,"light":0,)"
                                                R"("requires_tool":false,"friction":0.6000000238418579,"map_color":3})");
    // Vectors compare element by element, so the order of the notes is checked along with their
    // wording.
    EXPECT_EQ(got->notes, (std::vector<std::string>{"speed and jump factors 0.4 1 (template 1 1)",
                                                    "shapes differ from minecraft:acacia_stairs in 3 of 40 states",
                                                    "class ruby.RubyStairs (behaviour beyond net.minecraft.world.level.block.StairBlock)"}));

    // One index answers for every block of the facts.
    const oracle::TemplateIndex index(f);
    // Of the four minecraft blocks only oak and acacia remain: one of the others has a mod class
    // first, and the other has 39 power values instead of 40.
    EXPECT_EQ(index.candidates(f.blocks.at("ruby:stairs")).size(), 2u);
    // Refusing the best match moves the choice on to the next candidate. With all of them refused,
    // as below, there is no definition.
    auto refused = oracle::block_definition(f, index, "ruby:stairs", [](std::string_view id) { return id != "minecraft:acacia_stairs"; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->template_id, "minecraft:oak_stairs");
    EXPECT_FALSE(oracle::block_definition(f, index, "ruby:stairs", [](std::string_view) { return false; }));
    EXPECT_FALSE(oracle::block_definition(f, "ruby:none", every));
}

TEST(BlockTemplates, PerStateLightIsNotedOnce) {
    const auto same = [](int) { return std::string(R"("full")"); };
    // The lamp's light is its state number, 0 to 3, while the hardness and map colour stay the
    // same. Four differing states must still yield a single note.
    const auto f = facts(R"("ruby:lamp": )" + powered("net.minecraft.world.level.block.StairBlock", 4, 1, same,
                                                      [](int i) { return i; }) +
                         R"(, "minecraft:oak_stairs": )" + powered("net.minecraft.world.level.block.StairBlock", 4, 1, same));
    auto got = oracle::block_definition(f, "ruby:lamp", every);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->notes, std::vector<std::string>{"per-state hardness, light or map colour"});
}

TEST(DropConditions, AlwaysWhenOrUnsupported) {
    using Kind = oracle::DropCondition::Kind;
    // Takes the members of a block's `states` object and asks when ruby:gem drops. The other block
    // fields are fillers that let the record decode.
    auto condition = [](const std::string& states) {
        auto read = json::decode_text<oracle::Block>(
            R"({"class": [], "properties": {}, "default": "", "item": "", "explosion_resistance": 0, "friction": 0,
                "speed_factor": 0, "jump_factor": 0, "states": {)" + states + "}}");
        if (!read) throw std::runtime_error(read.error().text());
        return oracle::drop_condition(*read, "ruby:gem");
    };
    // Both have a single drop case "a": in `one` it yields exactly one gem, in `none` nothing.
    const std::string one = R"({"a": {"ruby:gem": 1}})", none = R"({"a": {}})";
    EXPECT_EQ(condition(R"("lit=true": )" + state("0", 0, one) + R"(, "lit=false": )" + state("0", 0, one)),
              (oracle::DropCondition{Kind::Always, "", ""}));
    // North drops the gem when lit and not when unlit, so facing cannot decide the outcome.
    // lit=true fits all three states and becomes the condition.
    EXPECT_EQ(condition(R"("facing=north,lit=true": )" + state("0", 0, one) + R"(, "facing=north,lit=false": )" +
                        state("0", 0, none) + R"(, "facing=south,lit=true": )" + state("0", 0, one)),
              (oracle::DropCondition{Kind::When, "lit", "true"}));
    // A second item beside the gem, or a count of two on the next line, cannot be expressed as a
    // plain condition.
    EXPECT_EQ(condition(R"("lit=true": )" + state("0", 0, R"({"a": {"ruby:gem": 1, "x:y": 1}})")).kind, Kind::Unsupported);
    EXPECT_EQ(condition(R"("lit=true": )" + state("0", 0, R"({"a": {"ruby:gem": 2}})")).kind, Kind::Unsupported);
    // Case "b" drops nothing. That makes the block unsupported when no tool is required, but the
    // same drops count as Always once `requires_tool` is true.
    const std::string both = R"({"a": {"ruby:gem": 1}, "b": {}})";
    EXPECT_EQ(condition(R"("lit=true": )" + state("0", 0, both)).kind, Kind::Unsupported);
    EXPECT_EQ(condition(R"("lit=true": )" + state("0", 0, both, true)).kind, Kind::Always);
    // A gem that drops in no state is reported as Unsupported too; there is no separate kind for
    // it here.
    EXPECT_EQ(condition(R"("lit=true": )" + state("0", 0, none)).kind, Kind::Unsupported);
}

}  // namespace
