// A mod's block states read for the vanilla block that stands in for each
// block when no vanilla facts are at hand, chain models pointed at the iron
// chain, and the item models other item models reach.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace torvane_port_pack::carry {

// One vanilla template: its property names joined by ",", and its block id.
struct TemplateRow {
    std::string_view properties;
    std::string_view block;
};

// The fixed templates, in the order they are tried.
std::span<const TemplateRow> block_template_rows();

std::set<std::string> blockstate_property_names(const json::Value& blockstate);
std::optional<std::string> choose_vanilla_block(std::string_view block_name, const json::Value& blockstate);
std::optional<std::string> vanilla_block_by_properties(std::string_view block_name, const std::set<std::string>& names);
// Among `first` and the fitting rows of `later`: fewest extra properties,
// then a template whose last name piece ends the block's name, then the earlier.
const TemplateRow& best_block_template(std::string_view block_name, const std::set<std::string>& names,
                                       const TemplateRow& first, std::span<const TemplateRow> later);
// True when one of the properties takes "true" or "false" somewhere in the file.
bool uses_boolean_sides(std::span<const std::string_view> names, const json::Value& blockstate);

// "block/chain" and "item/chain" (bare or of minecraft) become the iron chain's.
bool rename_chain_models(json::Value& value);

// Every name reached through one or more links from a name nothing links to.
std::set<std::string> reachable_names(const std::map<std::string, std::set<std::string>>& links);

}  // namespace torvane_port_pack::carry
