// The lists of Modrinth's replies: which elements of an array become the
// client's hits, versions, categories, members and icons. An element a
// reader can't use is skipped; a missing or non-array member lists nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/content.hpp"
#include "content/sources.hpp"
#include "json/value.hpp"

namespace content {

// The readable hits, in reply order; a data-pack search points each at its
// data-pack page.
std::vector<ModrinthHit> modrinth_search_hits(const json::Value* hits, const ModSearch& search);
// Versions whose "status" is absent, not a text, or exactly "listed".
std::vector<ModrinthVersion> modrinth_listed_versions(const json::Value* versions);
// Categories whose "project_type" is the wanted type, without `leave_out`.
std::vector<ProjectCategory> modrinth_categories_of_type(const json::Value* categories, std::string_view type,
                                                         std::span<const std::string> leave_out);
// (not an owner, user name) per member with a user name; "Owner" exactly is an owner.
std::vector<std::pair<bool, std::string>> modrinth_team_members(const json::Value* members);
// "categories:{name}" per loader.
std::vector<std::string> loader_category_facets(std::span<const std::string_view> loaders);
// (id, icon) per project with a text "icon_url"; the id empty when it has none.
std::vector<std::pair<std::string, std::string>> modrinth_icon_pairs(const json::Value* projects);

}  // namespace content
