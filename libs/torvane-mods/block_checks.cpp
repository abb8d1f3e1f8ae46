/*
 * Validates a mod's block and item definitions and returns the first broken rule as a message for
 * the mod's author. check_block and check_item look at one definition at a time, through small
 * name predicates and one check per group of fields. pair_wall_signs covers what a single
 * definition can't show and relies on rules that check_block has enforced, so it belongs after
 * check_block has passed for every block. Nothing is changed or filled in.
 */
#include "torvane-mods/block_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "torvane-mods/content.hpp"
#include "torvane-mods/quoted.hpp"

namespace torvane_mods {

namespace {

using base::fail;
using content::BlockFile;
using content::BlockShapes;

bool lower_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }
bool namespace_char(char c) { return lower_char(c) || c == '-' || c == '.'; }
bool path_char(char c) { return namespace_char(c) || c == '/'; }

// Empty text is refused here, so every name rule built on this also demands at least one
// character.
bool all_of(std::string_view text, bool (*allowed)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), allowed);
}

bool is_block_tag(std::string_view tag) {
    auto colon = tag.find(':');
    return colon != std::string_view::npos && all_of(tag.substr(0, colon), path_char) &&
           all_of(tag.substr(colon + 1), path_char);
}

// Keeps empty parts: `a,,b` gives three and empty text gives one. The shape key check needs this
// to see a missing value. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        auto next = text.find(at, from);
        parts.push_back(text.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from));
        if (next == std::string_view::npos) return parts;
        from = next + 1;
    }
}

// A shape is a list of boxes, each with three lower bounds followed by the three upper ones. An
// empty list passes, and so does a flat box whose bounds are equal on an axis.
bool good_shape(const content::Shape& shape) {
    if (shape.size() > 16) return false;
    for (const auto& box : shape) {
        // Must precede the bounds test, since a comparison with NaN is false and would let the box
        // through.
        if (!std::all_of(box.begin(), box.end(), [](double x) { return std::isfinite(x); })) return false;
        for (int axis = 0; axis < 3; ++axis)
            if (box[axis] > box[axis + 3]) return false;
    }
    return true;
}

base::Result<void> check_shapes(const BlockShapes& shapes) {
    const auto refuse = [] { return fail("shapes needs distinct properties and values, or a default"); };
    std::vector<std::string_view> names;
    // A block gives either the single `property` or the `properties` list, never both; from here
    // on `names` stands for whichever was used.
    if (!shapes.property.empty()) {
        if (!shapes.properties.empty()) return refuse();
        names.push_back(shapes.property);
    } else {
        names.assign(shapes.properties.begin(), shapes.properties.end());
    }
    // Looks only at the names before this one, so the second of two equal names is the one that
    // fails.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!is_lower_name(names[i]) || std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i)
            return refuse();
    // Values need properties to be keyed by, and without values there must be a default.
    // Properties with a default and no values are accepted.
    if (!shapes.values.empty() && names.empty()) return refuse();
    if (!shapes.default_ && shapes.values.empty()) return refuse();
    for (const auto& [key, shape] : shapes.values) {
        // A key lists one value per property: with two properties `north,true` fits, while `north`
        // has too few parts and `north,` an empty one. The values are not compared with the
        // block's state properties here.
        auto parts = split(key, ',');
        if (parts.size() != names.size() || !std::all_of(parts.begin(), parts.end(), is_lower_name))
            return fail(fmt::format("invalid shape key {}: one value per property", string_literal(key)));
    }
    bool good = std::all_of(shapes.values.begin(), shapes.values.end(),
                            [](const auto& entry) { return good_shape(entry.second); }) &&
                (!shapes.default_ || good_shape(*shapes.default_));
    if (!good) return fail("shape needs at most 16 finite boxes with ordered bounds");
    return {};
}

base::Result<void> check_state_properties(const BlockFile& block) {
    for (const auto& [name, property] : block.state_properties) {
        auto quoted = string_literal(name);
        if (!is_lower_name(name))
            return fail(fmt::format("state property {} is lower case letters, digits and underscores", quoted));
        auto values = property.state_values();
        // A property with no values would leave the block without a possible state, so it is
        // refused.
        if (values.empty()) return fail(fmt::format("state property {} needs a value", quoted));
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!is_lower_name(values[i]))
                return fail(fmt::format("state property {}: value {} is lower case letters, digits and underscores",
                                        quoted, string_literal(values[i])));
            if (std::find(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values[i]) !=
                values.begin() + static_cast<std::ptrdiff_t>(i))
                return fail(fmt::format("state property {}: value {} repeats", quoted, string_literal(values[i])));
        }
    }
    // Only the form of the keys is checked; whether a key names one of the state_properties is not
    // decided here.
    for (const auto& [key, value] : block.default_state)
        if (!is_lower_name(key))
            return fail(fmt::format("default_state key {} is lower case letters, digits and underscores",
                                    string_literal(key)));
    return {};
}

base::Result<void> check_random_ticks(const BlockFile& block) {
    if (!block.properties.random_ticks) return {};
    const auto* states = std::get_if<content::RandomTickStates>(&block.properties.random_ticks->rule);
    // Only the rule that picks states by property value has something to check; other rules pass.
    if (!states) return {};
    auto property = block.state_properties.find(states->property);
    bool good = property != block.state_properties.end() && !states->values.empty();
    // Guards the dereference below, as `property` may be the end iterator.
    if (good) {
        auto allowed = property->second.state_values();
        // Each value has to be one the property can take: with values `dry` and `wet`, a rule
        // naming `damp` is refused.
        for (const auto& value : states->values)
            good = good && std::find(allowed.begin(), allowed.end(), value) != allowed.end();
    }
    if (!good)
        return fail(fmt::format("random_ticks needs values of the block's own state property {} (state_properties)",
                                string_literal(states->property)));
    return {};
}

base::Result<void> check_physics(const content::BlockProperties& p) {
    // Infinities and NaN go first, so the range tests below deal with ordinary numbers only.
    for (const auto& number : {p.hardness, p.explosion_resistance, p.friction})
        if (number && !std::isfinite(*number)) return fail("hardness, explosion_resistance and friction are numbers");
    // -1 is the single negative value let through, so -0.5 is refused.
    if (p.hardness && !(*p.hardness >= 0 || *p.hardness == -1)) return fail("hardness is 0 or more, or -1 (unbreakable)");
    if (p.explosion_resistance && *p.explosion_resistance < 0) return fail("explosion_resistance is 0 or more");
    if (p.friction && !(*p.friction >= 0 && *p.friction <= 2)) return fail("friction is 0 to 2");
    if (p.light && *p.light > 15) return fail("light is 0 to 15");
    if (p.map_color && *p.map_color > 61) return fail("map_color is a MapColor id, 0 to 61");
    if (p.sounds && !is_vanilla_id(*p.sounds)) return fail("sounds names a vanilla block (minecraft:...)");
    return {};
}

base::Result<void> check_item_components(const BlockFile& block) {
    // Components belong to the block's item, so they would have nowhere to go when the block has
    // none.
    if (!block.item && !block.components.empty())
        return fail("item is false, so the block has no item to take components");
    // The empty list means that no component is reserved for a field of its own, unlike in
    // check_item; stack size and rarity are set as components here and get their value checks
    // below.
    TORVANE_TRY(check_components(block.components, {}));
    // A removal is stored under `!minecraft:max_stack_size`, another key, so this lookup doesn't
    // find it and no number is asked of it.
    if (auto it = block.components.find("minecraft:max_stack_size"); it != block.components.end()) {
        const auto* n = it->second.as_u64();
        if (!n || *n < 1 || *n > 99) return fail("component \"minecraft:max_stack_size\" is an integer 1 to 99");
    }
    if (auto it = block.components.find("minecraft:rarity"); it != block.components.end())
        if (!content::rarity_from_value(it->second))
            return fail("component \"minecraft:rarity\" is common, uncommon, rare or epic");
    return {};
}

base::Result<void> check_connecting(const BlockFile& block) {
    // Thickness has meaning only together with connects_to, so a block with neither is done here
    // and one with thickness alone is refused.
    if (!block.connects_to) {
        if (block.thickness) return fail("thickness is a connecting block's (connects_to)");
        return {};
    }
    if (block.template_ != "minecraft:chorus_plant")
        return fail("connects_to needs template minecraft:chorus_plant (a PipeBlock)");
    if (!is_block_tag(*block.connects_to)) return fail("connects_to is a block tag, #namespace:path");
    if (block.thickness && !(*block.thickness >= 2 && *block.thickness <= 14)) return fail("thickness is 2 to 14 pixels");
    // Applies to every connecting block, whether or not it gives a thickness.
    if (block.shapes) return fail("thickness sets the shapes, so a block has one or the other");
    return {};
}

bool is_sign_template(std::string_view t) { return t.ends_with("_sign"); }

base::Result<void> check_sign(const BlockFile& block) {
    if (block.wood_type) {
        if (!is_sign_template(block.template_)) return fail("wood_type needs a vanilla sign template");
        std::string_view wood = *block.wood_type;
        auto colon = wood.find(':');
        // A bare name falls in the vanilla namespace: `oak` is checked as `minecraft:oak`, and
        // `mymod:palm` is split at its colon.
        std::string ns = colon == std::string_view::npos ? "minecraft" : std::string(wood.substr(0, colon));
        std::string name(colon == std::string_view::npos ? wood : wood.substr(colon + 1));
        // The name has to work both as an id and as part of a path under assets, so both rules are
        // applied.
        if (!is_resource_id(ns + ":" + name) || !check_content_path("assets/" + ns + "/" + name))
            return fail("wood_type is a name, or namespace:path, in lower case");
    }
    if (block.wall_block) {
        // A wall sign can't point to a further wall block: `minecraft:oak_sign` and
        // `minecraft:oak_hanging_sign` pass, `minecraft:oak_wall_sign` does not.
        if (!is_sign_template(block.template_) || block.template_.find("_wall_") != std::string::npos)
            return fail("wall_block needs a standing or ceiling sign template");
        if (!block.item) return fail("wall_block is where the item places the block, and item is false");
        if (!is_resource_id(*block.wall_block)) return fail("wall_block is a block id, namespace:path");
    }
    return {};
}

}  // namespace

bool is_lower_name(std::string_view name) { return all_of(name, lower_char); }

bool is_vanilla_id(std::string_view id) {
    // 10 is the length of `minecraft:`, so the rest is the path, which may not be empty.
    return id.starts_with("minecraft:") && all_of(id.substr(10), path_char);
}

// Split at the first colon; a second one is refused, as path_char doesn't allow it. A slash is
// allowed in the path but not in the namespace.
bool is_resource_id(std::string_view id) {
    auto colon = id.find(':');
    return colon != std::string_view::npos && all_of(id.substr(0, colon), namespace_char) &&
           all_of(id.substr(colon + 1), path_char);
}

base::Result<void> check_components(const std::map<std::string, json::Value>& components,
                                        std::span<const std::string_view> replaced) {
    for (const auto& [key, value] : components) {
        std::string_view rest = key;
        bool removal = rest.starts_with('!');
        // The mark is dropped before the tests below, so a removal needs a valid id too and can't
        // get round the replaced fields: `!minecraft:rarity` is refused on an item just as
        // `minecraft:rarity` is.
        if (removal) rest.remove_prefix(1);
        if (!is_resource_id(rest)) return fail(fmt::format("component {} must be namespaced and valid", string_literal(key)));
        for (auto field : replaced)
            if (rest.starts_with("minecraft:") && rest.substr(10) == field)
                return fail(fmt::format("component {}: set {} instead", string_literal(key), field));
        if (removal) {
            const auto* object = value.as_object();
            // A removal carries no data, so anything but an empty object is refused.
            if (!object || !object->empty())
                return fail(fmt::format("component {}: a removal's value is {{}}", string_literal(key)));
        }
    }
    return {};
}

base::Result<void> check_block(std::string_view, const BlockFile& block) {
    if (!is_vanilla_id(block.template_))
        return fail(fmt::format("template {} is not a vanilla block (minecraft:...)", string_literal(block.template_)));
    if (block.shapes) TORVANE_TRY(check_shapes(*block.shapes));
    if (block.collision_shapes) TORVANE_TRY(check_shapes(*block.collision_shapes));
    // Comes before check_random_ticks, which looks its values up among these properties.
    TORVANE_TRY(check_state_properties(block));
    TORVANE_TRY(check_random_ticks(block));
    TORVANE_TRY(check_physics(block.properties));
    TORVANE_TRY(check_item_components(block));
    TORVANE_TRY(check_connecting(block));
    return check_sign(block);
}

base::Result<void> pair_wall_signs(const std::vector<std::pair<std::string, BlockFile>>& blocks) {
    // Remembers which sign claimed each wall block, so that a second claim can be refused with the
    // first sign's name.
    std::map<std::string, std::string> paired;  // wall block -> its sign
    for (const auto& [sign, block] : blocks) {
        if (!block.wall_block) continue;
        const auto& wall = *block.wall_block;
        // The wall block has to be in the same list, so a vanilla wall sign can't be named.
        auto found = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.first == wall; });
        if (found == blocks.end()) return fail(fmt::format("{}: wall_block {} is not one of this mod's blocks", sign, wall));
        // The wall form must be of the same type: a `_hanging_sign` needs a `_wall_hanging_sign`,
        // any other sign a `_wall_sign`. check_sign has already refused wall templates on the
        // sign's side.
        std::string_view suffix = block.template_.ends_with("_hanging_sign") ? "_wall_hanging_sign" : "_wall_sign";
        if (!found->second.template_.ends_with(suffix))
            return fail(fmt::format("{}: wall_block {} needs a template ending in {}", sign, wall, suffix));
        // The standing sign's item places both blocks, so the wall block may not have an item of
        // its own.
        if (found->second.item)
            return fail(fmt::format("{}: wall_block {} has this sign's item, so its own \"item\" is false", sign, wall));
        auto [at, fresh] = paired.emplace(wall, sign);
        if (!fresh) return fail(fmt::format("{}: wall_block {} is already paired with {}", sign, wall, at->second));
    }
    return {};
}

base::Result<void> check_item(std::string_view id, const content::ItemFile& item) {
    if (!is_vanilla_id(item.template_))
        return fail(fmt::format("template {} is not a vanilla item (minecraft:...)", string_literal(item.template_)));
    if (item.max_stack_size && (*item.max_stack_size < 1 || *item.max_stack_size > 99))
        return fail("max_stack_size is 1 to 99");
    if (item.place_block) {
        std::string_view block = *item.place_block;
        // The part before the colon: an item `mymod:lamp` may place `mymod:lamp_block` or a
        // vanilla block, but not `other:lamp`.
        std::string_view own = id.substr(0, id.find(':'));
        bool in_namespace = is_resource_id(block) && block.substr(0, block.find(':')) == own;
        if (!in_namespace && !is_vanilla_id(block))
            return fail("place_block is a vanilla block or a block in this item's namespace");
    }
    // Written without the namespace, as check_components compares them with what follows
    // `minecraft:`. An item sets these two through fields, so a component for either would be a
    // second source for the same value.
    static constexpr std::array<std::string_view, 2> replaced = {"max_stack_size", "rarity"};
    return check_components(item.components, replaced);
}

}  // namespace torvane_mods
