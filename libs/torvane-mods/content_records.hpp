// Content definition files of a mod, data/{mod id}/torvane/{kind}/{name}.json:
// items, creative tabs, mob effects, entity types and menu types.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "json/value.hpp"

namespace torvane_mods::content {

// The enumerators stand in the same order as the names in json::EnumNames below: Rare has the
// value 2, and names[2] is "rare". A new rarity needs its name at the same place there.
enum class Rarity : std::uint8_t { Common, Uncommon, Rare, Epic };
enum class MobEffectCategory : std::uint8_t { Beneficial, Harmful, Neutral };

struct CreativeTabFile {
    std::string title;
    std::string icon;
    std::vector<std::string> items;
    bool operator==(const CreativeTabFile&) const = default;
};

// The trailing underscore of `template_` is there because `template` is a C++ keyword; the JSON
// key has none. The optional members keep "not given" apart from a given value, so an absent
// max_stack_size is not 0.
struct ItemFile {
    std::string template_;
    std::optional<std::uint8_t> max_stack_size;
    std::optional<Rarity> rarity;
    // Values stay as undecoded JSON, so nothing at this level checks a component's shape. Being a
    // map, it holds a key once and iterates in sorted order, whatever the order in the file.
    std::map<std::string, json::Value> components;
    std::optional<std::string> crafting_remainder;
    std::optional<std::string> place_block;
    bool operator==(const ItemFile&) const = default;
};

struct MobEffect {
    // The initialiser gives a record built in code a defined value. The description below lists
    // this field without json::defaulted, unlike `damage` in EntityType.
    MobEffectCategory category = MobEffectCategory::Beneficial;
    std::uint32_t color = 0;
    // It still takes part in ==, so two effects with the same category and color but different ids
    // are unequal.
    std::string id;  // the content id, set by the content check, never read
    bool operator==(const MobEffect&) const = default;
};

struct EntityType {
    std::string template_;
    std::optional<std::string> item;
    float damage = 0;
    std::map<std::string, double> attributes;
    // Like the id of MobEffect, this is not in the field list of the description, so it is empty
    // after parsing.
    std::string id;
    bool operator==(const EntityType&) const = default;
};

// The counts are 16-bit, so 65535 is the highest that a record can hold. `id` is again left out of
// the field list.
struct MenuType {
    std::uint16_t slots = 0;
    std::uint16_t data_slots = 0;
    std::vector<std::uint16_t> results;
    std::string id;
    bool operator==(const MenuType&) const = default;
};

json::Decoded<ItemFile> parse_item_json(std::string_view bytes);
json::Decoded<CreativeTabFile> parse_creative_tab_json(std::string_view bytes);
json::Decoded<MobEffect> parse_mob_effect_json(std::string_view bytes);
json::Decoded<EntityType> parse_entity_type_json(std::string_view bytes);
json::Decoded<MenuType> parse_menu_type_json(std::string_view bytes);

}  // namespace torvane_mods::content

// The enum names must be specialised before anything instantiates them, so they stand ahead of the
// descriptions whose fields have these enum types.
template <>
struct json::EnumNames<torvane_mods::content::Rarity> {
    static constexpr std::array<std::string_view, 4> names = {"common", "uncommon", "rare", "epic"};
};
template <>
struct json::EnumNames<torvane_mods::content::MobEffectCategory> {
    static constexpr std::array<std::string_view, 3> names = {"beneficial", "harmful", "neutral"};
};

namespace torvane_mods::content::detail {
// Optional in the object form, but its element must stand in the array form.
inline constexpr json::FieldOptions optional_in_array{json::Presence::Optional, false};
inline constexpr json::FieldOptions read_only{json::Presence::Defaulted, false, json::Write::Never};
}  // namespace torvane_mods::content::detail

template <>
struct json::Describe<torvane_mods::content::CreativeTabFile> {
    using R = torvane_mods::content::CreativeTabFile;
    static constexpr std::string_view name = "CreativeTabFile";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {field<&R::title>("title"), field<&R::icon>("icon"), field<&R::items>("items")};
};

template <>
struct json::Describe<torvane_mods::content::ItemFile> {
    using R = torvane_mods::content::ItemFile;
    static constexpr std::string_view name = "ItemFile";
    // A key that is not in `fields` is refused, so a misspelt optional key gives an error instead
    // of quietly counting as absent.
    static constexpr bool refuse_unknown = true;
    // The four std::optional members share optional_in_array, while `components` falls back to an
    // empty map. `template` has no options.
    static constexpr std::array fields = {
        field<&R::template_>("template"),
        field<&R::max_stack_size>("max_stack_size", torvane_mods::content::detail::optional_in_array),
        field<&R::rarity>("rarity", torvane_mods::content::detail::optional_in_array),
        field<&R::components>("components", json::defaulted),
        field<&R::crafting_remainder>("crafting_remainder", torvane_mods::content::detail::optional_in_array),
        field<&R::place_block>("place_block", torvane_mods::content::detail::optional_in_array),
    };
};

template <>
struct json::Describe<torvane_mods::content::MobEffect> {
    using R = torvane_mods::content::MobEffect;
    static constexpr std::string_view name = "MobEffect";
    static constexpr bool refuse_unknown = true;
    // `id` is left out because it doesn't come from the file.
    static constexpr std::array fields = {field<&R::category>("category"), field<&R::color>("color")};
};

template <>
struct json::Describe<torvane_mods::content::EntityType> {
    using R = torvane_mods::content::EntityType;
    static constexpr std::string_view name = "EntityType";
    static constexpr bool refuse_unknown = true;
    // `item` has true where optional_in_array has false, so its element may be missing from the
    // array form too.
    static constexpr std::array fields = {
        field<&R::template_>("template"),
        field<&R::item>("item", json::FieldOptions{json::Presence::Optional, true}),
        field<&R::damage>("damage", json::defaulted),
        field<&R::attributes>("attributes", json::defaulted),
    };
};

template <>
struct json::Describe<torvane_mods::content::MenuType> {
    using R = torvane_mods::content::MenuType;
    static constexpr std::string_view name = "MenuType";
    static constexpr bool refuse_unknown = true;
    // A file with only "slots" gives data_slots 0 and an empty `results`.
    static constexpr std::array fields = {
        field<&R::slots>("slots"),
        field<&R::data_slots>("data_slots", json::defaulted),
        field<&R::results>("results", json::defaulted),
    };
};
