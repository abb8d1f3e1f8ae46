// What the Java Edition game reports about its blocks, items and tags (the
// port folder's oracle/facts.json), read straight into records.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"

namespace torvane_port_pack::oracle {

// An item's data components in file order; a repeated key keeps its first
// place and takes the last value.
struct Components {
    // A vector instead of a map, because a map would lose the file's order.
    std::vector<std::pair<std::string, json::Value>> entries;
    const json::Value* find(std::string_view key) const;
    // Order counts here: the same entries in another order compare unequal.
    bool operator==(const Components&) const = default;
};

// Only weighed when choosing a template, and only if both blocks have one: the same name gives 20
// points, the same can_open_by_hand 80.
struct SetType {
    std::string name;
    bool can_open_by_hand = false;
    bool operator==(const SetType&) const = default;
};

// One state of a block. Block-wide values such as friction are in Block.
struct State {
    float hardness = 0;
    std::uint8_t emission = 0;
    bool requires_tool = false;
    std::uint8_t map_color_id = 0;
    // Sound and shapes stay as raw JSON. The template search never looks inside them and only
    // compares them with same_json.
    json::Value sound;
    json::Value outline;
    json::Value collision;
    // By drop case, then item id, with the count. A case with an empty inner map drops nothing,
    // while an empty outer map means that no cases were recorded.
    std::map<std::string, std::map<std::string, std::uint32_t>> drops;
    bool operator==(const State&) const = default;
};

struct Block {
    // From the block's own class upwards; may be empty, which counts as vanilla.
    std::vector<std::string> class_chain;
    // Each property's name with its possible values. Together with the vanilla class this decides
    // which templates are considered.
    std::map<std::string, std::vector<std::string>> properties;
    // A key of states. If it is not found there, the first state is used in its place.
    std::string default_state;
    std::string item;
    float explosion_resistance = 0;
    float friction = 0;
    float speed_factor = 0;
    float jump_factor = 0;
    // Empty for blocks that have no such type; the template search then gives no points for it.
    std::optional<SetType> block_set_type;
    std::optional<std::string> wood_type;
    // By property values, as in "half=lower,open=true". The order of the properties in a key may
    // differ between blocks, so keys are sorted before they are compared.
    std::map<std::string, State> states;
    bool operator==(const Block&) const = default;
};

// Both textures are written as "namespace:path". texture is used for the humanoid layer and
// texture_legs for the leggings, and equipment_asset needs both to qualify.
struct ArmorLayer {
    std::string texture;
    std::string texture_legs;
    bool dyeable = false;
    bool operator==(const ArmorLayer&) const = default;
};

struct Armor {
    // "head", "chest", "legs" or "feet" select an iron armour piece as template; other values
    // select none.
    std::string slot;
    // The id of the equipment asset, as "namespace:name". Empty means that no armour look is
    // carried over, and without a colon no asset can be derived.
    std::string material;
    // When empty, the template's sound stays.
    std::optional<std::string> equip_sound;
    std::vector<ArmorLayer> layers;
    bool operator==(const Armor&) const = default;
};

// An empty optional and a value of zero or an empty list are different things here: the first
// keeps what the template has, the second removes it.
struct Item {
    std::string class_name;
    std::uint8_t max_stack_size = 0;
    std::string rarity;
    // Set for the item form of a block; item_definition refuses such items.
    std::optional<std::string> block;
    std::optional<json::Value> food;
    Components components;
    // An object whose "modifiers" array is what gets used.
    std::optional<json::Value> attribute_modifiers;
    std::optional<std::uint32_t> enchantment_value;
    std::optional<std::vector<std::string>> repair_items;
    std::optional<Armor> armor;
    bool operator==(const Item&) const = default;
};

// Tag id to member ids, blocks and items apart, since the same tag id can exist for both.
struct Tags {
    std::map<std::string, std::vector<std::string>> block;
    std::map<std::string, std::vector<std::string>> item;
    bool operator==(const Tags&) const = default;
};

struct Facts {
    // The sorted order matters: the vanilla blocks are found as one run starting at "minecraft:".
    // TemplateIndex also keeps pointers to these entries, so none may be removed while an index is
    // in use.
    std::map<std::string, Block> blocks;
    std::map<std::string, Item> items;
    Tags tags;
    // The game tables' definition of each item; never in the file.
    std::map<std::string, json::Value> game_items;
    // game_items takes part, so facts with it filled differ from the same facts fresh from the
    // file.
    bool operator==(const Facts&) const = default;
};

// 536,870,912 bytes. A file of exactly this size is still accepted.
inline constexpr std::uint64_t facts_size_limit = 512ull << 20;

// Leaves game_items empty; whoever needs template components has to fill it afterwards.
json::Decoded<Facts> parse_facts(std::string_view bytes);
// The file read whole, "{path}: larger than 512 MiB" past the limit, "{path}: {error}".
base::Result<Facts> load_facts(const std::filesystem::path& path);

}  // namespace torvane_port_pack::oracle

// Written by hand to keep key order and settle repeated keys. It must be declared before anything
// makes the compiler use a codec for Components.
template <>
struct json::Codec<torvane_port_pack::oracle::Components> {
    static bool read(Reader& r, torvane_port_pack::oracle::Components& out);
    static bool from_value(Value&& v, torvane_port_pack::oracle::Components& out, std::string& error);
    static void write(Writer& w, const torvane_port_pack::oracle::Components& v);
};

template <>
struct json::Describe<torvane_port_pack::oracle::SetType> {
    using R = torvane_port_pack::oracle::SetType;
    static constexpr std::string_view name = "SetType";
    static constexpr std::array fields = {json::field<&R::name>("name"),
                                          json::field<&R::can_open_by_hand>("can_open_by_hand")};
};

// Of these keys only "drops" may be missing, which leaves the map empty.
template <>
struct json::Describe<torvane_port_pack::oracle::State> {
    using R = torvane_port_pack::oracle::State;
    static constexpr std::string_view name = "State";
    static constexpr std::array fields = {
        json::field<&R::hardness>("hardness"),       json::field<&R::emission>("emission"),
        json::field<&R::requires_tool>("requires_tool"), json::field<&R::map_color_id>("map_color_id"),
        json::field<&R::sound>("sound"),             json::field<&R::outline>("outline"),
        json::field<&R::collision>("collision"),     json::field<&R::drops>("drops", json::defaulted),
    };
};

// The JSON keys "class" and "default" are C++ keywords, hence the different member names.
template <>
struct json::Describe<torvane_port_pack::oracle::Block> {
    using R = torvane_port_pack::oracle::Block;
    static constexpr std::string_view name = "Block";
    // For values a block may not have: the key is optional and the std::optional then stays empty.
    static constexpr json::FieldOptions nullable{json::Presence::Optional, true};
    static constexpr std::array fields = {
        json::field<&R::class_chain>("class"),
        json::field<&R::properties>("properties"),
        json::field<&R::default_state>("default"),
        json::field<&R::item>("item"),
        json::field<&R::explosion_resistance>("explosion_resistance"),
        json::field<&R::friction>("friction"),
        json::field<&R::speed_factor>("speed_factor"),
        json::field<&R::jump_factor>("jump_factor"),
        json::field<&R::block_set_type>("block_set_type", nullable),
        json::field<&R::wood_type>("wood_type", nullable),
        json::field<&R::states>("states"),
    };
};

template <>
struct json::Describe<torvane_port_pack::oracle::ArmorLayer> {
    using R = torvane_port_pack::oracle::ArmorLayer;
    static constexpr std::string_view name = "ArmorLayer";
    static constexpr std::array fields = {json::field<&R::texture>("texture"),
                                          json::field<&R::texture_legs>("texture_legs"),
                                          json::field<&R::dyeable>("dyeable", json::defaulted)};
};

// Without "material" or "layers" the members keep their empty defaults, which the code above them
// in use reads as no armour look and no textures.
template <>
struct json::Describe<torvane_port_pack::oracle::Armor> {
    using R = torvane_port_pack::oracle::Armor;
    static constexpr std::string_view name = "Armor";
    static constexpr json::FieldOptions nullable{json::Presence::Optional, true};
    static constexpr std::array fields = {json::field<&R::slot>("slot"),
                                          json::field<&R::material>("material", json::defaulted),
                                          json::field<&R::equip_sound>("equip_sound", nullable),
                                          json::field<&R::layers>("layers", json::defaulted)};
};

// Components is the one defaulted member: it is no std::optional, so a missing key and an empty
// map look the same, and either way no components are written for the item.
template <>
struct json::Describe<torvane_port_pack::oracle::Item> {
    using R = torvane_port_pack::oracle::Item;
    static constexpr std::string_view name = "Item";
    static constexpr json::FieldOptions nullable{json::Presence::Optional, true};
    static constexpr std::array fields = {
        json::field<&R::class_name>("class"),
        json::field<&R::max_stack_size>("max_stack_size"),
        json::field<&R::rarity>("rarity"),
        json::field<&R::block>("block", nullable),
        json::field<&R::food>("food", nullable),
        json::field<&R::components>("components", json::defaulted),
        json::field<&R::attribute_modifiers>("attribute_modifiers", nullable),
        json::field<&R::enchantment_value>("enchantment_value", nullable),
        json::field<&R::repair_items>("repair_items", nullable),
        json::field<&R::armor>("armor", nullable),
    };
};

template <>
struct json::Describe<torvane_port_pack::oracle::Tags> {
    using R = torvane_port_pack::oracle::Tags;
    static constexpr std::string_view name = "Tags";
    static constexpr std::array fields = {json::field<&R::block>("block", json::defaulted),
                                          json::field<&R::item>("item", json::defaulted)};
};

// game_items is not listed, so decoding never touches it and a key of that name in the file does
// not fill it.
template <>
struct json::Describe<torvane_port_pack::oracle::Facts> {
    using R = torvane_port_pack::oracle::Facts;
    static constexpr std::string_view name = "Facts";
    static constexpr std::array fields = {json::field<&R::blocks>("blocks"), json::field<&R::items>("items"),
                                          json::field<&R::tags>("tags", json::defaulted)};
};
