/*
 * Pins down the exact messages the content checks give for a mod's blocks, items, entity types and
 * wall signs. Table rows pair a JSON fragment or a whole package with the text expected back,
 * where "ok" stands for success. The first two tests parse JSON and hand the result straight to a
 * single check, so a row tests one rule by itself. The third writes zip packages and runs them
 * through the full content check, which shows that the same rules are reached from there and what
 * file path or id is put before the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "torvane-mods/block_checks.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/mod_manifest.hpp"

using namespace torvane_mods;
namespace rf = registry_fixture;

namespace {

// Folds a result into one string so that a table can list passes and failures side by side. The
// value inside a successful result is dropped, so "ok" says only that nothing was refused. A test
// that cares about the value has to look at the result itself.
template <class T>
std::string message_of(const base::Result<T>& r) {
    return r ? "ok" : r.error().message();
}

// Parses JSON that is meant to be well formed, so that a row fails in the check under test and not
// in the parser.
content::BlockFile block(const std::string& json) {
    auto got = content::parse_block_json(json);
    // ADD_FAILURE marks the test as failed and carries on. The ASSERT macros return from the
    // function without a value, so they can't be used in one that returns a BlockFile. The empty
    // BlockFile below keeps a failed result from being dereferenced.
    if (!got) ADD_FAILURE() << json << ": " << got.error().text();
    return got ? *got : content::BlockFile{};
}

// The fields after a template of minecraft:stone, or after none when they give their own.
std::string block_check(const std::string& fields) {
    // Only the start of the string is looked at, so a row with its own template must put that
    // field first. For example, `, "template": "minecraft:oak_log"` loses its leading comma and
    // space and becomes `{"template": "minecraft:oak_log"}`, while `, "thickness": 4` becomes
    // `{"template": "minecraft:stone", "thickness": 4}`. A template placed later would give the
    // object two template keys.
    bool own = fields.starts_with(", \"template\"");
    return message_of(check_block(
        "mymod:b", block(own ? "{" + fields.substr(2) + "}" : "{\"template\": \"minecraft:stone\"" + fields + "}")));
}

}  // namespace

TEST(BlockChecks, BlockRules) {
    // One full block: the lowest x, y and z, then the highest. Rows that use it test something
    // other than the bounds.
    const std::string cube = "[[0, 0, 0, 16, 16, 16]]";
    // Limits are tested from both sides where it matters: friction 2 passes and 2.01 fails, light
    // 15 passes and 16 fails, and hardness accepts -1 but not -0.5. A hardness of 1e39 fits a
    // double but is beyond the largest float, about 3.4e38. Bounds may be equal, so the box at 8
    // passes, while [0, 16, 0, 16, 0, 16] fails because its y runs from 16 down to 0. A shape key
    // holds one value per property in order, so with facing and half "north,top" fits and "north"
    // is one short.
    const std::pair<std::string, std::string> cases[] = {
        {"", "ok"},
        // Templates and sounds.
        {R"(, "template": "minecraft:")", "template \"minecraft:\" is not a vanilla block (minecraft:...)"},
        {R"(, "template": "minecraft:oak_log")", "ok"},
        {R"(, "properties": {"sounds": "mymod:x"})", "sounds names a vanilla block (minecraft:...)"},
        // Shapes.
        {R"(, "shapes": {"default": )" + cube + "}", "ok"},
        {R"(, "shapes": {})", "shapes needs distinct properties and values, or a default"},
        {R"(, "shapes": {"property": "facing", "properties": ["half"], "default": []})",
         "shapes needs distinct properties and values, or a default"},
        {R"(, "shapes": {"properties": ["a", "a"], "default": []})", "shapes needs distinct properties and values, or a default"},
        {R"(, "shapes": {"values": {"x": []}})", "shapes needs distinct properties and values, or a default"},
        {R"(, "shapes": {"properties": ["facing", "half"], "values": {"north,top": )" + cube + "}}", "ok"},
        {R"(, "shapes": {"properties": ["facing", "half"], "values": {"north": )" + cube + "}}",
         "invalid shape key \"north\": one value per property"},
        {R"(, "collision_shapes": {"default": [[0, 16, 0, 16, 0, 16]]})",
         "shape needs at most 16 finite boxes with ordered bounds"},
        {R"(, "shapes": {"default": [[8, 8, 8, 8, 8, 8]]})", "ok"},
        {R"(, "shapes": {"default": [)" + [] {
             // Builds 17 boxes, one more than the limit of 16. Each box is valid by itself, so the
             // count is the only thing that can be refused. The lambda is called on the spot,
             // which lets the row stay inside the table.
             std::string boxes;
             // The separator is skipped for the first box, since a leading comma would be a JSON
             // error. One side has to be a std::string, as two C strings can't be added.
             for (int i = 0; i < 17; ++i) boxes += (i ? ", " : "") + std::string("[0, 0, 0, 1, 1, 1]");
             return boxes;
         }() + "]}",
         "shape needs at most 16 finite boxes with ordered bounds"},
        // State properties and the default state.
        {R"(, "state_properties": {"x": {"type": "enum", "values": ["a", "a"]}})", "state property \"x\": value \"a\" repeats"},
        {R"(, "state_properties": {"X": {"type": "boolean"}})",
         "state property \"X\" is lower case letters, digits and underscores"},
        {R"(, "state_properties": {"x": {"type": "enum", "values": []}})", "state property \"x\" needs a value"},
        {R"(, "state_properties": {"x": {"type": "enum", "values": ["A"]}})",
         "state property \"x\": value \"A\" is lower case letters, digits and underscores"},
        {R"(, "default_state": {"Lit": "anything"})", "default_state key \"Lit\" is lower case letters, digits and underscores"},
        // Random ticks.
        {R"(, "state_properties": {"age": {"type": "enum", "values": ["0", "1"]}}, "properties": {"random_ticks": {"property": "age", "values": ["1"]}})",
         "ok"},
        {R"(, "state_properties": {"age": {"type": "enum", "values": ["0", "1"]}}, "properties": {"random_ticks": {"property": "age", "values": []}})",
         "random_ticks needs values of the block's own state property \"age\" (state_properties)"},
        {R"(, "state_properties": {"age": {"type": "enum", "values": ["0"]}}, "properties": {"random_ticks": {"property": "age", "values": ["2"]}})",
         "random_ticks needs values of the block's own state property \"age\" (state_properties)"},
        {R"(, "properties": {"random_ticks": true})", "ok"},
        // Physical properties.
        {R"(, "properties": {"hardness": -1})", "ok"},
        {R"(, "properties": {"hardness": -0.5})", "hardness is 0 or more, or -1 (unbreakable)"},
        {R"(, "properties": {"hardness": 1e39})", "hardness, explosion_resistance and friction are numbers"},
        {R"(, "properties": {"explosion_resistance": -1})", "explosion_resistance is 0 or more"},
        {R"(, "properties": {"friction": 2})", "ok"},
        {R"(, "properties": {"friction": 2.01})", "friction is 0 to 2"},
        {R"(, "properties": {"light": 15, "map_color": 61})", "ok"},
        {R"(, "properties": {"light": 16})", "light is 0 to 15"},
        {R"(, "properties": {"map_color": 62})", "map_color is a MapColor id, 0 to 61"},
        // The block's item.
        {R"(, "item": false, "components": {"!minecraft:food": {}})",
         "item is false, so the block has no item to take components"},
        {R"(, "components": {"!minecraft:food": {}})", "ok"},
        {R"(, "components": {"!minecraft:food": {"a": 1}})", "component \"!minecraft:food\": a removal's value is {}"},
        {R"(, "components": {"minecraft:max_stack_size": 16, "minecraft:rarity": {"epic": null}})", "ok"},
        {R"(, "components": {"minecraft:max_stack_size": 16.0})", "component \"minecraft:max_stack_size\" is an integer 1 to 99"},
        {R"(, "components": {"minecraft:max_stack_size": 100})", "component \"minecraft:max_stack_size\" is an integer 1 to 99"},
        {R"(, "components": {"minecraft:rarity": "Epic"})", "component \"minecraft:rarity\" is common, uncommon, rare or epic"},
        {R"(, "components": {"Food": 1})", "component \"Food\" must be namespaced and valid"},
        // Connecting blocks (connects_to without its '#', as the content check hands it on).
        {R"(, "template": "minecraft:chorus_plant", "connects_to": "mymod:pipes", "thickness": 4)", "ok"},
        {R"(, "template": "minecraft:chorus_plant", "connects_to": "mymod:pipes", "thickness": 4, "shapes": {"default": []})",
         "thickness sets the shapes, so a block has one or the other"},
        {R"(, "thickness": 4)", "thickness is a connecting block's (connects_to)"},
        {R"(, "connects_to": "mymod:pipes")", "connects_to needs template minecraft:chorus_plant (a PipeBlock)"},
        {R"(, "template": "minecraft:chorus_plant", "connects_to": "pipes")", "connects_to is a block tag, #namespace:path"},
        {R"(, "template": "minecraft:chorus_plant", "connects_to": "m:p", "thickness": 15)", "thickness is 2 to 14 pixels"},
        // Signs.
        {R"(, "template": "minecraft:oak_sign", "wood_type": "cherry", "wall_block": "mymod:cherry_wall_sign")", "ok"},
        {R"(, "wood_type": "cherry")", "wood_type needs a vanilla sign template"},
        {R"(, "template": "minecraft:oak_sign", "wood_type": "Cherry")", "wood_type is a name, or namespace:path, in lower case"},
        {R"(, "template": "minecraft:oak_sign", "wood_type": "m:a:b")", "wood_type is a name, or namespace:path, in lower case"},
        {R"(, "template": "minecraft:oak_wall_sign", "wall_block": "m:w")", "wall_block needs a standing or ceiling sign template"},
        {R"(, "template": "minecraft:oak_sign", "wall_block": "m:w", "item": false)",
         "wall_block is where the item places the block, and item is false"},
        {R"(, "template": "minecraft:oak_sign", "wall_block": "w")", "wall_block is a block id, namespace:path"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the fragment is printed because the
    // rows share this one line.
    for (const auto& [fields, want] : cases) EXPECT_EQ(block_check(fields), want) << fields;
}

TEST(BlockChecks, ItemsAndWallSigns) {
    // Does for items what block_check does for blocks, with minecraft:stick as the default
    // template. The id mymod:i matters: its namespace is what place_block is compared with.
    auto item = [](const std::string& fields) {
        bool own = fields.starts_with(", \"template\"");
        auto got = content::parse_item_json(own ? "{" + fields.substr(2) + "}"
                                                : "{\"template\": \"minecraft:stick\"" + fields + "}");
        EXPECT_TRUE(got) << fields;
        return message_of(check_item("mymod:i", got ? *got : content::ItemFile{}));
    };
    // check_item sees one item and no list of blocks, so "mymod:anything" passes on its namespace
    // alone though no such block is given. Stack size and rarity are refused as components here
    // because an item has fields of its own for them. A block's item has no such fields, so the
    // block table above accepts the same components.
    const std::pair<std::string, std::string> items[] = {
        {"", "ok"},
        {R"(, "template": "mymod:stick")", "template \"mymod:stick\" is not a vanilla item (minecraft:...)"},
        {R"(, "max_stack_size": 99)", "ok"},
        {R"(, "max_stack_size": 0)", "max_stack_size is 1 to 99"},
        {R"(, "max_stack_size": 100)", "max_stack_size is 1 to 99"},
        {R"(, "place_block": "othermod:x")", "place_block is a vanilla block or a block in this item's namespace"},
        {R"(, "place_block": "minecraft:stone")", "ok"},
        {R"(, "place_block": "mymod:anything")", "ok"},
        {R"(, "components": {"minecraft:max_stack_size": 16})", "component \"minecraft:max_stack_size\": set max_stack_size instead"},
        {R"(, "components": {"!minecraft:rarity": {}})", "component \"!minecraft:rarity\": set rarity instead"},
        {R"(, "components": {"mymod:glow": true})", "ok"},
    };
    for (const auto& [fields, want] : items) EXPECT_EQ(item(fields), want) << fields;

    // The trailing underscore is there because template is a C++ keyword.
    auto sign = [](std::string template_, std::string wall) {
        return block(R"({"template": ")" + template_ + R"(", "wall_block": ")" + wall + "\"}");
    };
    // The item field is always written out, since pairing depends on it: the wall block must say
    // false.
    auto wall = [](std::string template_, bool item) {
        return block(R"({"template": ")" + template_ + "\", \"item\": " + (item ? "true" : "false") + "}");
    };
    using Blocks = std::vector<std::pair<std::string, content::BlockFile>>;
    // Pairing needs the whole list, because a sign names its wall block by id and the rules
    // concern both. The template endings must match: minecraft:oak_hanging_sign needs one ending
    // in _wall_hanging_sign, so minecraft:oak_wall_sign won't do. A wall block serves one sign
    // only. In the last row m:a comes first and takes m:w, so the error is reported against m:b.
    const std::pair<Blocks, std::string> pairings[] = {
        {{{"m:s", sign("minecraft:oak_sign", "m:w")}, {"m:w", wall("minecraft:oak_wall_sign", false)}}, "ok"},
        {{{"m:s", sign("minecraft:oak_sign", "m:x")}}, "m:s: wall_block m:x is not one of this mod's blocks"},
        {{{"m:s", sign("minecraft:oak_hanging_sign", "m:w")}, {"m:w", wall("minecraft:oak_wall_sign", false)}},
         "m:s: wall_block m:w needs a template ending in _wall_hanging_sign"},
        {{{"m:s", sign("minecraft:oak_hanging_sign", "m:w")}, {"m:w", wall("minecraft:oak_wall_hanging_sign", false)}}, "ok"},
        {{{"m:s", sign("minecraft:oak_sign", "m:w")}, {"m:w", wall("minecraft:oak_wall_sign", true)}},
         "m:s: wall_block m:w has this sign's item, so its own \"item\" is false"},
        {{{"m:a", sign("minecraft:oak_sign", "m:w")},
          {"m:b", sign("minecraft:oak_sign", "m:w")},
          {"m:w", wall("minecraft:oak_wall_sign", false)}},
         "m:b: wall_block m:w is already paired with m:a"},
    };
    // The expected message labels the row, as the input is a list of parsed blocks and not a short
    // string.
    for (const auto& [blocks, want] : pairings) EXPECT_EQ(message_of(pair_wall_signs(blocks)), want) << want;
}

TEST(BlockChecks, WiredIntoTheContentCheck) {
    support::TempDir dir;
    // The result is dereferenced at once, so this text must be a valid manifest. Its id matches
    // the namespace in the paths and ids below.
    Manifest mod = *check_mod_manifest(
        "id = \"mymod\"\nname = \"M\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n");
    // The folder and file name below this give the kind and the id: block/a.json here is the block
    // mymod:a.
    const std::string at = "data/mymod/torvane/";
    const std::string stone = R"({"template": "minecraft:stone"})";
    // Valid only beside an item/ball.json, and only once per package, because an item can throw
    // one entity type. The rows below use it without the item and then twice with it.
    const std::string snowball = R"({"template": "minecraft:snowball", "item": "mymod:ball"})";
    // An error found in one file starts with that file's path, while a failed sign pairing starts
    // with the block id, as in "mymod:s: ...". Ids are shared between kinds: block a brings an
    // item mymod:a, so item/a.json collides with it unless the block says "item": false. In the
    // same way block/cup.json alone makes mymod:cup a usable crafting remainder. Column 43 in the
    // unknown field message is the closing quote of "propertes", so changing the spacing of that
    // JSON changes the expected text.
    const std::pair<std::vector<rf::ZipEntry>, std::string> cases[] = {
        {{{at + "block/a.json", stone}, {at + "item/a.json", R"({"template": "minecraft:stick"})"}},
         "data/mymod/torvane/item/a.json: mymod:a is also a block's item"},
        {{{at + "block/a.json", R"({"template": "minecraft:stone", "item": false})"},
          {at + "item/a.json", R"({"template": "minecraft:stick"})"}},
         "ok"},
        {{{at + "block/a.json", R"({"template": "minecraft:stone", "propertes": {}})"}},
         "data/mymod/torvane/block/a.json: unknown field `propertes`, expected one of `template`, `properties`, "
         "`shapes`, `collision_shapes`, `state_properties`, `default_state`, `connects_to`, `thickness`, `wood_type`, "
         "`wall_block`, `item`, `components` at line 1 column 43"},
        {{{at + "block/a.json", R"({"template": "stone"})"}},
         "data/mymod/torvane/block/a.json: template \"stone\" is not a vanilla block (minecraft:...)"},
        {{{at + "block/p.json", R"({"template": "minecraft:chorus_plant", "connects_to": "mymod:pipes"})"}},
         "data/mymod/torvane/block/p.json: connects_to is a block tag, #namespace:path"},
        {{{at + "block/p.json", R"({"template": "minecraft:chorus_plant", "connects_to": "##mymod:pipes"})"}}, "ok"},
        {{{at + "block/s.json", R"({"template": "minecraft:oak_sign", "wall_block": "mymod:w"})"}},
         "mymod:s: wall_block mymod:w is not one of this mod's blocks"},
        {{{at + "item/a.json", R"({"template": "minecraft:stick", "crafting_remainder": "minecraft:bucket"})"}}, "ok"},
        {{{at + "item/a.json", R"({"template": "minecraft:stick", "crafting_remainder": "minecraft:Bucket"})"}},
         "data/mymod/torvane/item/a.json: crafting_remainder \"minecraft:Bucket\" is not a vanilla item (minecraft:...) "
         "or one of this mod's"},
        {{{at + "item/a.json", R"({"template": "minecraft:stick", "crafting_remainder": "minecraft:air"})"}},
         "data/mymod/torvane/item/a.json: crafting_remainder \"minecraft:air\" is no remainder (leave it out)"},
        {{{at + "item/a.json", R"({"template": "minecraft:stick", "crafting_remainder": "mymod:cup"})"}},
         "data/mymod/torvane/item/a.json: crafting_remainder \"mymod:cup\" is not a vanilla item (minecraft:...) or "
         "one of this mod's"},
        {{{at + "block/cup.json", stone},
          {at + "item/a.json", R"({"template": "minecraft:stick", "crafting_remainder": "mymod:cup"})"}},
         "ok"},
        {{{at + "item/a.json", R"({"template": "minecraft:stick", "max_stack_size": 0})"}},
         "data/mymod/torvane/item/a.json: max_stack_size is 1 to 99"},
        {{{at + "entity_type/e.json", R"({"template": "minecraft:pig"})"}},
         "data/mymod/torvane/entity_type/e.json: template \"minecraft:pig\" is not one of [\"minecraft:snowball\", "
         "\"minecraft:villager\", \"minecraft:wandering_trader\", \"minecraft:zombie\"]"},
        {{{at + "entity_type/e.json", R"({"template": "minecraft:zombie", "damage": 1})"}},
         "data/mymod/torvane/entity_type/e.json: a living type has no item or damage (its template is minecraft:zombie)"},
        {{{at + "entity_type/e.json", R"({"template": "minecraft:zombie", "attributes": {"speed": 1}})"}},
         "data/mymod/torvane/entity_type/e.json: attribute \"speed\" is an attribute id (namespace:path)"},
        {{{at + "entity_type/e.json", R"({"template": "minecraft:snowball", "attributes": {"a:b": 1}})"}},
         "data/mymod/torvane/entity_type/e.json: only a living type has attributes (its template is minecraft:snowball)"},
        {{{at + "entity_type/e.json", R"({"template": "minecraft:snowball"})"}},
         "data/mymod/torvane/entity_type/e.json: a thrown type names the item that throws it"},
        {{{at + "entity_type/e.json", snowball}},
         "data/mymod/torvane/entity_type/e.json: item \"mymod:ball\" is not one of this mod's items"},
        {{{at + "item/ball.json", R"({"template": "minecraft:snowball"})"},
          {at + "entity_type/a.json", snowball},
          {at + "entity_type/b.json", snowball}},
         "data/mymod/torvane/entity_type/b.json: item \"mymod:ball\" already throws another entity type"},
        {{{at + "item/ball.json", R"({"template": "minecraft:snowball"})"},
          {at + "entity_type/a.json", R"({"template": "minecraft:snowball", "item": "mymod:ball", "damage": -1})"}},
         "data/mymod/torvane/entity_type/a.json: damage is 0 or more"},
    };
    // Gives each row's package its own file name: c0.tvmod, c1.tvmod and so on.
    int n = 0;
    for (const auto& [entries, want] : cases) {
        auto path = dir / ("c" + std::to_string(n++) + ".tvmod");
        rf::write_zip(path, entries);
        // Labelled by the path of the first entry, so a row needs at least one entry. Several rows
        // share a path, and the expected message tells them apart.
        EXPECT_EQ(message_of(check_mod_content(path, mod)), want) << entries[0].name;
    }

    // A good package keeps its blocks in path order, the tag without its '#'.
    auto path = dir / "good.tvmod";
    // Block z is written before a, so the order checked below can't simply be the order of the
    // zip.
    rf::write_zip(path, {{at + "block/z.json", R"({"template": "minecraft:chorus_plant", "connects_to": "#mymod:pipes"})"},
                         {at + "block/a.json", stone}});
    auto got = check_mod_content(path, mod);
    // ASSERT stops the test here, because the lines below dereference the result. The size is
    // asserted for the same reason, before the blocks are indexed.
    ASSERT_TRUE(got) << got.error().message();
    ASSERT_EQ(got->blocks.size(), 2u);
    EXPECT_EQ(got->blocks[0].first, "mymod:a");
    EXPECT_EQ(got->blocks[1].second.connects_to, "mymod:pipes");
}
