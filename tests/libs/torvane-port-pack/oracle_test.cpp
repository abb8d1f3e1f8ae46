/*
 * Checks what is derived from parsed facts: item definitions built on a vanilla template,
 * equipment assets for armour, and the lookups for tags, classes and JSON equality. `facts`
 * supplies one shared set of ruby items and then adds the vanilla items' components to
 * `game_items` by hand. `answer` flattens a definition with its notes, or the reason for refusing
 * one, into a single string for the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "json/reader.hpp"
#include "torvane-port-pack/oracle.hpp"

namespace {

namespace oracle = torvane_port_pack::oracle;

// Throws on malformed text and adds the text itself to the message, since a parse position alone
// would not tell which fixture is at fault.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    if (!value) throw std::runtime_error(value.error().text() + ": " + text);
    return std::move(*value);
}

// No blocks are listed, which the ruby:ore item relies on: it names a block that cannot be found.
oracle::Facts facts() {
    auto read = oracle::parse_facts(R"({"blocks": {}, "items": {
        "ruby:sword": {"class": "net.minecraft.world.item.SwordItem", "max_stack_size": 1, "rarity": "common",
            "components": {"minecraft:tool": {"rules": [1], "default_mining_speed": 1.0}},
            "attribute_modifiers": {"modifiers": [{"type": "minecraft:generic.attack_damage", "amount": 5}]}},
        "ruby:wand": {"class": "ruby.Wand", "max_stack_size": 16, "rarity": "rare", "components": {"minecraft:x": 1},
            "enchantment_value": 0, "repair_items": ["ruby:gem"]},
        "ruby:helmet": {"class": "net.minecraft.world.item.ArmorItem", "max_stack_size": 1, "rarity": "common",
            "components": {"minecraft:max_damage": 165}, "armor": {"slot": "head", "material": "ruby:ruby",
            "equip_sound": "ruby:equip", "layers": [{"texture": "ruby:textures/models/armor/ruby_layer_1.png",
            "texture_legs": "ruby:textures/models/armor/ruby_layer_2.png", "dyeable": true}]}},
        "ruby:cape": {"class": "net.minecraft.world.item.ArmorItem", "max_stack_size": 64, "rarity": "common",
            "armor": {"slot": "body", "material": "other:cloth"}},
        "ruby:apple": {"class": "net.minecraft.world.item.Item", "max_stack_size": 64, "rarity": "common", "food": {}},
        "ruby:ore": {"class": "net.minecraft.world.item.BlockItem", "max_stack_size": 64, "rarity": "common", "block": "ruby:ore"}},
      "tags": {"item": {"c:gems": ["minecraft:diamond", "ruby:gem", "other:gem", "plain"], "c:none": ["other:x"]}}})");
    if (!read) throw std::runtime_error(read.error().text());
    // These components are what the ruby items are compared with. The sword, helmet and stick
    // serve as templates in the expected definitions below.
    read->game_items["minecraft:iron_sword"] = parsed(R"({"minecraft:max_damage": 250,
        "minecraft:tool": {"rules": [0], "default_mining_speed": 1, "damage_per_block": 2},
        "minecraft:attribute_modifiers": [{"type": "minecraft:attack_damage", "amount": 5.0}]})");
    read->game_items["minecraft:iron_helmet"] = parsed(R"({"minecraft:max_damage": 165,
        "minecraft:equippable": {"slot": "head", "asset_id": "minecraft:iron"}})");
    read->game_items["minecraft:stick"] = parsed(R"({"minecraft:enchantable": {"value": 1}})");
    return std::move(*read);
}

// The result is a variant holding either a reason or a definition. Each note is appended after " |
// ", so a row that expects no notes fails if one turns up.
std::string answer(const oracle::Facts& f, std::string_view id) {
    const std::vector<std::string> namespaces{"ruby"};
    auto got = oracle::item_definition(f, id, namespaces);
    if (auto* reason = std::get_if<std::string>(&got)) return "reason: " + *reason;
    auto& definition = std::get<oracle::ItemDefinition>(got);
    std::string out = json::to_string(definition.definition);
    for (const auto& note : definition.notes) out += " | " + note;
    return out;
}

TEST(ItemDefinitions, TemplateComponentsAndNotes) {
    const auto f = facts();
    // A definition holds only what differs from the template. The sword has no max_damage, so
    // "!minecraft:max_damage" removes the template's; its attack damage counts as equal although
    // the type ids and the shape of the list differ. The helmet's max_damage of 165 matches and is
    // left out. A common rarity and a stack size of 64 are not written, while 1 and 16 are. The
    // wand's enchantment value of 0 removes the stick's enchantable component, and its minecraft:x
    // component does not appear in the result.
    const std::pair<const char*, std::string> cases[] = {
        // The sword keeps the template's tool but not its damage per block; 5 and 5.0 compare equal.
        {"ruby:sword", R"({"template":"minecraft:iron_sword","max_stack_size":1,"components":{"!minecraft:max_damage":{},)"
                       R"("minecraft:tool":{"rules":[1],"default_mining_speed":1.0}}})"},
        {"ruby:wand", R"({"template":"minecraft:stick","max_stack_size":16,"rarity":"rare","components":{)"
                      R"("!minecraft:enchantable":{},"minecraft:repairable":{"items":"ruby:gem"}}} | class ruby.Wand (behaviour beyond Item))"},
        {"ruby:helmet", R"({"template":"minecraft:iron_helmet","max_stack_size":1,"components":{"minecraft:equippable":)"
                        R"({"slot":"head","asset_id":"ruby:ruby","equip_sound":"ruby:equip"}}})"},
        {"ruby:cape", R"({"template":"minecraft:stick"} | armour material other:cloth has no equipment asset: it draws the template's)"},
        {"ruby:apple", "reason: food (no food template yet)"},
        {"ruby:ore", "reason: a block item without a block"},
        {"ruby:none", "reason: not in the oracle"},
    };
    for (const auto& [id, expected] : cases) EXPECT_EQ(answer(f, id), expected) << id;
}

TEST(EquipmentAssets, LayersFromArmourTexturesOnly) {
    const auto f = facts();
    const auto& armor = *f.items.at("ruby:helmet").armor;
    auto asset = oracle::equipment_asset(armor);
    ASSERT_TRUE(asset);
    // Both lists name the material id, not the texture files. The layer's `dyeable` flag turns
    // into an empty object in each of them.
    EXPECT_EQ(json::to_string(asset->asset),
              R"({"layers":{"humanoid":[{"texture":"ruby:ruby","dyeable":{}}],"humanoid_leggings":[{"texture":"ruby:ruby","dyeable":{}}]}})");
    // Each pair is source, then destination. The first texture goes to humanoid and the second to
    // humanoid_leggings, and the new file name comes from the material: ruby:ruby gives ruby.png.
    EXPECT_EQ(asset->copies, (std::vector<std::pair<std::string, std::string>>{
                                 {"assets/ruby/textures/models/armor/ruby_layer_1.png",
                                  "assets/ruby/textures/entity/equipment/humanoid/ruby.png"},
                                 {"assets/ruby/textures/models/armor/ruby_layer_2.png",
                                  "assets/ruby/textures/entity/equipment/humanoid_leggings/ruby.png"}}));
    const std::vector<std::string> ruby{"ruby"}, other{"other"};
    // The same armour gives different answers depending on the namespaces passed in: its own
    // namespace has to be among them.
    EXPECT_TRUE(oracle::derivable_equipment(armor, ruby));
    EXPECT_FALSE(oracle::derivable_equipment(armor, other));

    // Changes only the two texture paths on a copy of the valid armour, so a refusal can be due to
    // nothing else.
    auto with_layer = [&](std::string outer, std::string inner) {
        oracle::Armor a = armor;
        a.layers = {{std::move(outer), std::move(inner), false}};
        return oracle::equipment_asset(a).has_value();
    };
    // The four refusals are: a layer_1 file in the place of the leggings texture, a texture
    // without a namespace, a path that climbs with "..", and a namespace that climbs. The paths
    // end up in file copies, so they must stay inside the assets folder.
    EXPECT_FALSE(with_layer("ruby:textures/models/armor/ruby_layer_1.png", "ruby:textures/models/armor/ruby_layer_1.png"));
    EXPECT_FALSE(with_layer("textures/models/armor/ruby_layer_1.png", "ruby:textures/models/armor/ruby_layer_2.png"));
    EXPECT_FALSE(with_layer("ruby:textures/models/armor/../../x_layer_1.png", "ruby:textures/models/armor/ruby_layer_2.png"));
    EXPECT_FALSE(with_layer("../ruby:textures/models/armor/a_layer_1.png", "ruby:textures/models/armor/ruby_layer_2.png"));
    oracle::Armor no_namespace = armor;
    // The material needs a namespace as well, since the asset's id and the copy targets are built
    // from it.
    no_namespace.material = "ruby";
    EXPECT_FALSE(oracle::equipment_asset(no_namespace));
    oracle::Armor bare = armor;
    bare.layers.clear();
    // Armour without layers still gets an asset, with both lists present but empty.
    EXPECT_EQ(json::to_string(oracle::equipment_asset(bare)->asset), R"({"layers":{"humanoid":[],"humanoid_leggings":[]}})");

    oracle::Armor iron = armor;
    // Accepted although only ruby is among the namespaces. This is the asset id that the iron
    // helmet's equippable component names in the facts.
    iron.material = "minecraft:iron";
    EXPECT_TRUE(oracle::has_equipment_asset(f, iron, ruby));
}

TEST(OracleLookups, TagsClassesAndComparison) {
    const auto f = facts();
    // Members in the minecraft namespace and in the given one are kept, in their order; other:gem
    // and the bare name "plain" are dropped.
    EXPECT_EQ(oracle::tag_members(f, "item", "c:gems", "ruby"), (std::vector<std::string>{"minecraft:diamond", "ruby:gem"}));
    // A tag whose members are all filtered out gives an empty list, while a tag unknown to that
    // registry, as on the next line, gives no list at all. Callers can tell the two apart.
    EXPECT_EQ(oracle::tag_members(f, "item", "c:none", "ruby"), std::vector<std::string>{});
    EXPECT_FALSE(oracle::tag_members(f, "block", "c:gems", "ruby"));
    const std::vector<std::string> classes{"ruby.Ore", "net.minecraft.world.level.block.Block"};
    // Skips the mod's class and returns the vanilla one behind it. A chain without a vanilla class
    // gives an empty string rather than an error.
    EXPECT_EQ(oracle::vanilla_class(classes), "net.minecraft.world.level.block.Block");
    EXPECT_EQ(oracle::vanilla_class(std::vector<std::string>{"a.B"}), "");
    // Member order and the spelling of numbers do not matter, at any depth: 2.0 equals 2 inside
    // the list. The order of list elements does matter, and a number never equals a string.
    EXPECT_TRUE(oracle::same_json(parsed(R"({"a": 1, "b": [2.0]})"), parsed(R"({"b": [2], "a": 1.0})")));
    EXPECT_FALSE(oracle::same_json(parsed("[1, 2]"), parsed("[2, 1]")));
    EXPECT_FALSE(oracle::same_json(parsed("1"), parsed(R"("1")")));
}

}  // namespace
