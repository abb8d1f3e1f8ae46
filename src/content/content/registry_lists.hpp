// The list steps of the registry's search and project pages: the ratings
// kept, the projects that answer a query, the keys of the date orders, the
// tags that may be listed, and the links, pictures and notes of a project.
// None fails: what breaks a rule is left out without a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/content.hpp"
#include "content/registry_client.hpp"
#include "content/sources.hpp"
#include "json/value.hpp"
#include "torvane-mods/index.hpp"

namespace content {

// Each member of the ratings document's "projects" object, in document order:
// an average from 1 to 5, a whole count above 0 and a mod id, else skipped.
// A later member of the same id replaces the earlier one.
void fold_registry_ratings(const json::Object& projects, RatingTable& table);

// The projects of a content kind that match the query's text, every chosen
// category and tag, and have a version the game loads here, in index order.
// The show-everything flag widens nothing: the registry holds no other game.
std::vector<const torvane_mods::Project*> filter_registry_projects(const SearchableIndex& searchable,
                                                                    const ModSearch& search);

// A date order's key of one selected project: the date text, its downloads
// and its place in the selection.
struct PublishedKey {
    std::string_view published;
    std::uint64_t downloads = 0;
    std::size_t position = 0;
    bool operator==(const PublishedKey&) const = default;
};
// The smallest (first) or largest (last) `published` of each project's
// versions, compared as bytes; empty for a project without versions.
std::vector<PublishedKey> first_published_keys(std::span<const torvane_mods::Project* const> projects);
std::vector<PublishedKey> last_published_keys(std::span<const torvane_mods::Project* const> projects);
// Newest text first, then more downloads, then the selection's order.
bool newer_key(const PublishedKey& a, const PublishedKey& b);

// 1 to 24 bytes of a-z, 0-9 and '-', not starting with '-'.
std::vector<std::string_view> valid_registry_tags(std::span<const std::string> tags);

using Link = std::pair<std::string, std::string>;  // label, address
// The fixed links, then "@{owner}" to the owner's GitHub page for each owner
// that is a valid GitHub user name.
std::vector<Link> registry_project_links(std::vector<Link> fixed, std::span<const std::string> owners);
// The screenshots `check_image_url` accepts, untitled and not featured.
std::vector<GalleryImage> registry_gallery(std::span<const std::string> screenshots);
std::vector<std::string> requirement_ids(std::span<const torvane_mods::Requirement> requires_);
// One game text per version, repeats kept.
std::vector<std::string> version_games(std::span<const torvane_mods::Version> versions);
// "May {description}" for each capability, in order.
void capability_lines(std::vector<std::string>& lines, std::span<const torvane_mods::Capability> capabilities);

}  // namespace content
