/*
 * Pins down how JSON text becomes block, item, creative tab, mob effect, entity type and menu
 * records, and the exact wording of the errors when it does not. Most checks are rows pairing an
 * input with either the record it should give or the message it should fail with, handed to
 * support::run_cases together with the parser under test. Smaller fragments are wrapped in a
 * minimal valid block first, so a failure comes from the fragment itself. Rarity is also decoded
 * from an already parsed JSON value, where some messages differ from those of the text path.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/decode_table.hpp"
#include "torvane-mods/block_records.hpp"
#include "torvane-mods/content_records.hpp"

using namespace torvane_mods::content;
using support::DecodeCase;

namespace {

// Baseline record for rows that should succeed: only the template is set and the other members
// keep their BlockFile defaults. The member ends in an underscore because `template` is a reserved
// word in C++.
BlockFile block(std::string template_ = "minecraft:stone") {
    BlockFile b;
    b.template_ = std::move(template_);
    return b;
}

// Builds balanced empty arrays, so nested(3) gives "[[[]]]". The parentheses matter: with braces,
// std::string would take the count and the bracket as a list of characters. The count must not be
// negative, since it converts to a huge unsigned length.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Tail of the unknown-field message for a block. The twelve names stand in the order the decoder
// lists them, so adding, renaming or reordering a field there means changing this text and the "12
// elements" row below.
const std::string block_fields =
    "one of `template`, `properties`, `shapes`, `collision_shapes`, `state_properties`, `default_state`, "
    "`connects_to`, `thickness`, `wood_type`, `wall_block`, `item`, `components`";

}  // namespace

TEST(BlockRecords, DecodingTable) {
    // Applies one edit to a fresh baseline copy, so rows cannot affect each other. Rows built with
    // it need "minecraft:stone" as the template in their JSON; rows that expect an error can use
    // any string, such as "a".
    auto with = [](auto change) {
        BlockFile b = block();
        change(b);
        return b;
    };
    const Shape cube = {{0, 0, 0, 16, 16, 16}};
    // Expected result of the "shapes by one property" row: the single `north` entry holds one box
    // of six numbers, and the empty shape mirrors `"default": []` in the JSON.
    BlockShapes by_facing;
    by_facing.property = "facing";
    by_facing.values = {{"north", cube}};
    by_facing.default_ = Shape{};
    // Array input fills fields by position, and the length in an error is the index of the first
    // field that has no default. With one element, index 1 (`properties`) is defaulted and index 2
    // (`shapes`) is not, hence "invalid length 2". Repeated struct fields fail even if the first
    // was null, while map keys such as those in `default_state` keep the last value. The depth
    // limit counts the two enclosing objects: 2 + 125 = 127 levels pass, 2 + 126 = 128 fail.
    const std::vector<DecodeCase<BlockFile>> cases = {
        {"template only", R"({"template": "minecraft:stone"})", block()},
        {"positional with nulls", R"(["minecraft:stone", {}, null, null])", block()},
        {"followed by a line break", "{\"template\": \"minecraft:stone\"}\n", block()},
        {"empty object", "{}", "missing field `template` at line 1 column 2"},
        {"unknown key met first", R"({"name": 1})", "unknown field `name`, expected " + block_fields},
        {"case matters", R"({"Template": "minecraft:stone"})", "unknown field `Template`, expected " + block_fields},
        {"template twice", R"({"template": "a", "template": "a"})", "duplicate field `template`"},
        {"light twice, first null", R"({"template": "a", "properties": {"light": null, "light": 3}})",
         "duplicate field `light`"},
        {"null shapes and connects_to",
         R"({"template": "minecraft:stone", "shapes": null, "connects_to": null, "thickness": null})", block()},
        {"null properties", R"({"template": "a", "properties": null})",
         "invalid type: null, expected struct BlockProperties"},
        {"null state_properties", R"({"template": "a", "state_properties": null})", "invalid type: null, expected a map"},
        {"null item", R"({"template": "a", "item": null})", "invalid type: null, expected a boolean"},
        {"null components", R"({"template": "a", "components": null})", "invalid type: null, expected a map"},
        {"light 15", R"({"template": "minecraft:stone", "properties": {"light": 15}})",
         with([](BlockFile& b) { b.properties.light = 15; })},
        {"light 300", R"({"template": "a", "properties": {"light": 300}})", "invalid value: integer `300`, expected u8"},
        {"light -1", R"({"template": "a", "properties": {"light": -1}})", "invalid value: integer `-1`, expected u8"},
        {"light 1.5", R"({"template": "a", "properties": {"light": 1.5}})",
         "invalid type: floating point `1.5`, expected u8"},
        {"light 1e1", R"({"template": "a", "properties": {"light": 1e1}})",
         "invalid type: floating point `10.0`, expected u8"},
        {"hardness -1, friction 2", R"({"template": "minecraft:stone", "properties": {"hardness": -1, "friction": 2}})",
         with([](BlockFile& b) {
             // Both numbers are stored as given: decoding applies no range check to hardness or
             // friction, unlike `light`, which must be an integer that fits a u8.
             b.properties.hardness = -1.0f;
             b.properties.friction = 2.0f;
         })},
        {"hardness string", R"({"template": "a", "properties": {"hardness": "x"}})",
         "invalid type: string \"x\", expected f32"},
        {"properties of nine", R"({"template": "a", "properties": [1, 1, 1, true, 1, 1, "s", true, "MODEL"]})",
         "invalid length 9, expected struct BlockProperties with 10 elements"},
        {"positional of one", R"(["minecraft:stone"])", "invalid length 2, expected struct BlockFile with 12 elements"},
        {"positional of thirteen", R"(["a", {}, null, null, {}, {}, null, null, null, null, true, {}, 1])",
         "trailing characters"},
        {"shapes by one property",
         R"({"template": "minecraft:stone", "shapes": {"property": "facing", "values": {"north": [[0,0,0,16,16,16]]}, "default": []}})",
         with([&](BlockFile& b) { b.shapes = by_facing; })},
        {"shapes positional of three", R"({"template": "a", "shapes": ["facing", [], {}]})",
         "invalid length 3, expected struct BlockShapes with 4 elements"},
        {"box of five", R"({"template": "a", "shapes": {"default": [[0, 0, 0, 16, 16]]}})",
         "invalid length 5, expected an array of length 6"},
        {"box of seven", R"({"template": "a", "shapes": {"default": [[0, 0, 0, 16, 16, 16, 1]]}})",
         "trailing characters"},
        {"box not an array", R"({"template": "a", "shapes": {"default": [1]}})",
         "invalid type: integer `1`, expected an array of length 6"},
        {"shape not an array", R"({"template": "a", "shapes": {"default": {}}})", "invalid type: map, expected a sequence"},
        {"box string", R"({"template": "a", "shapes": {"default": [[0, 0, 0, 16, 16, "x"]]}})",
         "invalid type: string \"x\", expected f64"},
        {"default_state key twice keeps the last",
         R"({"template": "minecraft:stone", "default_state": {"lit": "false", "lit": "true"}})",
         with([](BlockFile& b) { b.default_state = {{"lit", "true"}}; })},
        {"followed by a second object", R"({"template": "a"} {})", "trailing characters at line 1 column 19"},
        {"empty file", "", "EOF while parsing a value at line 1 column 0"},
        {"byte-order mark", "\xEF\xBB\xBF{\"template\": \"a\"}", "expected value at line 1 column 1"},
        {"a string", R"("minecraft:stone")", "invalid type: string \"minecraft:stone\", expected struct BlockFile"},
        {"127 levels in components", R"({"template": "minecraft:stone", "components": {"x": )" + nested(125) + "}}",
         with([](BlockFile& b) { b.components = {{"x", *json::parse(nested(125))}}; })},
        {"128 levels in components", R"({"template": "a", "components": {"x": )" + nested(126) + "}}",
         "recursion limit exceeded"},
    };
    support::run_cases(cases, parse_block_json);
}

TEST(BlockRecords, StatePropertiesTicksAndRenderShapes) {
    // Puts the fragment in as the whole `properties` value. The template is included because a
    // block without one is rejected, which would hide the result being tested.
    auto props = [](const std::string& json) {
        return parse_block_json(R"({"template": "a", "properties": )" + json + "}");
    };
    // Declares a single state property called `p` whose definition is the fragment, inside an
    // otherwise minimal block.
    auto states = [](const std::string& json) {
        return parse_block_json(R"({"template": "a", "state_properties": {"p": )" + json + "}}");
    };
    // Reduces a result to one comparable string. "ok" shows only that decoding succeeded, not what
    // was decoded, so the values themselves are checked separately after the loops. The message
    // compared here carries no line or column.
    auto message = [](const auto& got) { return got ? std::string("ok") : got.error().message; };

    // `random_ticks` is either a boolean or an object with `property` and `values`. A well-formed
    // value that fits neither gives one general message, whatever the cause: a missing key, a
    // wrong element type or a repeated key. Broken JSON, as in `[}`, keeps its own syntax error.
    // Unknown keys are ignored here, although the block itself rejects them.
    const std::pair<std::string, std::string> tick_cases[] = {
        {"true", "ok"},
        {R"({"property": "age", "values": ["7"], "extra": 1})", "ok"},
        {R"({"property": "age"})", "data did not match any variant of untagged enum RandomTicks"},
        {R"({"property": "age", "values": [1]})", "data did not match any variant of untagged enum RandomTicks"},
        {R"({"property": "age", "values": [], "values": []})", "data did not match any variant of untagged enum RandomTicks"},
        {R"("yes")", "data did not match any variant of untagged enum RandomTicks"},
        {"[]", "data did not match any variant of untagged enum RandomTicks"},
        {R"({"property": "age", "values": [}})", "expected value"},
    };
    for (const auto& [json, want] : tick_cases)
        EXPECT_EQ(message(props(R"({"random_ticks": )" + json + "}")), want) << json;
    auto ticks = props(R"({"random_ticks": {"property": "age", "values": ["7"], "extra": 1}})");
    // Stops the test on failure, because the next check dereferences the result.
    ASSERT_TRUE(ticks);
    // The expected side is spelled out as the full variant so that both sides have the same type.
    // The extra parentheses keep the comma in the template argument list from splitting the
    // macro's arguments.
    EXPECT_EQ(ticks->properties.random_ticks->rule,
              (std::variant<bool, RandomTickStates>(RandomTickStates{"age", {"7"}})));

    // A variant may be written as a string or as an object with one key whose value is null. Names
    // are case-sensitive, and an empty object, a second key or a number all end in the bare
    // "expected value".
    const std::pair<std::string, std::string> shape_cases[] = {
        {R"("MODEL")", "ok"},
        {R"({"MODEL": null})", "ok"},
        {R"("model")", "unknown variant `model`, expected one of `MODEL`, `ENTITYBLOCK_ANIMATED`, `INVISIBLE`"},
        {R"({"MODEL": 1})", "invalid type: integer `1`, expected unit"},
        {R"({"MODEL": null, "INVISIBLE": null})", "expected value"},
        {"{}", "expected value"},
        {"3", "expected value"},
    };
    for (const auto& [json, want] : shape_cases)
        EXPECT_EQ(message(props(R"({"render_shape": )" + json + "}")), want) << json;
    // The object form must give the same enumerator as the plain string, which the "ok" row above
    // does not show.
    EXPECT_EQ(props(R"({"render_shape": {"MODEL": null}})")->properties.render_shape, RenderShape::Model);

    // In object form, `type` selects the variant and may come after the other keys. Keys the
    // variant does not use are skipped without a type check, so a boolean with `"values": 5`
    // passes, yet they must still be valid JSON. In array form the tag comes first and is left out
    // of the reported length: `["enum", ["a"], 1, 2]` has three elements after the tag, hence
    // "invalid length 3". Surplus elements are errors there, not ignored.
    const std::pair<std::string, std::string> state_cases[] = {
        {R"({"type": "enum", "values": ["a", "b"], "x": [1]})", "ok"},
        {R"({"values": ["a"], "type": "enum"})", "ok"},
        {R"({"type": "boolean", "values": 5})", "ok"},
        {R"({"values": ["a"]})", "missing field `type`"},
        {R"({"type": "enum"})", "missing field `values`"},
        {R"({"type": "Boolean"})", "unknown variant `Boolean`, expected `boolean` or `enum`"},
        {R"({"type": 1})", "invalid type: integer `1`, expected variant identifier"},
        {R"({"type": "enum", "type": "enum"})", "duplicate field `type`"},
        {R"({"type": "enum", "values": [], "values": []})", "duplicate field `values`"},
        {R"({"type": "enum", "values": [1]})", "invalid type: integer `1`, expected a string"},
        {R"({"type": "boolean", "x": [})", "expected value"},
        {R"(["enum", ["a"]])", "ok"},
        {R"(["boolean"])", "ok"},
        {"[]", "missing field `type`"},
        {R"(["enum"])", "invalid length 0, expected struct variant StateProperty::Enum with 1 element"},
        {R"(["enum", ["a"], 1, 2])", "invalid length 3, expected 1 element in sequence"},
        {R"(["boolean", 1])", "invalid length 1, expected 0 elements in sequence"},
        {"true", "invalid type: boolean `true`, expected internally tagged enum StateProperty"},
    };
    for (const auto& [json, want] : state_cases) EXPECT_EQ(message(states(json)), want) << json;
    // `z` is written before `a`, and the enum values are not in alphabetical order, so the checks
    // below can tell sorted keys from kept input order.
    auto got = parse_block_json(
        R"({"template": "a", "state_properties": {"z": {"type": "boolean"}, "a": {"type": "enum", "values": ["y", "x"]}}})");
    ASSERT_TRUE(got);
    // Guards the `begin()` dereference below, which would be undefined on an empty map.
    ASSERT_EQ(got->state_properties.size(), 2u);
    // Properties are iterated by key, not in the order they were written.
    EXPECT_EQ(got->state_properties.begin()->first, "a");
    // The values of an enum property keep their written order, "y" before "x".
    EXPECT_EQ(got->state_properties.at("a").state_values(), (std::vector<std::string>{"y", "x"}));
    // A boolean property lists no values in JSON; its two states are supplied by state_values(),
    // with "false" first.
    EXPECT_EQ(got->state_properties.at("z").state_values(), (std::vector<std::string>{"false", "true"}));
}

// Decoding from a parsed value reports some errors differently from decoding text. The number 3
// gives "invalid type: integer `3`, expected string or map" here, but plain "expected value" as an
// item's `rarity` in the table below.
TEST(BlockRecords, RarityFromValue) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("rare")", "ok"},
        {R"({"rare": null})", "ok"},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"rare": null, "epic": null})", "invalid value: map, expected map with a single key"},
        {R"({"rare": 1})", "invalid type: integer `1`, expected unit"},
        {"3", "invalid type: integer `3`, expected string or map"},
        {R"("Rare")", "unknown variant `Rare`, expected one of `common`, `uncommon`, `rare`, `epic`"},
    };
    for (const auto& [json, want] : cases) {
        // The string named `json` does not hide the `json` in `json::parse`, because name lookup
        // before `::` ignores variables. The parse result is dereferenced unchecked, so each row
        // must be valid JSON; only the rarity step may fail.
        auto got = rarity_from_value(*json::parse(json));
        EXPECT_EQ(got ? std::string("ok") : got.error().message, want) << json;
        // Each accepted row spells `rare`, so one comparison covers them. A row accepting another
        // rarity would need its own expected value.
        if (got) {
            EXPECT_EQ(*got, Rarity::Rare);
        }
    }
}

TEST(ContentRecords, DecodingTable) {
    ItemFile stick;
    stick.template_ = "minecraft:stick";
    // Copies the stick before editing it, leaving the shared baseline unchanged for the other
    // rows.
    auto item = [&](auto change) {
        ItemFile i = stick;
        change(i);
        return i;
    };
    // Stack size takes whole numbers that fit a u8: 0 and 64 pass, 256 overflows, and 64.0 is
    // refused for being written as a float. Null counts as absent for `max_stack_size`, but
    // `components` must be a map. In the array of three, index 3 (`components`) is defaulted and
    // index 4 is not, so the error says length 4, at the closing bracket in column 31.
    const std::vector<DecodeCase<ItemFile>> items = {
        {"template only", R"({"template": "minecraft:stick"})", stick},
        {"stack 64", R"({"template": "minecraft:stick", "max_stack_size": 64})",
         item([](ItemFile& i) { i.max_stack_size = 64; })},
        {"stack 0", R"({"template": "minecraft:stick", "max_stack_size": 0})",
         item([](ItemFile& i) { i.max_stack_size = 0; })},
        {"stack null", R"({"template": "minecraft:stick", "max_stack_size": null})", stick},
        {"stack 256", R"({"template": "x", "max_stack_size": 256})", "invalid value: integer `256`, expected u8"},
        {"stack 64.0", R"({"template": "x", "max_stack_size": 64.0})", "invalid type: floating point `64.0`, expected u8"},
        {"rarity epic", R"({"template": "minecraft:stick", "rarity": "epic"})",
         item([](ItemFile& i) { i.rarity = Rarity::Epic; })},
        {"rarity object", R"({"template": "minecraft:stick", "rarity": {"epic": null}})",
         item([](ItemFile& i) { i.rarity = Rarity::Epic; })},
        {"rarity Epic", R"({"template": "x", "rarity": "Epic"})",
         "unknown variant `Epic`, expected one of `common`, `uncommon`, `rare`, `epic`"},
        {"rarity 3", R"({"template": "x", "rarity": 3})", "expected value"},
        {"rarity twice", R"({"template": "x", "rarity": null, "rarity": "epic"})", "duplicate field `rarity`"},
        {"component twice", R"({"template": "minecraft:stick", "components": {"a:b": 1, "a:b": 2}})",
         item([](ItemFile& i) { i.components = {{"a:b", json::Value(2)}}; })},
        {"components null", R"({"template": "x", "components": null})", "invalid type: null, expected a map"},
        {"array of three", R"(["minecraft:stick", null, null])",
         "invalid length 4, expected struct ItemFile with 6 elements at line 1 column 31"},
        {"array of six", R"(["minecraft:stick", null, null, {}, null, null])", stick},
        {"followed by text", R"({"template": "x"} x)", "trailing characters"},
        {"empty", "", "EOF while parsing a value"},
        {"a string", R"("x")", "invalid type: string \"x\", expected struct ItemFile"},
        {"127 levels", R"({"template": "minecraft:stick", "components": {"x": )" + nested(125) + "}}",
         item([](ItemFile& i) { i.components = {{"x", *json::parse(nested(125))}}; })},
        {"128 levels", R"({"template": "x", "components": {"x": )" + nested(126) + "}}", "recursion limit exceeded"},
    };
    support::run_cases(items, parse_item_json);

    CreativeTabFile tab{"T", "m:i", {}};
    // All three fields are required. When several are missing the first in declared order is
    // reported, so `{"items": []}` names `title` and not `icon`. An unknown key fails as soon as
    // it is met, before any check for missing ones.
    const std::vector<DecodeCase<CreativeTabFile>> tabs = {
        {"empty items", R"({"title": "T", "icon": "m:i", "items": []})", tab},
        {"no items", R"({"title": "T", "icon": "m:i"})", "missing field `items`"},
        {"no title nor icon", R"({"items": []})", "missing field `title`"},
        {"Title", R"({"Title": "T", "title": "T", "icon": "m:i", "items": []})",
         "unknown field `Title`, expected one of `title`, `icon`, `items`"},
        {"array", R"(["T", "m:i", ["m:a"]])", CreativeTabFile{"T", "m:i", {"m:a"}}},
    };
    support::run_cases(tabs, parse_creative_tab_json);

    // Color is limited only by its u32 type: 16777216, one more than 0xFFFFFF, is kept unchanged.
    // The last member of the expected record stays an empty string, and an `id` key in the JSON is
    // rejected as unknown. Messages join two candidates with "or" and use "one of" for three or
    // more.
    const std::vector<DecodeCase<MobEffect>> effects = {
        {"harmful", R"({"category": "harmful", "color": 16711680})", MobEffect{MobEffectCategory::Harmful, 16711680, ""}},
        {"past RGB", R"({"category": "harmful", "color": 16777216})", MobEffect{MobEffectCategory::Harmful, 16777216, ""}},
        {"color -1", R"({"category": "harmful", "color": -1})", "invalid value: integer `-1`, expected u32"},
        {"color text", R"({"category": "harmful", "color": "red"})", "invalid type: string \"red\", expected u32"},
        {"category null", R"({"category": null, "color": 1})", "expected value"},
        {"colour", R"({"colour": 1})", "unknown field `colour`, expected `category` or `color`"},
        {"id", R"({"category": "harmful", "color": 1, "id": "m:e"})", "unknown field `id`, expected `category` or `color`"},
    };
    support::run_cases(effects, parse_mob_effect_json);

    EntityType zombie{"minecraft:zombie", std::nullopt, 0, {}, ""};
    // Only the template is required, so unlike an item, an array holding just that one element
    // decodes. Omitted damage becomes 0, and a negative value is accepted. Numbers written as
    // strings are not converted.
    const std::vector<DecodeCase<EntityType>> entities = {
        {"template only", R"({"template": "minecraft:zombie"})", zombie},
        {"array of one", R"(["minecraft:zombie"])", zombie},
        {"damage -1", R"({"template": "minecraft:snowball", "damage": -1})",
         EntityType{"minecraft:snowball", std::nullopt, -1.0f, {}, ""}},
        {"damage text", R"({"template": "x", "damage": "2"})", "invalid type: string \"2\", expected f32"},
        {"attribute text", R"({"template": "x", "attributes": {"a:b": "1"}})", "invalid type: string \"1\", expected f64"},
    };
    support::run_cases(entities, parse_entity_type_json);

    // Slots and results must fit a u16, so 65535 is the largest value and 65536 fails. Results
    // form a list, not a set: `[1, 1]` keeps both entries. Leaving `results` out gives an empty
    // list, but an explicit null is an error.
    const std::vector<DecodeCase<MenuType>> menus = {
        {"slots only", R"({"slots": 9})", MenuType{9, 0, {}, ""}},
        {"array of one", "[9]", MenuType{9, 0, {}, ""}},
        {"same result twice", R"({"slots": 9, "results": [1, 1]})", MenuType{9, 0, {1, 1}, ""}},
        {"result -1", R"({"slots": 9, "results": [-1]})", "invalid value: integer `-1`, expected u16"},
        {"slots 65536", R"({"slots": 65536})", "invalid value: integer `65536`, expected u16"},
        {"size", R"({"size": 9})", "unknown field `size`, expected one of `slots`, `data_slots`, `results`"},
        {"results null", R"({"slots": 9, "results": null})", "invalid type: null, expected a sequence"},
    };
    support::run_cases(menus, parse_menu_type_json);
}
