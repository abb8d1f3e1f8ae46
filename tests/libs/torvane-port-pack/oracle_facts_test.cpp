/*
 * Checks how the facts document is read: what is accepted, the exact error texts, the defaults,
 * duplicate keys, the nesting limit and the loader's size limit. Records may be written as objects
 * or as positional arrays, and the fixtures use both forms. `block_head` is the start of a
 * positional block, `with_state` completes it with one state, and `with_block` wraps the result
 * into a whole document. `read_as` then reduces the outcome to one string that a table can
 * compare.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/oracle_facts.hpp"

namespace {

namespace oracle = torvane_port_pack::oracle;

// Success and failure share one return type, so a table row needs only a single expected string.
// The facts that were read are dropped.
std::string read_as(const std::string& text) {
    auto facts = oracle::parse_facts(text);
    return facts ? std::string("ok") : facts.error().text();
}

// A valid state object. The emission rows below search it for `"emission": 0` and replace those 13
// characters, so the spelling and spacing of that member must stay as they are.
const std::string state = R"({"hardness": 1.5, "emission": 0, "requires_tool": true, "map_color_id": 11,
    "sound": {"break": "x"}, "outline": [[0, 0, 0, 1, 1, 1]], "collision": null})";
// The first eight of a block's eleven values, without the enclosing brackets. Callers append the
// last three: the set type, the wood type and the states.
const std::string block_head = R"(["net.minecraft.world.level.block.Block"], {}, "", "minecraft:stone", 6, 0.6, 1, 1)";

std::string with_block(const std::string& block) { return R"({"blocks": {"minecraft:stone": )" + block + R"(}, "items": {}})"; }
// Fills places nine and ten with null and puts `s` in as the only state, under an empty key.
std::string with_state(const std::string& s) {
    return with_block("[" + block_head + R"(, null, null, {"": )" + s + "}]");
}

TEST(FactsFile, ReadsByTheRecordRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The block of eight values reports length 10, not 8: places nine and ten may be left out, so
    // the first value really lacking is the eleventh, at index 10. For emission, 255 is the
    // largest value a u8 holds, so 256 and -1 fail on range, while 15.0 fails on type although it
    // is a whole number.
    const Case cases[] = {
        {"empty blocks and items", R"({"blocks": {}, "items": {}})", "ok"},
        {"a final line feed", "{\"blocks\": {}, \"items\": {}}\n", "ok"},
        {"text after", R"({"blocks": {}, "items": {}} x)", "trailing characters at line 1 column 29"},
        {"empty file", "", "EOF while parsing a value at line 1 column 0"},
        {"no items", R"({"blocks": {}})", "missing field `items` at line 1 column 14"},
        {"no blocks", R"({"items": {}})", "missing field `blocks` at line 1 column 13"},
        {"block of eight values", with_block("[" + block_head + "]"),
         "invalid length 10, expected struct Block with 11 elements at line 1 column 115"},
        {"block of eleven values", with_state(state), "ok"},
        {"emission 255", with_state(std::string(state).replace(state.find("\"emission\": 0"), 13, "\"emission\": 255")), "ok"},
        {"emission 256", with_state(std::string(state).replace(state.find("\"emission\": 0"), 13, "\"emission\": 256")),
         "invalid value: integer `256`, expected u8"},
        {"emission -1", with_state(std::string(state).replace(state.find("\"emission\": 0"), 13, "\"emission\": -1")),
         "invalid value: integer `-1`, expected u8"},
        {"emission 15.0", with_state(std::string(state).replace(state.find("\"emission\": 0"), 13, "\"emission\": 15.0")),
         "invalid type: floating point `15.0`, expected u8"},
        {"hardness twice", with_state(R"({"hardness": 1, "hardness": 2})"), "duplicate field `hardness`"},
        {"state as text", with_state(R"("stone")"), "invalid type: string \"stone\", expected struct State"},
        {"a skipped comment key", R"({"//": [{"a": [1]}, {}], "blocks": {}, "items": {}})", "ok"},
        {"a skipped key must be well formed", R"({"//": [{"a": }], "blocks": {}, "items": {}})", "expected value"},
    };
    for (const auto& c : cases) {
        const std::string got = read_as(c.text);
        // An expectation that names a position is compared in full. The others are compared as a
        // prefix, because their line and column depend on the length of the surrounding fixture.
        if (c.expected.find(" at line ") != std::string::npos || c.expected == "ok")
            EXPECT_EQ(got, c.expected) << c.name;
        else
            EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << c.name << ": " << got;
    }
}

TEST(FactsFile, DefaultsOrdersAndComponents) {
    auto facts = oracle::parse_facts(R"({"blocks": {
        "minecraft:stone": [["net.minecraft.world.level.block.Block"], {"b": ["1"], "a": ["x", "y"]}, "a=x,b=1", "minecraft:stone",
            6, 0.6, 1, 0.4, null, "", {}],
        "Zeta:block": [[], {}, "", "", 0, 0, 0, 0, {"name": "iron", "can_open_by_hand": false}, null, {}],
        "minecraft:stone": [["later"], {}, "", "minecraft:stone", 1, 1, 1, 1, null, null, {}]},
      "items": {"ruby:gem": ["ruby.Gem", 64, "common"],
        "ruby:helmet": {"class": "ruby.Helmet", "max_stack_size": 1, "rarity": "rare",
          "components": {"minecraft:max_damage": 1, "minecraft:tool": {}, "minecraft:max_damage": 2},
          "armor": {"slot": "head", "layers": [["a", "b"]]}}},
      "tags": {}})");
    ASSERT_TRUE(facts) << facts.error().text();
    // Iteration runs in byte order, where "Z" sorts before "m". The stone block is given twice in
    // the text but appears once.
    std::string order;
    for (const auto& [id, block] : facts->blocks) order += id + " ";
    EXPECT_EQ(order, "Zeta:block minecraft:stone ");
    const auto& stone = facts->blocks.at("minecraft:stone");
    // The later of two blocks with the same id replaces the earlier one whole, instead of raising
    // the duplicate error that record fields get.
    EXPECT_EQ(stone.class_chain, std::vector<std::string>{"later"});
    EXPECT_FALSE(facts->blocks.at("Zeta:block").wood_type);
    EXPECT_EQ(facts->blocks.at("Zeta:block").block_set_type, (oracle::SetType{"iron", false}));

    // The gem is a positional item of only three values, so everything after the rarity takes its
    // default.
    const auto& gem = facts->items.at("ruby:gem");
    EXPECT_TRUE(gem.components.entries.empty());
    EXPECT_FALSE(gem.armor || gem.block || gem.food || gem.enchantment_value || gem.repair_items);
    const auto& helmet = facts->items.at("ruby:helmet");
    // Three members give two entries: the repeated key keeps its first position but takes the last
    // value, 2.
    ASSERT_EQ(helmet.components.entries.size(), 2u);
    EXPECT_EQ(helmet.components.entries[0].first, "minecraft:max_damage");
    EXPECT_EQ(*helmet.components.find("minecraft:max_damage"), json::Value(2));
    ASSERT_TRUE(helmet.armor);
    // The layer has two of its three values; the third falls back to false. The single-layer text
    // further down lacks its second value, which has no default.
    EXPECT_EQ(helmet.armor->layers, (std::vector<oracle::ArmorLayer>{{"a", "b", false}}));
    EXPECT_EQ(helmet.armor->material, "");
    EXPECT_TRUE(facts->tags.block.empty() && facts->tags.item.empty());

    auto empty_string_wood = oracle::parse_facts(with_block("[" + block_head + R"(, null, "", {}])"));
    ASSERT_TRUE(empty_string_wood) << empty_string_wood.error().text();
    // Here a string stands in the tenth place and the wood type is set, whereas null in that place
    // left Zeta:block without one.
    EXPECT_EQ(empty_string_wood->blocks.at("minecraft:stone").wood_type, std::optional<std::string>(""));
    EXPECT_FLOAT_EQ(empty_string_wood->blocks.at("minecraft:stone").explosion_resistance, 6.0f);

    auto one_layer = oracle::parse_facts(R"({"blocks": {}, "items": {"x:y": ["c", 1, "r", null, null, {}, null, null, null,
        {"slot": "head", "layers": [["a"]]}]}})");
    ASSERT_FALSE(one_layer);
    EXPECT_EQ(one_layer.error().message, "invalid length 1, expected struct ArmorLayer with 3 elements");
}

TEST(FactsFile, NestingStopsAtTheReadersLimit) {
    // Gives `open` nested empty lists: 3 becomes [[[]]].
    auto nested = [](int open) {
        std::string sound(static_cast<std::size_t>(open), '[');
        sound += std::string(static_cast<std::size_t>(open), ']');
        return sound;
    };
    // Facts, blocks, the block's array, states and the state object take five levels.
    const auto deep = [&](int sound_levels) {
        return with_block("[" + block_head + R"(, null, null, {"": {"hardness": 1, "emission": 0, "requires_tool": true,
            "map_color_id": 0, "sound": )" + nested(sound_levels) + R"(, "outline": 0, "collision": 0}}])");
    };
    // Five outer levels plus 122 in `sound` make 127, the deepest that reads. One more makes 128
    // and fails.
    EXPECT_EQ(read_as(deep(122)), "ok");
    EXPECT_EQ(oracle::parse_facts(deep(123)).error().message, "recursion limit exceeded");
}

TEST(FactsFile, TheLoaderRefusesAFileOverItsLimitUnread) {
    support::TempDir dir;
    const auto path = dir / "facts.json";
    {
        // The inner scope closes the stream, so the text is on disk before the file is loaded.
        std::ofstream out(path);
        out << R"({"blocks": {}, "items": {}})";
    }
    ASSERT_TRUE(oracle::load_facts(path));
    // Growing the file to 600 MiB appends zero bytes after the text. The TooLarge kind below tells
    // a refusal over size apart from a parse error about those bytes.
    std::filesystem::resize_file(path, 600ull << 20);
    auto refused = oracle::load_facts(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), base::ErrorKind::TooLarge);
    auto missing = oracle::load_facts(dir / "none.json");
    ASSERT_FALSE(missing);
}

}  // namespace
