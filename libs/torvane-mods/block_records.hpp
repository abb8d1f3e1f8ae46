// Block definition files of a mod, data/{mod id}/torvane/block/{name}.json:
// the block, its properties, shapes by state, state properties, random-tick
// rule and render shape. Only decoded; the content check gives them meaning.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "torvane-mods/content_records.hpp"

namespace torvane_mods::content {

enum class RenderShape : std::uint8_t { Model, EntityblockAnimated, Invisible };

// Lower x, y, z, then upper x, y, z.
using Box = std::array<double, 6>;
using Shape = std::vector<Box>;

struct BlockShapes {
    std::string property;                 // the one property the shapes vary by
    std::vector<std::string> properties;  // or several
    std::map<std::string, Shape> values;  // "v1,v2" (one value per property) -> shape
    std::optional<Shape> default_;        // every state `values` does not list
    bool operator==(const BlockShapes&) const = default;
};

struct RandomTickStates {
    std::string property;
    std::vector<std::string> values;
    bool operator==(const RandomTickStates&) const = default;
};

// Random ticks for every state or none (a boolean), or for the states in
// which one property holds one of the listed values.
struct RandomTicks {
    std::variant<bool, RandomTickStates> rule = false;
    bool operator==(const RandomTicks&) const = default;
};

struct StateProperty {
    enum class Kind : std::uint8_t { Boolean, Enum };
    Kind kind = Kind::Boolean;
    std::vector<std::string> values;  // an enum property's values, in document order
    // The values a state may give the property: "false" and "true" for a boolean one.
    std::vector<std::string> state_values() const;
    bool operator==(const StateProperty&) const = default;
};

struct BlockProperties {
    std::optional<float> hardness;
    std::optional<float> explosion_resistance;
    std::optional<std::uint8_t> light;
    std::optional<bool> requires_tool;
    std::optional<float> friction;
    std::optional<std::uint8_t> map_color;
    std::optional<std::string> sounds;
    std::optional<RandomTicks> random_ticks;
    std::optional<RenderShape> render_shape;
    std::optional<bool> occludes;
    bool operator==(const BlockProperties&) const = default;
};

struct BlockFile {
    std::string template_;
    BlockProperties properties;
    std::optional<BlockShapes> shapes;
    std::optional<BlockShapes> collision_shapes;
    std::map<std::string, StateProperty> state_properties;
    std::map<std::string, std::string> default_state;
    std::optional<std::string> connects_to;
    std::optional<float> thickness;
    std::optional<std::string> wood_type;
    std::optional<std::string> wall_block;
    bool item = true;
    std::map<std::string, json::Value> components;  // kept as written
    bool operator==(const BlockFile&) const = default;
};

// One block file's bytes; only JSON white space may follow the value.
json::Decoded<BlockFile> parse_block_json(std::string_view bytes);
// The rarity component of a block's item, from its stored value (consumed).
json::Decoded<Rarity> rarity_from_value(json::Value value);

}  // namespace torvane_mods::content

template <>
struct json::EnumNames<torvane_mods::content::RenderShape> {
    static constexpr std::array<std::string_view, 3> names = {"MODEL", "ENTITYBLOCK_ANIMATED", "INVISIBLE"};
};

// A state property is tagged by its `type` key, which may stand anywhere in
// the object; other keys are read as JSON and dropped.
template <>
struct json::Codec<torvane_mods::content::StateProperty> {
    static bool read(Reader& r, torvane_mods::content::StateProperty& out);
    static bool from_value(Value&& v, torvane_mods::content::StateProperty& out, std::string& error);
    static void write(Writer& w, const torvane_mods::content::StateProperty& v);
};

// Either form is tried on the whole value, read first; keys other than the
// two are ignored.
template <>
struct json::Codec<torvane_mods::content::RandomTicks> {
    static bool read(Reader& r, torvane_mods::content::RandomTicks& out);
    static bool from_value(Value&& v, torvane_mods::content::RandomTicks& out, std::string& error);
    static void write(Writer& w, const torvane_mods::content::RandomTicks& v);
};

template <>
struct json::Describe<torvane_mods::content::BlockShapes> {
    using R = torvane_mods::content::BlockShapes;
    static constexpr std::string_view name = "BlockShapes";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&R::property>("property", json::defaulted),
        field<&R::properties>("properties", json::defaulted),
        field<&R::values>("values", json::defaulted),
        field<&R::default_>("default", torvane_mods::content::detail::optional_in_array),
    };
};

template <>
struct json::Describe<torvane_mods::content::BlockProperties> {
    using R = torvane_mods::content::BlockProperties;
    static constexpr std::string_view name = "BlockProperties";
    static constexpr bool refuse_unknown = true;
    static constexpr auto o = torvane_mods::content::detail::optional_in_array;
    static constexpr std::array fields = {
        field<&R::hardness>("hardness", o),         field<&R::explosion_resistance>("explosion_resistance", o),
        field<&R::light>("light", o),               field<&R::requires_tool>("requires_tool", o),
        field<&R::friction>("friction", o),         field<&R::map_color>("map_color", o),
        field<&R::sounds>("sounds", o),             field<&R::random_ticks>("random_ticks", o),
        field<&R::render_shape>("render_shape", o), field<&R::occludes>("occludes", o),
    };
};

template <>
struct json::Describe<torvane_mods::content::BlockFile> {
    using R = torvane_mods::content::BlockFile;
    static constexpr std::string_view name = "BlockFile";
    static constexpr bool refuse_unknown = true;
    static constexpr auto o = torvane_mods::content::detail::optional_in_array;
    // Optional in both forms: the array may end before it.
    static constexpr json::FieldOptions o_end{json::Presence::Optional, true};
    static constexpr std::array fields = {
        field<&R::template_>("template"),
        field<&R::properties>("properties", json::defaulted),
        field<&R::shapes>("shapes", o),
        field<&R::collision_shapes>("collision_shapes", o),
        field<&R::state_properties>("state_properties", json::defaulted),
        field<&R::default_state>("default_state", json::defaulted),
        field<&R::connects_to>("connects_to", o_end),
        field<&R::thickness>("thickness", o_end),
        field<&R::wood_type>("wood_type", o_end),
        field<&R::wall_block>("wall_block", o_end),
        field<&R::item>("item", json::defaulted),
        field<&R::components>("components", json::defaulted),
    };
};
