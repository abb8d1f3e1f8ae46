// Answers about a mod's items and armour from the game's facts: the item
// definition that stands in for an item, its equipment asset, tag members.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/value.hpp"
#include "torvane-port-pack/oracle_facts.hpp"

namespace torvane_port_pack::oracle {

struct ItemDefinition {
    json::Value definition;
    std::vector<std::string> notes;
};

struct EquipmentAsset {
    json::Value asset;
    // (source, destination) inside the mod's resources.
    std::vector<std::pair<std::string, std::string>> copies;
};

// The definition, or the reason none can be made.
std::variant<ItemDefinition, std::string> item_definition(const Facts& facts, std::string_view id,
                                                          std::span<const std::string> namespaces);
// None when a layer's texture is not named as armour layers are, or is no plain path.
std::optional<EquipmentAsset> equipment_asset(const Armor& armor);
bool derivable_equipment(const Armor& armor, std::span<const std::string> namespaces);
bool has_equipment_asset(const Facts& facts, const Armor& armor, std::span<const std::string> namespaces);
// The tag's members of "minecraft" and `ns`; none for a tag the facts lack.
std::optional<std::vector<std::string>> tag_members(const Facts& facts, std::string_view kind, std::string_view tag,
                                                    std::string_view ns);
std::string vanilla_class(std::span<const std::string> classes);
// Numbers as 64-bit floats (1 equals 1.0), member order free.
bool same_json(const json::Value& a, const json::Value& b);

struct BlockDefinition {
    std::string template_id;
    json::Value properties;
    std::vector<std::string> notes;
};
// The vanilla blocks that can be templates, by vanilla class and by their
// properties with their sets of values, each list in id order. Made once per
// facts, so each block is matched against its own few candidates only.
class TemplateIndex {
public:
    explicit TemplateIndex(const Facts& facts);
    // The candidates for a block of this class and these properties.
    const std::vector<const std::pair<const std::string, Block>*>& candidates(const Block& block) const;

private:
    std::map<std::string, std::vector<const std::pair<const std::string, Block>*>> by_signature_;
};

// The vanilla block that best stands in for `id`, the properties it takes
// from the block, and what it cannot carry; none without states or a
// qualifying template. Only ids `accept` takes are used.
std::optional<BlockDefinition> block_definition(const Facts& facts, const TemplateIndex& index, std::string_view id,
                                                const std::function<bool(std::string_view)>& accept);
// The same with an index made for this one question.
std::optional<BlockDefinition> block_definition(const Facts& facts, std::string_view id,
                                                const std::function<bool(std::string_view)>& accept);

struct DropCondition {
    enum class Kind { Always, When, Unsupported } kind = Kind::Unsupported;
    std::string property;
    std::string value;
    bool operator==(const DropCondition&) const = default;
};
// When the block drops exactly one `item`: always, in states with one
// property value, or in a way the game's loot cannot say.
DropCondition drop_condition(const Block& block, std::string_view item);

}  // namespace torvane_port_pack::oracle
