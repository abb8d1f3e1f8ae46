/*
 * Builds an item's definition on a vanilla template and writes only what differs from it.
 * item_definition picks the template by class and armour slot, gathers the components the item
 * should have, with null for those it must not have, and drops the ones that agree with the
 * template's entry in facts.game_items. For armour it first asks has_equipment_asset, which
 * accepts an asset that can be built from the mod's own textures or one that a game item already
 * names. game_items has to be filled beforehand, since a template missing from it counts as having
 * no components. Failures come back as values: a reason, false or none.
 */
#include "torvane-port-pack/oracle.hpp"

#include <array>
#include <tuple>

#include <fmt/core.h>

#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/carry_rules.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::oracle {

namespace {

// Tries the three number forms in turn, so 1 held as an unsigned, signed or floating value gives
// 1.0 each time. None tells same_json to compare by kind instead.
std::optional<double> as_number(const json::Value& v) {
    if (const auto* u = v.as_u64()) return static_cast<double>(*u);
    if (const auto* i = v.as_i64()) return static_cast<double>(*i);
    if (const auto* f = v.as_f64()) return *f;
    return std::nullopt;
}

// The class has to match in full after the prefix: net.minecraft.world.item.AxeItem gives the iron
// axe, while a mod's own subclass has another name and gets the stick. Armour with a slot outside
// the four below ends at the stick too.
std::string_view template_for(const Item& item) {
    constexpr std::string_view vanilla = "net.minecraft.world.item.";
    if (!item.class_name.starts_with(vanilla)) return "minecraft:stick";
    const std::string_view rest = std::string_view(item.class_name).substr(vanilla.size());
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> tools = {{
        {"AxeItem", "minecraft:iron_axe"},
        {"HoeItem", "minecraft:iron_hoe"},
        {"SwordItem", "minecraft:iron_sword"},
        {"ShovelItem", "minecraft:iron_shovel"},
        {"PickaxeItem", "minecraft:iron_pickaxe"},
    }};
    for (const auto& [name, id] : tools)
        if (rest == name) return id;
    if (rest == "ArmorItem" && item.armor) {
        const auto& slot = item.armor->slot;
        if (slot == "head") return "minecraft:iron_helmet";
        if (slot == "chest") return "minecraft:iron_chestplate";
        if (slot == "legs") return "minecraft:iron_leggings";
        if (slot == "feet") return "minecraft:iron_boots";
    }
    return "minecraft:stick";
}

}  // namespace

bool same_json(const json::Value& a, const json::Value& b) {
    auto x = as_number(a), y = as_number(b);
    // Numbers are settled before the kinds are compared, because 1 and 1.0 can be of different
    // kinds. A number against anything else is unequal.
    if (x || y) return x && y && *x == *y;
    if (a.kind() != b.kind()) return false;
    if (const auto* list = a.as_array()) {
        // The kinds are known to be equal here, so b holds an array as well and the pointer is not
        // null.
        const auto& other = *b.as_array();
        if (list->size() != other.size()) return false;
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!same_json((*list)[i], other[i])) return false;
        return true;
    }
    if (const auto* object = a.as_object()) {
        // With equal sizes it is enough to look up a's keys in b: a key that only b has would
        // leave one of a's keys unmatched.
        if (object->size() != b.as_object()->size()) return false;
        for (const auto& [key, value] : *object) {
            const auto* found = b.find(key);
            if (!found || !same_json(value, *found)) return false;
        }
        return true;
    }
    return a == b;
}

// Takes the first match, so for a block, whose chain starts with its own class, this is the
// nearest vanilla class. Without a match the text is empty.
std::string vanilla_class(std::span<const std::string> classes) {
    for (const auto& c : classes)
        if (c.starts_with("net.minecraft.")) return c;
    return {};
}

std::optional<std::vector<std::string>> tag_members(const Facts& facts, std::string_view kind, std::string_view tag,
                                                    std::string_view ns) {
    // Any kind other than "block" is looked up among the item tags.
    const auto& tags = kind == "block" ? facts.tags.block : facts.tags.item;
    auto found = tags.find(std::string(tag));
    if (found == tags.end()) return std::nullopt;
    return worldgen::ids_in_namespace(found->second, ns);
}

// Goes over the layers twice, once for the outer textures and once for the leggings, so both
// textures of a layer must qualify whatever slot the armour has. One bad texture gives up the
// whole asset. Armour without layers still gets an asset, with two empty lists.
std::optional<EquipmentAsset> equipment_asset(const Armor& armor) {
    if (armor.material.find(':') == std::string::npos) return std::nullopt;
    constexpr std::string_view prefix = "textures/models/armor/";
    EquipmentAsset out;
    json::Object layers;
    for (auto [kind, outer, suffix] : {std::tuple{"humanoid", true, "_layer_1.png"},
                                       std::tuple{"humanoid_leggings", false, "_layer_2.png"}}) {
        json::Array list;
        for (const auto& layer : armor.layers) {
            const std::string& texture = outer ? layer.texture : layer.texture_legs;
            const auto colon = texture.find(':');
            if (colon == std::string::npos) return std::nullopt;
            const std::string ns = texture.substr(0, colon), path = texture.substr(colon + 1);
            const std::string_view end = suffix;
            // The prefix has 22 characters and either suffix 12. At least 34 means the two cannot
            // overlap, so the length computed for the name below cannot wrap around.
            if (path.size() < 34 || !path.starts_with(prefix) || !path.ends_with(end)) return std::nullopt;
            // Both name files of the carry: only plain ones are copied.
            if (!worldgen::is_plain_resource_path(ns) || !worldgen::is_plain_resource_path(path)) return std::nullopt;
            // For example "textures/models/armor/ruby_layer_1.png" has 38 characters, and 38 - 22
            // - 12 leaves the 4 of "ruby".
            const std::string name = path.substr(prefix.size(), path.size() - prefix.size() - end.size());
            out.copies.emplace_back(fmt::format("assets/{}/{}", ns, path),
                                    fmt::format("assets/{}/textures/entity/equipment/{}/{}.png", ns, kind, name));
            json::Object entry;
            entry.emplace_back("texture", json::Value(fmt::format("{}:{}", ns, name)));
            // The mark is the member's presence, so it holds an empty object and is left out for
            // other layers.
            if (layer.dyeable) entry.emplace_back("dyeable", json::Value(json::Object{}));
            list.push_back(json::Value(std::move(entry)));
        }
        layers.emplace_back(kind, json::Value(std::move(list)));
    }
    json::Object asset;
    asset.emplace_back("layers", json::Value(std::move(layers)));
    out.asset = json::Value(std::move(asset));
    return out;
}

// The material's namespace must be one of the given ones, so "ruby:steel" needs "ruby" among them.
// A material of another namespace is refused even if its textures would qualify.
bool derivable_equipment(const Armor& armor, std::span<const std::string> namespaces) {
    const auto colon = armor.material.find(':');
    if (colon == std::string::npos) return false;
    const std::string_view ns = std::string_view(armor.material).substr(0, colon);
    bool own = false;
    for (const auto& n : namespaces) own = own || n == ns;
    return own && equipment_asset(armor).has_value();
}

bool has_equipment_asset(const Facts& facts, const Armor& armor, std::span<const std::string> namespaces) {
    if (derivable_equipment(armor, namespaces)) return true;
    // Otherwise the material may be one the game already draws: some game item must name exactly
    // this id as its asset_id.
    for (const auto& [id, components] : facts.game_items) {
        const auto* equippable = components.find("minecraft:equippable");
        const auto* asset = equippable ? equippable->find("asset_id") : nullptr;
        if (asset && asset->is_string() && *asset->as_string() == armor.material) return true;
    }
    return false;
}

// Returns the reason as text as soon as one rules the item out, and any notes gathered until then
// are lost with it. Otherwise the notes tell what the definition does not carry over.
std::variant<ItemDefinition, std::string> item_definition(const Facts& facts, std::string_view id,
                                                          std::span<const std::string> namespaces) {
    auto found = facts.items.find(std::string(id));
    if (found == facts.items.end()) return std::string("not in the oracle");
    const Item& item = found->second;
    if (item.block) return std::string("a block item without a block");
    ItemDefinition out;
    if (item.class_name.size() < 14 || !item.class_name.starts_with("net.minecraft."))
        out.notes.push_back(fmt::format("class {} (behaviour beyond Item)", item.class_name));
    if (item.food) return std::string("food (no food template yet)");

    const std::string template_id(template_for(item));
    json::Object definition;
    definition.emplace_back("template", json::Value(template_id));
    // Stack size and rarity are written only where they depart from 64 and "common".
    if (item.max_stack_size != 64) definition.emplace_back("max_stack_size", json::Value(unsigned{item.max_stack_size}));
    if (item.rarity != "common") definition.emplace_back("rarity", json::Value(item.rarity));
    const bool armour_material = item.armor && !item.armor->material.empty();
    // armour_material comes first because it guarantees that item.armor is set before it is
    // dereferenced.
    const bool has_asset = armour_material && has_equipment_asset(facts, *item.armor, namespaces);
    if (armour_material && !has_asset)
        out.notes.push_back(
            fmt::format("armour material {} has no equipment asset: it draws the template's", item.armor->material));

    // An item without recorded components gets no "components" member, even when it has modifiers,
    // repair items or armour.
    if (!item.components.entries.empty()) {
        const auto template_items = facts.game_items.find(template_id);
        // Named so that the reference t has something to refer to for the rest of the block when
        // the template is not in game_items.
        const json::Value empty(json::Object{});
        const json::Value& t = template_items == facts.game_items.end() ? empty : template_items->second;
        json::Object c;
        const auto* damage = item.components.find("minecraft:max_damage");
        // Null in c means the item must not have the component; the loop at the end turns it into
        // a removal if the template has one. A component that is not put in c stays as the
        // template has it.
        c.emplace_back("minecraft:max_damage", damage ? *damage : json::Value());
        if (item.attribute_modifiers) {
            const auto* modifiers = item.attribute_modifiers->find("modifiers");
            // Without a usable "modifiers" array the list is empty, which still replaces the
            // template's modifiers.
            json::Array list = modifiers && modifiers->is_array() ? *modifiers->as_array() : json::Array{};
            carry::rename_attribute_types(list);
            c.emplace_back("minecraft:attribute_modifiers", json::Value(std::move(list)));
        }
        if (const auto* tool = item.components.find("minecraft:tool")) {
            const auto* base = t.find("minecraft:tool");
            // Starts from the template's tool so that its other members survive. The three keys
            // follow the item: its value is set, or the template's is taken out when the item has
            // none.
            json::Value copy = base ? *base : json::Value(json::Object{});
            for (std::string_view key : {"rules", "default_mining_speed", "damage_per_block"}) {
                if (const auto* own = tool->find(key))
                    copy.set(key, *own);
                else
                    carry::take_member(copy, key);
            }
            c.emplace_back("minecraft:tool", std::move(copy));
        } else {
            c.emplace_back("minecraft:tool", json::Value());
        }
        if (item.enchantment_value) {
            json::Value value;
            // A recorded 0 leaves the value null and so removes the template's enchantability,
            // whereas no record at all keeps it.
            if (*item.enchantment_value != 0) value.set("value", json::Value(unsigned{*item.enchantment_value}));
            c.emplace_back("minecraft:enchantable", std::move(value));
        }
        if (item.repair_items) {
            json::Value value;
            const auto& ids = *item.repair_items;
            // One id is written as plain text and several as a list. An empty list leaves null, so
            // the template's repair items are removed.
            if (ids.size() == 1) {
                value.set("items", json::Value(ids[0]));
            } else if (!ids.empty()) {
                json::Array list;
                for (const auto& each : ids) list.emplace_back(each);
                value.set("items", json::Value(std::move(list)));
            }
            c.emplace_back("minecraft:repairable", std::move(value));
        }
        if (armour_material) {
            const auto* base = t.find("minecraft:equippable");
            std::optional<json::Value> equippable;
            if (base) equippable = *base;
            // With an asset the item needs an equippable to name it, so one with just the slot is
            // made if the template has none. Without an asset the template's own is kept, along
            // with its asset_id.
            if (has_asset) {
                if (!equippable || !equippable->is_object()) {
                    json::Object slot;
                    slot.emplace_back("slot", json::Value(item.armor->slot));
                    equippable = json::Value(std::move(slot));
                }
                equippable->set("asset_id", json::Value(item.armor->material));
            }
            if (equippable && equippable->is_object()) {
                if (item.armor->equip_sound) equippable->set("equip_sound", json::Value(*item.armor->equip_sound));
                c.emplace_back("minecraft:equippable", std::move(*equippable));
            }
        }
        // Keeps only real differences. For an item without max_damage on a template that has it,
        // "!minecraft:max_damage" with an empty object is written; on the stick, if it has none,
        // nothing is. A value equal to the template's is dropped, with 1 and 1.0 counting as
        // equal.
        json::Object reduced;
        for (auto& [key, value] : c) {
            const auto* held = t.find(key);
            if (value.is_null()) {
                if (held) reduced.emplace_back("!" + key, json::Value(json::Object{}));
            } else if (!held || !same_json(*held, value)) {
                reduced.emplace_back(key, std::move(value));
            }
        }
        if (!reduced.empty()) definition.emplace_back("components", json::Value(std::move(reduced)));
    }
    out.definition = json::Value(std::move(definition));
    return out;
}

}  // namespace torvane_port_pack::oracle
