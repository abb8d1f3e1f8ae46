// The content browser's readings of Modrinth and GitHub replies: the entries
// of a project page and the category list, and the single fields picked from
// the loader, game version, dependency and release lists.
//
// Every reader here passes over what it cannot use without a message; a
// reply with nothing usable gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

namespace content {

// One category that can filter a content search.
struct ProjectCategory {
    std::string name;
    std::string header;  // the group it is shown under; empty when not given

    // Nothing when `name` is not a string or is one of `leave_out`.
    static std::optional<ProjectCategory> from_value(const json::Value& element,
                                                     std::span<const std::string> leave_out);
    bool operator==(const ProjectCategory&) const = default;
};

// One picture of a project page.
struct GalleryImage {
    std::int64_t ordering = 0;
    std::string url;
    std::string title;
    std::string description;
    bool featured = false;

    // Nothing unless `url` is an https address.
    static std::optional<GalleryImage> from_value(const json::Value& element);
    bool operator==(const GalleryImage&) const = default;
};

// One member of a project's team.
struct ProjectMember {
    std::string username;
    bool owner = false;

    static std::optional<ProjectMember> from_value(const json::Value& element);
    bool operator==(const ProjectMember&) const = default;
};

// The names of the loaders in Modrinth's loader list that support a project
// type ("resourcepack", "modpack", "mod", "shader").
std::vector<std::string> loaders_for_project_type(const json::Value& loaders, std::string_view project_type);
// The version texts of the full releases in Modrinth's game version list.
std::vector<std::string> release_game_versions(const json::Value& game_versions);
// The project ids that a version's `dependencies` array requires.
std::vector<std::string> required_dependencies(const json::Value& dependencies);
// The tags of the GitHub releases that carry no "SHA256SUMS.v2.sig" file, and
// whether a release tag names a game build: the game builds' own rules, which
// their release list applies.
std::vector<std::string> tags_without_v2_signature(const json::Value& releases);
bool is_game_build_tag(std::string_view tag);

}  // namespace content
