// What a mod's block and item declarations mean beyond their JSON types:
// templates, shapes, state properties, physical ranges, connecting blocks,
// signs and item components. Each check gives its first problem; the content
// check puts the file's path in front of the per-block and per-item messages.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "torvane-mods/block_records.hpp"
#include "torvane-mods/content_records.hpp"

namespace torvane_mods {

// `block.connects_to`, when set, has its leading '#' characters removed already.
base::Result<void> check_block(std::string_view id, const content::BlockFile& block);
// Every sign's `wall_block` against the package's blocks, in path order; the
// messages begin with the sign's id.
base::Result<void> pair_wall_signs(const std::vector<std::pair<std::string, content::BlockFile>>& blocks);
base::Result<void> check_item(std::string_view id, const content::ItemFile& item);
// `replaced`: the fields that stand for components of these names, which must
// be set through the field instead.
base::Result<void> check_components(const std::map<std::string, json::Value>& components,
                                        std::span<const std::string_view> replaced);

// The identifier forms of content files.
bool is_vanilla_id(std::string_view id);   // minecraft: then a-z 0-9 _ - . /
bool is_resource_id(std::string_view id);  // namespace (a-z 0-9 _ - .) : path (the same and /)
bool is_lower_name(std::string_view name);  // a-z 0-9 _

}  // namespace torvane_mods
